/*
 * Provides free functions that look up CurrentReporter() at each call, so a reporter installed
 * later takes effect for every later call. The box functions pass their arguments through
 * unchanged. InsertIntoWarning and ProcessingCaption build texts locally, and the two guards hide
 * a box when their scope ends.
 */
#include "main/core/messages/MessageBoxes.h"

#include "main/core/messages/Reporter.h"

namespace Tavo {

namespace {
const char* const InsertMark = "%s%";
const char* const DefaultProcessingCaption = "Processing...";
} // namespace

void ShowError(const std::string& AText) { CurrentReporter().Error(AText); }
void ShowWarning(const std::string& AText) { CurrentReporter().Warning(AText); }
void ShowInfo(const std::string& AText) { CurrentReporter().Info(AText); }
bool AskYesNo(const std::string& AText) { return CurrentReporter().YesNo(AText); }
Choice AskYesNoCancel(const std::string& AText, const std::string& ATitle) {
    return CurrentReporter().YesNoCancel(AText, ATitle);
}

std::string InsertIntoWarning(const std::string& AText, const std::string& AInserted) {
    std::string text = AText;
    if (AInserted.empty()) return text;
    // Only the first mark is replaced: "File %s% is read-only" with "a.xml" gives "File a.xml is
    // read-only". An empty insertion returns the text with the mark left in it.
    const std::string::size_type at = text.find(InsertMark);
    if (at != std::string::npos) text.replace(at, std::char_traits<char>::length(InsertMark), AInserted);
    return text;
}

void ShowWarningWith(const std::string& AText, const std::string& AInserted) {
    ShowWarning(InsertIntoWarning(AText, AInserted));
}

void ShowWarningBecause(const std::string& AText, const std::string& AReason) {
    // An empty reason adds no trailing newline.
    ShowWarning(AReason.empty() ? AText : AText + "\n" + AReason);
}

std::string ProcessingCaption(const std::string& ACaption) {
    return ACaption.empty() ? std::string(DefaultProcessingCaption) : ACaption;
}

void ShowProcessing(const std::string& AText, const std::string& ACaption) {
    CurrentReporter().ShowProcessing(AText, ACaption);
}
void HideProcessing() { CurrentReporter().HideProcessing(); }
void SetProcessingText(const std::string& AText) { CurrentReporter().SetProcessingText(AText); }

void ShowProgress(const std::string& ACaption, const std::string& ATitle, const std::string& AInfo,
                  bool ACancellable, std::int32_t AMinimum, std::int32_t AMaximum) {
    CurrentReporter().ShowProgress(ACaption, ATitle, AInfo, ACancellable, AMinimum, AMaximum);
}
void HideProgress() { CurrentReporter().HideProgress(); }
void SetProgressText(const std::string& AInfo, const std::string& ATitle) {
    CurrentReporter().SetProgressText(AInfo, ATitle);
}
void SetProgressPosition(std::int32_t APosition) { CurrentReporter().SetProgressPosition(APosition); }
bool ProgressCancelled() { return CurrentReporter().ProgressCancelled(); }

// The guards call the free functions, so they hide the box of whichever reporter is current when
// the scope ends.
ProgressBoxGuard::~ProgressBoxGuard() { HideProgress(); }
ProcessingBoxGuard::~ProcessingBoxGuard() { HideProcessing(); }

} // namespace Tavo
