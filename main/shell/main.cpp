// tavo2: the program entry. One optional argument: a file opened at start-up without a dialog.
#include "main/core/globals/GeneralData.h"
#include "main/core/ui/QtReporter.h"
#include "main/shell/TfmMain.h"
#include "main/shell/UnixSignalQuit.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    // The settings record and the marker definitions live from here to the end of main, so a bad
    // stored value is reported by the program instead of stopping it before it starts.
    Tavo::StartGlobals();
    int rc = 0;
    {
        TfmMain window;
        fmMain = &window;
        QtReporter reporter(&window);
        const QStringList args = QApplication::arguments();
        if (args.size() > 1) window.SetCommandLineFile(args.at(1));
        InstallUnixSignalQuit(&window);
        window.show();
        rc = QApplication::exec();
        fmMain = nullptr;
    }
    Tavo::ShutdownGlobals();
    return rc;
}
