#pragma once
// The loading-log window: the lines a reader plug-in wrote while it read a file (progress notes,
// warnings, errors), warnings in blue and errors in red, filtered to all lines, warnings and
// errors, or errors only. The open command shows it modally after a failed load, and after a
// successful one when the load produced a warning or an error or the preferences ask for the report.
//
// A line is a warning when it contains "WARNING" and an error when it contains "ERROR" (both
// case-sensitive, anywhere in the line); a line holding both counts as a warning, except under
// the errors-only filter, which shows every line holding "ERROR" in red.
//
// Made per use with the main window as owner; it keeps its own copy of the lines. Main thread only.
#include <QColor>
#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class QPushButton;
class QRadioButton;
class QTextEdit;

class TfmLog : public QDialog {
    Q_OBJECT
public:
    enum class LineKind { Plain, Warning, Error };
    static LineKind KindOf(const QString& ALine);
    // The colour a line of that kind is shown in (Plain: the window-text colour of APalette).
    static QColor ColorOf(LineKind AKind, const QPalette& APalette);
    // True when one of the lines is a warning or an error.
    static bool HasProblems(const std::vector<std::string>& ALines);

    explicit TfmLog(QWidget* AOwner, const std::vector<std::string>& ALines = {});

    // Rebuilds the shown text for the selected filter (the radio buttons' click).
    void FilterMessages();

    QTextEdit* Log;
    QRadioButton* DisplayAll;
    QRadioButton* DisplayWarnings;
    QRadioButton* DisplayErrors;
    QPushButton* ButtonClose;

private:
    QStringList FLines;
};

// Shows the lines in a new log window, modally.
void ShowLoadingLog(QWidget* AOwner, const std::vector<std::string>& ALines);
// Raises the log windows of AOwner that are shown beside the program (not modally) and activates
// them, the last made ending on top: a log shown while the start-up builds the main window would
// else stay below it once the main window appears, and what it reports would go unseen.
void BringLoadingLogsToFront(QWidget* AOwner);
