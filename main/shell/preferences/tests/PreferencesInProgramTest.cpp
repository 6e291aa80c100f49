// The preferences window inside the program: made with the main window, filled from the settings
// store at the first show (which writes the complete set back, with the example folders of a first
// start), and shown by F12.
#include "main/shell/preferences/TfmPreferences.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/preferences/Preferences.h"
#include "main/shell/TfmMain.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(PreferencesInProgram, StartUpLoadsTheSettingsAndF12ShowsTheWindow) {
    Tavo::ScopedHeadlessReporter reporter;
    // A first start (no "FirstTime" stored) with values of an earlier run; the configuration wizard
    // sets the velocity, not the number of channels.
    Tavo::Settings().WriteString("NetConfig", "V", "6400");
    Tavo::Settings().WriteString("NetConfig", "ChCount", "48");
    Tavo::GlobalGeneralData = Tavo::GeneralData();
    {
        TfmMain window;
        window.Hooks.InstallUpdates = [](TfmMain&) {};
        window.Hooks.ShowReleaseNotes = [](TfmMain&, int) {};
        window.Hooks.ShowWelcomeWindow = [](TfmMain&) {};
        window.Hooks.CreateProgramForms(window);
        ASSERT_NE(fmPreferences, nullptr);
        EXPECT_EQ(&Tavo::CurrentPreferences(), fmPreferences);
        // The wizard of the first start, closed as it opened: its profile (the simple layered model).
        std::string wizard;
        // What a program killed while the wizard shows would find at its next start.
        std::string firstTimeWhileShown;
        QTimer wizardCloser;
        QObject::connect(&wizardCloser, &QTimer::timeout, [&wizard, &firstTimeWhileShown] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !wizard.empty()) return;
            wizard = modal->objectName().toStdString();
            firstTimeWhileShown =
                Tavo::SettingsStore(Tavo::Settings().FileName()).ReadString("Globals", "FirstTime", "<missing>");
            modal->close();
        });
        wizardCloser.start(10);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.FirstPaintDone(); }, 10000));
        wizardCloser.stop();
        EXPECT_EQ(wizard, "fmCreator");
        EXPECT_EQ(firstTimeWhileShown, "<missing>");
        EXPECT_EQ(Tavo::CurrentPreferences().Integer("ChCount"), 48);
        EXPECT_EQ(Tavo::CurrentPreferences().Integer("V"), 5000);
        EXPECT_EQ(Tavo::CurrentPreferences().Integer("dd"), 45);
        EXPECT_EQ(Tavo::Settings().ReadString("Seismograms", "PWaveName", ""), "Po");
        // The example folders of the first start are stored for the next one.
        const std::string input = Tavo::CurrentShellServices().InputDirectory();
        EXPECT_TRUE(input.starts_with(Tavo::HomeFolder() + "/")) << input;
        EXPECT_EQ(Tavo::Settings().ReadString("Directory", "InputDirectory", ""), input);
        EXPECT_EQ(Tavo::Settings().ReadString("Globals", "FirstTime", ""), "0");

        std::string shown;
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName().toStdString();
                modal->close();
            }
        });
        window.Action(QStringLiteral("mPreferences"))->trigger();
        EXPECT_EQ(shown, "fmPreferences");
    }
    // The window went with the main window, and the headless preferences answer again.
    EXPECT_EQ(fmPreferences, nullptr);
    EXPECT_EQ(&Tavo::CurrentPreferences(), &Tavo::DefaultPreferences());
    Tavo::GlobalGeneralData = Tavo::GeneralData();
}
