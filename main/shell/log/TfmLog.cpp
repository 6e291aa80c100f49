/*
 * Shows a reader's log lines in a dialog and colours warnings blue and errors red. The dialog
 * copies the lines into FLines. Its three radio buttons each call FilterMessages, which rebuilds
 * the text from FLines using KindOf and ColorOf. HasProblems applies the same substring test to
 * plain std::strings, so a caller can decide whether to show the window at all. ShowLoadingLog
 * runs a throw-away instance modally. BringLoadingLogsToFront raises the non-modal ones an owner
 * already holds.
 */
#include "main/shell/log/TfmLog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TfmLog::LineKind TfmLog::KindOf(const QString& ALine) {
    // "WARNING" is tested before "ERROR", so a line holding both is a Warning. For example, "ERROR
    // after WARNING" comes out blue unless the errors-only filter recolours it.
    if (ALine.contains(QLatin1String("WARNING"))) return LineKind::Warning;
    if (ALine.contains(QLatin1String("ERROR"))) return LineKind::Error;
    return LineKind::Plain;
}

QColor TfmLog::ColorOf(LineKind AKind, const QPalette& APalette) {
    switch (AKind) {
    case LineKind::Warning: return QColor(Qt::blue);
    case LineKind::Error: return QColor(Qt::red);
    case LineKind::Plain: break;
    }
    // Plain lines take the palette's window-text colour, so they follow the current theme instead
    // of a fixed black.
    return APalette.color(QPalette::WindowText);
}

bool TfmLog::HasProblems(const std::vector<std::string>& ALines) {
    // Uses the same two case-sensitive substrings as KindOf, but on the raw std::string, so no
    // QString conversion is needed before the window exists.
    for (const std::string& line : ALines)
        if (line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos) return true;
    return false;
}

TfmLog::TfmLog(QWidget* AOwner, const std::vector<std::string>& ALines) : QDialog(AOwner) {
    setObjectName(QStringLiteral("fmLog"));
    setWindowTitle(QStringLiteral("Log window"));
    // The lines are copied, so the caller's vector may be destroyed while the dialog is open.
    for (const std::string& line : ALines) FLines << QString::fromStdString(line);

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    DisplayAll = new QRadioButton(QStringLiteral("Display all messages"), top);
    DisplayAll->setObjectName(QStringLiteral("DisplayAll"));
    DisplayWarnings = new QRadioButton(QStringLiteral("Display only warnings and errors"), top);
    DisplayWarnings->setObjectName(QStringLiteral("DisplayWarnings"));
    DisplayErrors = new QRadioButton(QStringLiteral("Display only errors "), top);
    DisplayErrors->setObjectName(QStringLiteral("DisplayErrors"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {DisplayAll, DisplayWarnings, DisplayErrors}) {
        group->addButton(button);
        topLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &TfmLog::FilterMessages);
    }
    topLayout->addStretch(1);
    // setChecked does not emit clicked, so the first fill is done by the explicit FilterMessages
    // call at the end of the constructor.
    DisplayAll->setChecked(true);

    Log = new QTextEdit(this);
    Log->setObjectName(QStringLiteral("Log"));
    Log->setReadOnly(true);
    Log->setLineWrapMode(QTextEdit::NoWrap);
    Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(9);
    Log->setFont(font);

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    ButtonClose = new QPushButton(QStringLiteral("Close"), bottom);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setDefault(true);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(Log, 1);
    layout->addWidget(bottom);
    resize(760, 420);
    FilterMessages();
}

void TfmLog::FilterMessages() {
    const bool warnings = DisplayWarnings->isChecked();
    const bool errors = DisplayErrors->isChecked();
    // Repaints are held off while every line is re-inserted, and turned back on at the end.
    Log->setUpdatesEnabled(false);
    Log->clear();
    QTextCursor cursor(Log->document());
    bool first = true;
    for (const QString& line : FLines) {
        LineKind kind = KindOf(line);
        // The warnings filter drops only Plain lines, so it shows both Warning and Error lines.
        if (warnings && kind == LineKind::Plain) continue;
        if (errors) {
            // Under this filter every line holding "ERROR" is an error, also one that holds "WARNING".
            if (!line.contains(QLatin1String("ERROR"))) continue;
            kind = LineKind::Error;
        }
        QTextCharFormat format;
        format.setForeground(ColorOf(kind, palette()));
        cursor.movePosition(QTextCursor::End);
        // A new block is opened only between lines, so the document gets neither a leading nor a
        // trailing empty line.
        if (!first) cursor.insertBlock();
        cursor.insertText(line, format);
        first = false;
    }
    // Long lines (paths) are read from their start.
    Log->moveCursor(QTextCursor::Start);
    Log->horizontalScrollBar()->setValue(0);
    Log->setUpdatesEnabled(true);
}

void ShowLoadingLog(QWidget* AOwner, const std::vector<std::string>& ALines) {
    TfmLog window(AOwner, ALines);
    window.exec();
}

void BringLoadingLogsToFront(QWidget* AOwner) {
    if (!AOwner) return;
    // Only direct children of AOwner are searched, so a log parented to some other widget is not
    // raised.
    for (TfmLog* log : AOwner->findChildren<TfmLog*>(Qt::FindDirectChildrenOnly)) {
        // Hidden logs are skipped, and so are modal ones, which exec already keeps in front.
        if (!log->isVisible() || log->isModal()) continue;
        log->raise();
        log->activateWindow();
    }
}
