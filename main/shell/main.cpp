// tavo2: the program entry. One optional argument: a file opened at start-up without a dialog.
#include "main/core/globals/GeneralData.h"
#include "main/core/platform/LargeBlocks.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/QtReporter.h"
#include "main/shell/MainIcons.h"
#include "main/shell/TfmMain.h"
#include "main/shell/TfmSplash.h"
#include "main/shell/UnixSignalQuit.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <QProxyStyle>

#include <memory>

namespace {

// Hints come up quickly (200 ms) over the tool bars; the tool buttons keep them 10 s.
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                  QStyleHintReturn* AReturn) const override {
        if (AHint == SH_ToolTip_WakeUpDelay) return 200;
        return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
    }
};

} // namespace

int main(int argc, char** argv) {
    // The traces and spectra of the spectral windows analysed and deleted before serve the next ones.
    Tavo::KeepFreedBlocksForReuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setStyle(new HintTimingStyle);
    QApplication::setWindowIcon(MainIconSet(MainIcon::Welcome));
    // The settings record and the marker definitions live from here to the end of main, so a bad
    // stored value is reported by the program instead of stopping it before it starts.
    Tavo::StartGlobals();
    int rc = 0;
    {
        auto splash = std::make_unique<TfmSplash>();
        splash->FadeIn();
        TfmMain window;
        QtReporter reporter(&window);
        RunGuarded([&] { window.Hooks.CreateProgramForms(window); });
        window.CommandLineFile = CommandLineFileOf(QApplication::arguments());
        InstallUnixSignalQuit(&window);
        splash->FadeOut();
        // Shown from inside the event loop, so that a quit asked for while a start-up question is
        // open ends the loop instead of being spent before it runs.
        // Without a window manager "maximised" means nothing; the screen's size stands in for it.
        if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
        QTimer::singleShot(0, &window, [&window] {
            window.show();
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
        });
        rc = QApplication::exec();
        splash.reset();
    }
    Tavo::ShutdownGlobals();
    return rc;
}
