#pragma once
// The program's message, busy and progress boxes. Each forwards to the current reporter
// (see Reporter.h): the Qt dialogs in the program, a recording headless reporter elsewhere.
//
// A long task uses the progress box so: ShowProgress; in its loop SetProgressPosition,
// SetProgressText and ProgressCancelled to stop early; HideProgress at the end, also on failure
// (ProgressBoxGuard does the last).
#include "main/core/messages/Reporter.h"

#include <cstdint>
#include <string>

namespace Tavo {

void ShowError(const std::string& AText);
void ShowWarning(const std::string& AText);
// Replaces the first "%s%" of the text by the inserted text (when that is not empty), then warns.
void ShowWarningWith(const std::string& AText, const std::string& AInserted);
// Warns with the text and, on a line of its own, the reason (a failed save's "read-only" and the
// like); the text alone when the reason is empty.
void ShowWarningBecause(const std::string& AText, const std::string& AReason);
void ShowInfo(const std::string& AText);
bool AskYesNo(const std::string& AText);
// A question with its own title and the buttons Yes, No and Cancel.
Choice AskYesNoCancel(const std::string& AText, const std::string& ATitle);

// The text ShowWarningWith shows.
std::string InsertIntoWarning(const std::string& AText, const std::string& AInserted);

// Busy box: caption "Processing..." when the caption is empty.
void ShowProcessing(const std::string& AText, const std::string& ACaption = std::string());
void HideProcessing();
void SetProcessingText(const std::string& AText);

void ShowProgress(const std::string& ACaption, const std::string& ATitle, const std::string& AInfo,
                  bool ACancellable, std::int32_t AMinimum, std::int32_t AMaximum);
void HideProgress();
// Sets the info line and, when the title is not empty, the title.
void SetProgressText(const std::string& AInfo, const std::string& ATitle = std::string());
void SetProgressPosition(std::int32_t APosition);
bool ProgressCancelled();

// The busy box's caption for the given caption.
std::string ProcessingCaption(const std::string& ACaption);

// Hides the progress box when the scope ends, however it ends.
class ProgressBoxGuard {
public:
    ProgressBoxGuard() = default;
    ~ProgressBoxGuard();
    ProgressBoxGuard(const ProgressBoxGuard&) = delete;
    ProgressBoxGuard& operator=(const ProgressBoxGuard&) = delete;
};

// Hides the busy box when the scope ends, however it ends.
class ProcessingBoxGuard {
public:
    ProcessingBoxGuard() = default;
    ~ProcessingBoxGuard();
    ProcessingBoxGuard(const ProcessingBoxGuard&) = delete;
    ProcessingBoxGuard& operator=(const ProcessingBoxGuard&) = delete;
};

} // namespace Tavo
