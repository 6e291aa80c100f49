/*
 * Shows the Reporter's messages, questions, busy box and progress box with Qt widgets. Every
 * public method wraps its work in OnMainThread, which runs it directly on the GUI thread or, from
 * any other thread, queues it to the application object and blocks until the main thread has run
 * it. The constructor makes the two forms with the main window as parent before installing itself
 * as reporter. Message boxes take the current modal or active window as parent, so they open above
 * whatever dialog is up. The progress form keeps its own Minimum and Maximum, which
 * SetProgressPosition clamps against.
 */
#include "main/core/ui/QtReporter.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/messages/ProgressRange.h"

#include <QApplication>
#include <QThread>

#include <type_traits>

namespace {

// Messages carry file names and texts of files, plug-ins and servers: every box shows plain text.
QString Text(const std::string& AText) { return QString::fromStdString(AText); }

// Widgets live on the main thread: a call from another thread waits there for the main thread to run it.
template <typename F>
auto OnMainThread(F AWork) -> decltype(AWork()) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the work runs on the
    // calling thread.
    if (!app || QThread::currentThread() == app->thread()) return AWork();
    using Result = decltype(AWork());
    if constexpr (std::is_void_v<Result>) {
        // The caller blocks until the lambda has run, so capturing the caller's locals by
        // reference stays valid.
        QMetaObject::invokeMethod(app, AWork, Qt::BlockingQueuedConnection);
    } else {
        // Result must be default-constructible; the queued call overwrites this value before
        // invokeMethod returns.
        Result result{};
        QMetaObject::invokeMethod(app, [&] { result = AWork(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

} // namespace

const char* const QtReporter::ErrorCaption = "Error";
const char* const QtReporter::WarningCaption = "Warning";
const char* const QtReporter::InfoCaption = "Information";
const char* const QtReporter::ConfirmCaption = "Confirm";

// Used around form updates so that labels repaint and clicks on Cancel are handled while the
// caller's long work keeps the main thread busy.
void PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Members are initialised in declaration order, so both forms exist before InstallReporter makes
// this object current; FPrevious keeps the reporter it replaced.
QtReporter::QtReporter(QWidget* AMainWindow)
    : FMainWindow(AMainWindow),
      FProcessing(new TfmProcessing(AMainWindow)),
      FProgress(new TfmProgress(AMainWindow)),
      FPrevious(Tavo::InstallReporter(this)) {}

QtReporter::~QtReporter() {
    Tavo::InstallReporter(FPrevious);
    // Forms owned by a main window that still exists go with it; top-level ones go here.
    if (FProcessing && !FProcessing->parent()) delete FProcessing.data();
    // QPointer reads null once the form has been deleted, for example with its owner, so nothing
    // is deleted twice.
    if (FProgress && !FProgress->parent()) delete FProgress.data();
}

// An open modal dialog comes first, then the active window, then the main window; when all are
// gone, the parent is null and the box is a top-level window.
QWidget* QtReporter::DialogParent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return FMainWindow;
}

void QtReporter::Message(QMessageBox::Icon AIcon, const char* ACaption, const std::string& AText) {
    QMessageBox box(AIcon, QString::fromLatin1(ACaption), Text(AText), QMessageBox::Ok, DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtReporter::Error(const std::string& AText) {
    OnMainThread([&] { Message(QMessageBox::Critical, ErrorCaption, AText); });
}
void QtReporter::Warning(const std::string& AText) {
    OnMainThread([&] { Message(QMessageBox::Warning, WarningCaption, AText); });
}
void QtReporter::Info(const std::string& AText) {
    OnMainThread([&] { Message(QMessageBox::Information, InfoCaption, AText); });
}

bool QtReporter::YesNo(const std::string& AText) {
    return OnMainThread([&] {
        QMessageBox box(QMessageBox::Question, QString::fromLatin1(ConfirmCaption), Text(AText),
                        QMessageBox::Yes | QMessageBox::No, DialogParent());
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        // Enter picks Yes; Escape or closing the box picks No, so only an explicit Yes returns
        // true.
        return box.exec() == QMessageBox::Yes;
    });
}

Tavo::Choice QtReporter::YesNoCancel(const std::string& AText, const std::string& ATitle) {
    return OnMainThread([&] {
        QMessageBox box(QMessageBox::Question, Text(ATitle), Text(AText),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        // Any other result, including Escape or closing the box, counts as Cancel.
        return answer == QMessageBox::Yes ? Tavo::Choice::Yes
               : answer == QMessageBox::No ? Tavo::Choice::No
                                           : Tavo::Choice::Cancel;
    });
}

void QtReporter::ShowProcessing(const std::string& AText, const std::string& ACaption) {
    OnMainThread([&] {
        if (!FProcessing) return;
        PumpEvents();
        FProcessing->setWindowTitle(Text(Tavo::ProcessingCaption(ACaption)));
        FProcessing->Label1->setText(Text(AText));
        FProcessing->Animate->Start();
        // Centred only when first shown, so a repeated call leaves the box where it is.
        if (!FProcessing->isVisible()) CentreOnOwner(FProcessing);
        FProcessing->show();
        // Pumping after show lets the box paint before control goes back to the caller's work.
        PumpEvents();
    });
}

void QtReporter::HideProcessing() {
    OnMainThread([&] {
        if (!FProcessing) return;
        PumpEvents();
        FProcessing->Animate->Stop();
        FProcessing->hide();
        PumpEvents();
    });
}

void QtReporter::SetProcessingText(const std::string& AText) {
    OnMainThread([&] {
        if (!FProcessing) return;
        PumpEvents();
        FProcessing->Label1->setText(Text(AText));
        PumpEvents();
    });
}

void QtReporter::ShowProgress(const std::string& ACaption, const std::string& ATitle, const std::string& AInfo,
                              bool ACancellable, std::int32_t AMinimum, std::int32_t AMaximum) {
    OnMainThread([&] {
        if (!FProgress) return;
        const Tavo::ProgressRange range = Tavo::ProgressRange::Make(AMinimum, AMaximum);
        FProgress->setWindowTitle(Text(ACaption));
        FProgress->Title->SetFullText(Text(ATitle));
        FProgress->Info->setText(Text(AInfo));
        // Cleared here so that a Cancel from an earlier run does not stop this one.
        FProgress->Cancelled = false;
        FProgress->CancelButton->setEnabled(ACancellable);
        FProgress->Progress->setMaximum(range.Maximum);
        FProgress->Progress->setMinimum(range.Minimum);
        // Stored on the form so that SetProgressPosition can clamp later positions to this range.
        FProgress->Maximum = range.Maximum;
        FProgress->Minimum = range.Minimum;
        FProgress->Progress->setValue(range.Minimum);
        FProgress->Animation->Start();
        if (!FProgress->isVisible()) CentreOnOwner(FProgress);
        FProgress->show();
        PumpEvents();
    });
}

void QtReporter::HideProgress() {
    OnMainThread([&] {
        if (!FProgress) return;
        FProgress->Animation->Stop();
        FProgress->hide();
        PumpEvents();
    });
}

void QtReporter::SetProgressText(const std::string& AInfo, const std::string& ATitle) {
    OnMainThread([&] {
        if (!FProgress) return;
        // An empty title keeps the one shown; the info line is always replaced.
        if (!ATitle.empty()) FProgress->Title->SetFullText(Text(ATitle));
        FProgress->Info->setText(Text(AInfo));
        PumpEvents();
    });
}

void QtReporter::SetProgressPosition(std::int32_t APosition) {
    OnMainThread([&] {
        if (!FProgress) return;
        const Tavo::ProgressRange range{FProgress->Minimum, FProgress->Maximum};
        // Positions outside the stored range stop at its nearer end.
        FProgress->Progress->setValue(range.Clamp(APosition));
        PumpEvents();
    });
}

bool QtReporter::ProgressCancelled() {
    return OnMainThread([&] {
        if (!FProgress) return false;
        // Pumping first lets a queued click on Cancel set Cancelled before it is read; without a
        // form the answer is false.
        PumpEvents();
        return FProgress->Cancelled;
    });
}
