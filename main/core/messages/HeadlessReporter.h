#pragma once
// The reporter used where there is no window: it logs every message and records it, keeps the state
// the busy and progress boxes would show, and answers questions with a preset answer (No unless set).
// Tests install their own instance to see what code reported; tools and plug-ins run with the default.
#include "main/core/messages/ProgressRange.h"
#include "main/core/messages/Reporter.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace Tavo {

class HeadlessReporter : public Reporter {
public:
    enum class Kind { Error, Warning, Info, Question };
    struct Message {
        Kind MessageKind;
        std::string Text;
    };
    struct BusyState {
        bool Visible = false;
        std::string Caption;
        std::string Text;
    };
    struct ProgressState {
        bool Visible = false;
        std::string Caption;
        std::string Title;
        std::string Info;
        bool Cancellable = false;
        bool Cancelled = false;
        ProgressRange Range;
        std::int32_t Position = 0;
    };

    // Messages kept at most; older ones are dropped so a long headless run does not grow without end.
    static constexpr std::size_t MaxKeptMessages = 1000;

    // ALog receives one line per message; null logs nothing.
    explicit HeadlessReporter(std::ostream* ALog = nullptr);

    void Error(const std::string& AText) override;
    void Warning(const std::string& AText) override;
    void Info(const std::string& AText) override;
    bool YesNo(const std::string& AText) override;
    Choice YesNoCancel(const std::string& AText, const std::string& ATitle) override;
    void ShowProcessing(const std::string& AText, const std::string& ACaption) override;
    void HideProcessing() override;
    void SetProcessingText(const std::string& AText) override;
    void ShowProgress(const std::string& ACaption, const std::string& ATitle, const std::string& AInfo,
                      bool ACancellable, std::int32_t AMinimum, std::int32_t AMaximum) override;
    void HideProgress() override;
    void SetProgressText(const std::string& AInfo, const std::string& ATitle) override;
    void SetProgressPosition(std::int32_t APosition) override;
    bool ProgressCancelled() override;

    // What a user would do: the answer to the next questions, and a click on Cancel (which, as on
    // the real box, does nothing while the box is hidden or its button disabled).
    void SetAnswer(bool AYes);
    // The answer to the next Yes/No/Cancel questions (No unless set).
    void SetChoice(Choice AChoice);
    void ClickCancel();

    std::vector<Message> Messages() const;
    void ClearMessages();
    BusyState Busy() const;
    ProgressState Progress() const;

private:
    void Record(Kind AKind, const std::string& AText);

    mutable std::mutex FLock;
    std::ostream* FLog;
    std::vector<Message> FMessages;
    bool FAnswer = false;
    Choice FChoice = Choice::No;
    BusyState FBusy;
    ProgressState FProgress;
};

// Installs a headless reporter for the lifetime of the object and restores the previous reporter.
class ScopedHeadlessReporter {
public:
    ScopedHeadlessReporter();
    ~ScopedHeadlessReporter();
    ScopedHeadlessReporter(const ScopedHeadlessReporter&) = delete;
    ScopedHeadlessReporter& operator=(const ScopedHeadlessReporter&) = delete;
    HeadlessReporter& Get() { return FReporter; }
    HeadlessReporter* operator->() { return &FReporter; }

private:
    HeadlessReporter FReporter;
    Reporter* FPrevious;
};

} // namespace Tavo
