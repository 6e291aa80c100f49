#include "main/shell/opening/SeismogramWindowOpening.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/MdiChild.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/opening/OpenCommand.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace Tavo {

namespace {

// Reads once every number of the definition that the window shows (each pick, the event location,
// the amplification), so that a bad one stops the opening here instead of failing again at every
// redraw. Such a value is a fault of the definition, not of the window: the answer is the reader's
// refusal, which names the definition, the section, the key and the cause; "" when all read.
std::string DefinitionRefusal(const SignalFile& ADocument) {
    try {
        const unsigned count = ADocument.GetChannelCount();
        for (unsigned channel = 0; channel < count; ++channel)
            for (const std::string& name : ADocument.ReadMarkerNames(channel)) ADocument.ReadMarker(channel, name, -1);
        for (const char* key : {"X", "Y", "Z"}) ADocument.ReadFloat("Info", key, 0);
        ADocument.ReadFloat("Additional", "AmplificationFactor", 1.0);
    } catch (const Orvanda::OrvEConversionError& e) {
        return e.Message();
    }
    return {};
}

} // namespace

std::string WindowFailureText(const std::string& AWaveform, const std::string* AMessage) {
    if (AMessage)
        return "Unexpected error of class TException occurred while generating signal window for file " + AWaveform +
               ". The following message has been returned: \"" + *AMessage + "\".";
    return "Unexpected error occurred while generating signal window for file " + AWaveform + ". ";
}

void OpenSeismogramWindow(TfmMain& AMain, int ANumber, const QString& AWaveform, std::unique_ptr<IniFile> ADefinition,
                          SignalHandle AContainer) {
    QPointer<TfmMBI> window;
    QPointer<QMdiSubWindow> frame;
    QString listed;
    try {
        window = new TfmMBI(&AMain, ANumber, std::move(ADefinition), std::move(AContainer));
        const std::string refusal = DefinitionRefusal(window->Document);
        if (!refusal.empty()) {
            delete window.data();
            ShowWarning(refusal);
            return;
        }
        frame = AddMdiChild(window, AMain.MdiArea());
        // The window takes itself off the list by its own document path when it closes, and the
        // window list finds it by that path.
        listed = window->DocumentPath();
        AMain.OpenFileList << listed;
        // Offscreen and on some window managers nothing is activated by showing it; the properties
        // dialog is for the active window, so it is activated here.
        if (frame) AMain.MdiArea()->setActiveSubWindow(frame);
        EditActiveSeismogramProperties(AMain);
        if (window) window->BuildChannelMenu();
    } catch (...) {
        std::string message;
        const bool known = KnownExceptionText(message);
        if (!listed.isEmpty()) AMain.RemoveOpenFile(listed);
        // The window goes at once, unasked: it never was the user's.
        if (frame) delete frame.data();
        else if (window) delete window.data();
        ShowWarning(WindowFailureText(AWaveform.toStdString(), known ? &message : nullptr));
    }
}

void EditActiveSeismogramProperties(TfmMain& AMain) {
    QPointer<TfmMBI> window = dynamic_cast<TfmMBI*>(AMain.ActiveChild());
    if (!window) return;
    // Cancel closes the window; the kind of whatever is active then is reported by the MDI area.
    if (window->EditProperties(true) && window) AMain.SetActiveWindowKind(wkSeismogram);
}

} // namespace Tavo
