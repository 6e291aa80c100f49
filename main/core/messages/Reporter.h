#pragma once
// How code without windows talks to the user: message boxes, the busy box and the progress box.
// The window layer installs its dialogs at start-up; until then (and in tests and tools) a headless
// reporter records every call and logs it, so reporting never needs a window.
#include <cstdint>
#include <string>

namespace Tavo {

// The answer to a question with the buttons Yes, No and Cancel.
enum class Choice { Yes, No, Cancel };

class Reporter {
public:
    virtual ~Reporter();

    virtual void Error(const std::string& AText) = 0;
    virtual void Warning(const std::string& AText) = 0;
    virtual void Info(const std::string& AText) = 0;
    // True only when the user chose Yes.
    virtual bool YesNo(const std::string& AText) = 0;
    // A question with its own title and the buttons Yes, No and Cancel; closing the box cancels.
    virtual Choice YesNoCancel(const std::string& AText, const std::string& ATitle) = 0;

    virtual void ShowProcessing(const std::string& AText, const std::string& ACaption) = 0;
    virtual void HideProcessing() = 0;
    virtual void SetProcessingText(const std::string& AText) = 0;

    virtual void ShowProgress(const std::string& ACaption, const std::string& ATitle, const std::string& AInfo,
                              bool ACancellable, std::int32_t AMinimum, std::int32_t AMaximum) = 0;
    virtual void HideProgress() = 0;
    virtual void SetProgressText(const std::string& AInfo, const std::string& ATitle) = 0;
    virtual void SetProgressPosition(std::int32_t APosition) = 0;
    virtual bool ProgressCancelled() = 0;
};

// The reporter in use: the one installed last, or the process's headless reporter.
Reporter& CurrentReporter();
// Installs a reporter (not owned); null goes back to the headless one. Returns the previous one
// (null when the headless one was in use).
Reporter* InstallReporter(Reporter* AReporter);

} // namespace Tavo
