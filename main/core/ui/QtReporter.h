#pragma once
// The Qt dialogs behind the program's message, busy and progress boxes (main/core/messages).
// Made once at start-up with the main window as owner; it installs itself as the current reporter
// and puts the previous one back when destroyed.
#include "main/core/messages/Reporter.h"
#include "main/core/ui/BoxForms.h"

#include <QMessageBox>
#include <QPointer>

class QtReporter : public Tavo::Reporter {
public:
    explicit QtReporter(QWidget* AMainWindow = nullptr);
    ~QtReporter() override;
    QtReporter(const QtReporter&) = delete;
    QtReporter& operator=(const QtReporter&) = delete;

    void Error(const std::string& AText) override;
    void Warning(const std::string& AText) override;
    void Info(const std::string& AText) override;
    bool YesNo(const std::string& AText) override;
    Tavo::Choice YesNoCancel(const std::string& AText, const std::string& ATitle) override;
    void ShowProcessing(const std::string& AText, const std::string& ACaption) override;
    void HideProcessing() override;
    void SetProcessingText(const std::string& AText) override;
    void ShowProgress(const std::string& ACaption, const std::string& ATitle, const std::string& AInfo,
                      bool ACancellable, std::int32_t AMinimum, std::int32_t AMaximum) override;
    void HideProgress() override;
    void SetProgressText(const std::string& AInfo, const std::string& ATitle) override;
    void SetProgressPosition(std::int32_t APosition) override;
    bool ProgressCancelled() override;

    TfmProcessing* ProcessingForm() const { return FProcessing; }
    TfmProgress* ProgressForm() const { return FProgress; }

    // Captions of the four message box types.
    static const char* const ErrorCaption;
    static const char* const WarningCaption;
    static const char* const InfoCaption;
    static const char* const ConfirmCaption;

private:
    QWidget* DialogParent() const;
    void Message(QMessageBox::Icon AIcon, const char* ACaption, const std::string& AText);

    QPointer<QWidget> FMainWindow;
    QPointer<TfmProcessing> FProcessing;
    QPointer<TfmProgress> FProgress;
    Tavo::Reporter* FPrevious;
};

// Lets the window system handle every pending event (repaints, clicks) and returns.
void PumpEvents();
