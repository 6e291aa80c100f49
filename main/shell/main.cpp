// tavo2: the program entry. One optional argument: a file opened at start-up without a dialog.
#include "main/shell/TfmMain.h"
#include "main/shell/UnixSignalQuit.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    int rc = 0;
    {
        TfmMain window;
        fmMain = &window;
        const QStringList args = QApplication::arguments();
        if (args.size() > 1) window.SetCommandLineFile(args.at(1));
        InstallUnixSignalQuit(&window);
        window.show();
        rc = QApplication::exec();
        fmMain = nullptr;
    }
    return rc;
}
