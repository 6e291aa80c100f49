/*
 * Stands in for the dialogs with state held in memory, guarded by one mutex. Messages and
 * questions are recorded and written as log lines. Questions return the preset answer or choice.
 * The show, hide and set calls only update the busy and progress state, which Busy() and
 * Progress() return as copies taken under the lock. SetAnswer, SetChoice and ClickCancel play the
 * user's part.
 */
#include "main/core/messages/HeadlessReporter.h"

#include "main/core/messages/MessageBoxes.h"

namespace Tavo {

namespace {

// These are the labels in the log line; a question is logged as "Confirm".
const char* KindName(HeadlessReporter::Kind AKind) {
    switch (AKind) {
    case HeadlessReporter::Kind::Error: return "Error";
    case HeadlessReporter::Kind::Warning: return "Warning";
    case HeadlessReporter::Kind::Info: return "Information";
    case HeadlessReporter::Kind::Question: return "Confirm";
    }
    return "";
}

} // namespace

HeadlessReporter::HeadlessReporter(std::ostream* ALog) : FLog(ALog) {}

void HeadlessReporter::Record(Kind AKind, const std::string& AText) {
    std::lock_guard<std::mutex> lock(FLock);
    // Once the limit is reached, each new message drops the oldest one, so after 1001 messages the
    // first one is gone.
    if (FMessages.size() >= MaxKeptMessages) FMessages.erase(FMessages.begin());
    FMessages.push_back({AKind, AText});
    if (FLog) *FLog << "Tavo " << KindName(AKind) << ": " << AText << '\n' << std::flush;
}

void HeadlessReporter::Error(const std::string& AText) { Record(Kind::Error, AText); }
void HeadlessReporter::Warning(const std::string& AText) { Record(Kind::Warning, AText); }
void HeadlessReporter::Info(const std::string& AText) { Record(Kind::Info, AText); }

bool HeadlessReporter::YesNo(const std::string& AText) {
    // Record takes the lock itself, and std::mutex is not recursive, so the lock is taken again
    // only after Record returns.
    Record(Kind::Question, AText);
    std::lock_guard<std::mutex> lock(FLock);
    return FAnswer;
}

Choice HeadlessReporter::YesNoCancel(const std::string& AText, const std::string& /*ATitle*/) {
    Record(Kind::Question, AText);
    std::lock_guard<std::mutex> lock(FLock);
    return FChoice;
}

void HeadlessReporter::ShowProcessing(const std::string& AText, const std::string& ACaption) {
    std::lock_guard<std::mutex> lock(FLock);
    FBusy.Visible = true;
    FBusy.Caption = ProcessingCaption(ACaption);
    FBusy.Text = AText;
}

void HeadlessReporter::HideProcessing() {
    std::lock_guard<std::mutex> lock(FLock);
    FBusy.Visible = false;
}

void HeadlessReporter::SetProcessingText(const std::string& AText) {
    std::lock_guard<std::mutex> lock(FLock);
    FBusy.Text = AText;
}

void HeadlessReporter::ShowProgress(const std::string& ACaption, const std::string& ATitle,
                                    const std::string& AInfo, bool ACancellable, std::int32_t AMinimum,
                                    std::int32_t AMaximum) {
    std::lock_guard<std::mutex> lock(FLock);
    FProgress.Visible = true;
    FProgress.Caption = ACaption;
    FProgress.Title = ATitle;
    FProgress.Info = AInfo;
    FProgress.Cancellable = ACancellable;
    // Cancelled is reset so that a cancel on an earlier box does not stop the new task; the
    // position starts at the range's minimum.
    FProgress.Cancelled = false;
    FProgress.Range = ProgressRange::Make(AMinimum, AMaximum);
    FProgress.Position = FProgress.Range.Minimum;
}

void HeadlessReporter::HideProgress() {
    std::lock_guard<std::mutex> lock(FLock);
    FProgress.Visible = false;
}

void HeadlessReporter::SetProgressText(const std::string& AInfo, const std::string& ATitle) {
    std::lock_guard<std::mutex> lock(FLock);
    // An empty title keeps the previous title.
    if (!ATitle.empty()) FProgress.Title = ATitle;
    FProgress.Info = AInfo;
}

void HeadlessReporter::SetProgressPosition(std::int32_t APosition) {
    std::lock_guard<std::mutex> lock(FLock);
    FProgress.Position = FProgress.Range.Clamp(APosition);
}

bool HeadlessReporter::ProgressCancelled() {
    std::lock_guard<std::mutex> lock(FLock);
    return FProgress.Cancelled;
}

void HeadlessReporter::SetAnswer(bool AYes) {
    std::lock_guard<std::mutex> lock(FLock);
    FAnswer = AYes;
}

void HeadlessReporter::SetChoice(Choice AChoice) {
    std::lock_guard<std::mutex> lock(FLock);
    FChoice = AChoice;
}

void HeadlessReporter::ClickCancel() {
    std::lock_guard<std::mutex> lock(FLock);
    // HideProgress leaves Cancelled set; only the next ShowProgress clears it.
    if (FProgress.Visible && FProgress.Cancellable) FProgress.Cancelled = true;
}

std::vector<HeadlessReporter::Message> HeadlessReporter::Messages() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FMessages;
}

void HeadlessReporter::ClearMessages() {
    std::lock_guard<std::mutex> lock(FLock);
    FMessages.clear();
}

HeadlessReporter::BusyState HeadlessReporter::Busy() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FBusy;
}

HeadlessReporter::ProgressState HeadlessReporter::Progress() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FProgress;
}

// FReporter is declared before FPrevious, so it exists before it is installed. The destructor body
// restores the previous reporter before FReporter is destroyed. Nested scopes must end in reverse
// order.
ScopedHeadlessReporter::ScopedHeadlessReporter() : FPrevious(InstallReporter(&FReporter)) {}

ScopedHeadlessReporter::~ScopedHeadlessReporter() { InstallReporter(FPrevious); }

} // namespace Tavo
