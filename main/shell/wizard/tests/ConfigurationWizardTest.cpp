// The first-run configuration wizard driven through its buttons: pages and captions, the eleven
// profiles applied to a real preferences window and stored, the values that carry over from one
// profile to the next, the grey look of options a profile does not recommend, the axis diagram, and
// the marker sets, velocity model and spectral settings it hands on (present, missing or broken).
#include "main/shell/wizard/ConfigurationWizard.h"

#include "graph/OrvGraph.h"
#include "graph/OrvGraphSeries.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/network/NetFileInfo.h"
#include "main/engine/VelocityModelBase.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/ScriptedReporter.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/NumberEdit.h"
#include "main/shell/markers/MarkerEditorPage.h"
#include "main/shell/preferences/TfmPreferences.h"
#include "main/core/preferences/CreatorProfiles.h"
#include "main/core/preferences/PreferenceTable.h"
#include "main/core/preferences/StoredPreferences.h"
#include "main/shell/wizard/TfmCreator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using Tavo::Testing::ScratchDir;

namespace {

using Tavo::Testing::ScriptedReporter;

// Clicks 8 pixels in from the left edge at half the button's height, where a check box or radio
// button draws its indicator, instead of at the widget's centre, which on a wide box can fall past
// the caption and miss the clickable area. For a button 24 pixels high the click lands at (8, 12).
void Click(QAbstractButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(8, AButton->height() / 2)); }

// The shipped data as the first start leaves it in the user's repository.
void InstallShippedRepository() {
    // The shipped repository is taken from the build's binary folder. The assertion stops the case
    // at once when its markers folder is absent, so later checks never run against an empty
    // repository.
    const fs::path shipped = fs::path(TAVO_BIN_DIR) / "repository";
    ASSERT_TRUE(fs::is_directory(shipped / "markers"));
    // The repository folder lies under the case's own TAVO_HOME and is created here, because a
    // fresh home has none.
    fs::create_directories(Tavo::GetDirectory(Tavo::dkRepository));
    // skip_existing leaves any file already in the repository as it is; without it a recursive
    // copy onto an existing file throws a filesystem error.
    fs::copy(shipped, Tavo::GetDirectory(Tavo::dkRepository), fs::copy_options::recursive | fs::copy_options::skip_existing);
}

// A small ray table in the form the velocity-model loader reads.
void WriteModel(const std::string& AFile, int ARows) {
    // A first line holding the row count, two bound rows, then ARows data rows. With ARows = 5 the
    // first column of the data rows runs 0.5, 1.5, 2.5, 3.5, 4.5, and the loaded model then
    // reports a count of 5.
    std::string text = std::to_string(ARows) + " 0 0 0 0 0\n900 800 0 0 0 0\n-900 -800 0 0 0 0\n";
    for (int i = 0; i < ARows; ++i) text += std::to_string(i) + ".5 2 6.25 3.25 95.5 41\n";
    // The model folder may not exist in the fresh home, so it is created before the file is
    // written.
    fs::create_directories(fs::path(AFile).parent_path());
    Tavo::Testing::WriteText(AFile, text);
}

// Each case gets its own scratch home, fresh globals, a scripted reporter and a real preferences
// window saving to a scratch tavo.ini. TearDown undoes these steps in the opposite order.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        // A home of the case's own: what the shipped data and the wizard put in the repository
        // folder is gone for the next case.
        if (const char* home = std::getenv("TAVO_HOME")) FPreviousHome = home;
        fs::create_directories(Dir.File("home"));
        // The last argument 1 overwrites any inherited value. The home is set before the globals
        // start and before any folder is looked up, so every folder the wizard writes resolves
        // inside the scratch directory.
        setenv("TAVO_HOME", Dir.File("home").c_str(), 1);
        // The global general data is reset so values from an earlier case don't carry over.
        // Tavo::ReverseOrientation is saved so TearDown can put back whatever the wizard's
        // coordinate choices leave in it.
        Tavo::GlobalGeneralData = Tavo::GeneralData();
        FReverseOrientation = Tavo::ReverseOrientation;
        // Marker definitions get a store of their own, apart from tavo.ini. StartGlobals receives
        // its raw pointer, so the fixture keeps the store alive until after ShutdownGlobals in
        // TearDown.
        FMarkerStore = std::make_unique<Tavo::SettingsStore>(Dir.File("markers.ini"));
        Tavo::StartGlobals(FMarkerStore.get());
        // InstallReporter returns the reporter that was active before; it is kept so TearDown can
        // reinstall it. Until then every warning, message and question goes to Reporter, where the
        // cases read them.
        FPrevious = Tavo::InstallReporter(&Reporter);
        Preferences = std::make_unique<TfmPreferences>();
        // Stored reads this same file back through a separate SettingsStore.
        Preferences->SetSettingsFile(Dir.File("tavo.ini"));
    }
    void TearDown() override {
        // The preferences window is destroyed first, while the reporter and the globals it may
        // still use are installed.
        Preferences.reset();
        Tavo::InstallReporter(FPrevious);
        Tavo::ShutdownGlobals();
        Tavo::GlobalGeneralData = Tavo::GeneralData();
        Tavo::ReverseOrientation = FReverseOrientation;
        setenv("TAVO_HOME", FPreviousHome.c_str(), 1);
    }

    // Runs the wizard over the preferences; AScript drives it while it is open and must close it.
    QString Run(const std::function<void(TfmCreator&)>& AScript) {
        // RunConfigurationWizard blocks inside the modal dialog's event loop, so the script has to
        // come from a timer firing inside that loop. The timer fires every 10 ms and does nothing
        // until the wizard is the active modal widget. ran makes the script run only once even
        // though the timer keeps firing while the script clicks. A script that never closes the
        // wizard leaves the call blocked.
        bool ran = false;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // qobject_cast yields null while no modal widget, or a different one such as a message
            // box, is active, so the timer waits.
            auto* wizard = qobject_cast<TfmCreator*>(QApplication::activeModalWidget());
            if (!wizard || ran) return;
            ran = true;
            AScript(*wizard);
        });
        timer.start();
        // The returned string is the full path of the spectral settings file the chosen profile
        // names, inside the settings folder.
        const QString result = RunConfigurationWizard(nullptr, *Preferences);
        // This is EXPECT rather than ASSERT because gtest's ASSERT macros only compile in
        // functions returning void.
        EXPECT_TRUE(ran);
        return result;
    }
    // Finish on the profile page with the profile chosen.
    QString RunProfile(const char* AProfile) {
        // Page 1 to page 2, pick the profile, check that the right button reads Finish (Modify
        // selected profile is unchecked), then Finish with the profile's values as they stand.
        return Run([AProfile](TfmCreator& AWizard) {
            Click(AWizard.Right);
            Click(AWizard.Find<QRadioButton>(AProfile));
            ASSERT_EQ(AWizard.Right->text(), QStringLiteral("Finish"));
            Click(AWizard.Right);
        });
    }
    // A new store is opened on each call, so the value comes from the file as saved, not from the
    // preferences in memory. "<missing>" tells an absent key apart from an empty one.
    std::string Stored(const std::string& ASection, const std::string& AKey) const {
        Tavo::SettingsStore store(Dir.File("tavo.ini"));
        return store.ReadString(ASection, AKey, "<missing>");
    }
    // Names come in the order GlobalMarkers lists them, and cases compare them as ordered vectors.
    std::vector<std::string> MarkerNames() const {
        std::vector<std::string> names;
        Tavo::GlobalMarkers->FillStrings(&names);
        return names;
    }

    ScratchDir Dir;
    ScriptedReporter Reporter;
    std::unique_ptr<TfmPreferences> Preferences;

private:
    std::unique_ptr<Tavo::SettingsStore> FMarkerStore;
    Tavo::Reporter* FPrevious = nullptr;
    bool FReverseOrientation = true;
    std::string FPreviousHome;
};

TEST_F(Wizard, StepsThroughItsNinePagesWithTheRightButtons) {
    // Shown with show, not exec, so the case drives the wizard directly, without a timer.
    TfmCreator wizard;
    wizard.show();
    // Before any click the wizard sits on page 1 with Left disabled. SetSimpleLayered is already
    // checked there, and it has already set SpectralSettingsFile during construction.
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Configuration tool (step 1 of 9)"));
    EXPECT_FALSE(wizard.Left->isEnabled());
    EXPECT_EQ(wizard.Right->text(), QStringLiteral("Next >>"));
    EXPECT_EQ(wizard.Name->text(), QStringLiteral("Default"));
    EXPECT_TRUE(wizard.Find<QRadioButton>("SetSimpleLayered")->isChecked());
    EXPECT_EQ(wizard.SpectralSettingsFile, QLatin1String(Tavo::SyntheticSpectralSettingsFile));

    Click(wizard.Right);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Configuration tool (step 2 of 9)"));
    EXPECT_TRUE(wizard.Left->isEnabled());
    // With Modify selected profile unchecked, page 2 offers Finish; checking it turns the button
    // back into Next so all nine pages can be reached.
    EXPECT_EQ(wizard.Right->text(), QStringLiteral("Finish"));
    Click(wizard.ModifySettings);
    EXPECT_EQ(wizard.Right->text(), QStringLiteral("Next >>"));
    // Object names of the stack's pages 3 to 9 in the order Right visits them, indexed by step -
    // 3; for example, step 7 gives "First", the processing page.
    const char* pages[] = {"Second", "TabSheet1", "TabSheet3", "Fourth", "First", "TabSheet5", "TabSheet2"};
    for (int step = 3; step <= 9; ++step) {
        Click(wizard.Right);
        EXPECT_EQ(wizard.PControl->currentWidget()->objectName(), QLatin1String(pages[step - 3]));
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Configuration tool (step %1 of 9)").arg(step));
        // Only page 9 offers Finish.
        EXPECT_EQ(wizard.Right->text(), step == 9 ? QStringLiteral("Finish") : QStringLiteral("Next >>"));
    }
    // Left from page 9 goes back to page 8, so the next Right returns to 9 and the one after it
    // finishes.
    Click(wizard.Left);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Configuration tool (step 8 of 9)"));
    Click(wizard.Right);
    Click(wizard.Right); // Finish on the last page
    // Finish hides the dialog through done, which fills the result fields even though the dialog
    // was opened with show.
    EXPECT_FALSE(wizard.isVisible());
    // The result holds a bare file name, not a path; TomoModelFile stays empty because no velocity
    // model was chosen.
    EXPECT_EQ(wizard.MarkerSetFile, QStringLiteral("markers-all.xml"));
    EXPECT_TRUE(wizard.TomoModelFile.isEmpty());
}

// Tables a to c of every profile, as the preferences hold and store them after Finish.
TEST_F(Wizard, EveryProfileLeavesItsValuesInThePreferences) {
    // One row per profile: the features, the model values, the three coordinate boxes, the
    // processing boxes and filter length, the tests, and the name of the spectral settings file
    // that Run returns.
    const struct {
        const char* Profile;
        bool Tomography, Spectral;
        int dp, dd, V, Va, Vb, Density;
        bool RevO, RevX, RevY;
        bool Mean, Trend, Filter;
        int Length;
        bool IgnoreAOI, Station, Depth, Suppress;
        const char* Settings; // spectral settings file returned
    } cases[] = {
        {"SetIsotropic", false, true, 0, 0, 5000, 0, 0, 2750, false, false, false, false, false, false, 50, false, false, false, false, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetSimpleLayered", false, true, -4, 45, 5000, 5900, 5600, 2750, true, false, false, false, false, false, 50, false, false, false, false, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetZEZI", false, true, -4, 40, 5000, 5900, 5600, 2900, true, false, false, false, false, false, 50, false, true, true, false, "settings-spectral_analysis-zezi.xml"},
        {"SetSilesia", false, false, 0, 0, 4000, 0, 0, 2300, true, true, true, false, false, false, 50, false, true, true, true, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetEMAG", false, false, 0, 0, 4200, 0, 0, 2750, true, true, true, true, false, false, 50, true, true, true, true, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetGIG", false, true, 0, 0, 3900, 0, 0, 2300, true, true, true, false, false, false, 200, false, true, true, true, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetJAGUARS", false, true, 0, 0, 6350, 0, 0, 2890, false, false, false, false, false, false, 50, false, false, false, false, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetZIEMOWIT", false, true, 0, 0, 3470, 0, 0, 2300, true, true, true, false, false, true, 300, false, true, true, true, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetBIELSZOWICE", false, true, 0, 0, 4075, 0, 0, 2600, true, true, true, false, false, true, 300, false, true, true, true, "settings-spectral_analysis-kwkbielszowice.xml"},
        {"SetCorinth", true, false, 0, 0, 0, 0, 0, 2750, true, false, false, false, false, false, 50, false, false, false, false, "settings-spectral_analysis-synthetic_seismograms.xml"},
        {"SetAsuan", true, false, 0, 0, 0, 0, 0, 2750, true, false, false, false, false, false, 50, false, false, false, false, "settings-spectral_analysis-synthetic_seismograms.xml"},
    };
    // UpdateMessage is cleared before the loop, so the check below shows that each profile turns
    // it back on rather than leaving it as it was.
    Preferences->SetSettingText("UpdateMessage", "0");
    // All eleven runs share one preferences window and one settings file, each finishing straight
    // from page 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Profile);
        const QString settings = RunProfile(c.Profile);
        // The returned path is the settings folder joined with the profile's file name.
        EXPECT_EQ(settings.toStdString(), Tavo::GetDirectory(Tavo::dkSettings, c.Settings));
        const Tavo::Preferences& p = *Preferences;
        EXPECT_EQ(p.Checked("FeatureTomography"), c.Tomography);
        EXPECT_EQ(p.Checked("FeatureSpectralAnalysis"), c.Spectral);
        EXPECT_TRUE(p.Checked("UpdateMessage"));
        EXPECT_EQ(p.Integer("dp"), c.dp);
        EXPECT_EQ(p.Integer("dd"), c.dd);
        EXPECT_EQ(p.Integer("V"), c.V);
        EXPECT_EQ(p.Integer("Va"), c.Va);
        EXPECT_EQ(p.Integer("Vb"), c.Vb);
        EXPECT_EQ(p.Integer("Density"), c.Density);
        EXPECT_EQ(p.Checked("ReverseOrientation"), c.RevO);
        EXPECT_EQ(p.Checked("ReverseX"), c.RevX);
        EXPECT_EQ(p.Checked("ReverseY"), c.RevY);
        EXPECT_EQ(p.Checked("RemoveMean"), c.Mean);
        EXPECT_EQ(p.Checked("RemoveTrend"), c.Trend);
        EXPECT_EQ(p.Checked("MovingAverageFilter"), c.Filter);
        EXPECT_EQ(p.Integer("MAvFilterLength"), c.Length);
        EXPECT_EQ(p.Checked("IgnoreAOI"), c.IgnoreAOI);
        // The station test is held under the preference key JacknifeTest.
        EXPECT_EQ(p.Checked("JacknifeTest"), c.Station);
        EXPECT_EQ(p.Checked("DepthTest"), c.Depth);
        EXPECT_EQ(p.Checked("SuppressHighAOI"), c.Suppress);
        EXPECT_EQ(p.Text("DefaultOperator"), "Default");
        // Saved as well.
        EXPECT_EQ(Stored("NetConfig", "V"), std::to_string(c.V));
        EXPECT_EQ(Stored("NetConfig", "dd"), std::to_string(c.dd));
    }
}

// What a first start leaves when the tool is finished on its defaults is what the tools hold
// headless for an account without a settings store.
TEST_F(Wizard, FinishingOnTheDefaultsGivesTheFirstStartPreferences) {
    // Finishing on page 2 applies the profile checked at start, SetSimpleLayered, unchanged.
    Run([](TfmCreator& AWizard) {
        Click(AWizard.Right);
        ASSERT_EQ(AWizard.Right->text(), QStringLiteral("Finish"));
        Click(AWizard.Right);
    });
    // The reference is built headless by SetFirstStartPreferences. The stored copy is reloaded
    // from tavo.ini, so the comparison below covers both the preferences in memory and what was
    // saved.
    Tavo::HeadlessPreferences firstStart;
    Tavo::SetFirstStartPreferences(firstStart);
    Tavo::HeadlessPreferences stored;
    Tavo::LoadStoredPreferences(Tavo::SettingsStore(Dir.File("tavo.ini")), stored);
    int compared = 0;
    for (const Tavo::PreferenceSetting& setting : Tavo::PreferenceSettings()) {
        // Settings without a key are never stored, so they are skipped.
        if (setting.Key.empty()) continue;
        const std::string control(setting.Control);
        switch (setting.Kind) {
        case Tavo::PreferenceKind::Path:
        // Folder and file settings depend on the account's own folders, so they are left out; they
        // also don't count towards compared.
        case Tavo::PreferenceKind::File: continue; // folders and loaded files are the account's
        case Tavo::PreferenceKind::Text:
            EXPECT_EQ(Preferences->Text(control), firstStart.Text(control)) << control;
            EXPECT_EQ(stored.Text(control), firstStart.Text(control)) << control;
            break;
        // Every other kind is compared through its numeric value.
        default:
            EXPECT_EQ(Preferences->Number(control), firstStart.Number(control)) << control;
            EXPECT_EQ(stored.Number(control), firstStart.Number(control)) << control;
        }
        ++compared;
    }
    // Guards against a loop that silently compares nothing: more than 100 settings must have been
    // checked.
    EXPECT_GT(compared, 100);
    // These two fix values of the reference itself, so a change to the first-start preferences
    // cannot pass by matching the wizard.
    EXPECT_EQ(firstStart.Integer("Density"), 2750);
    EXPECT_TRUE(firstStart.Checked("ReverseOrientation"));
}

TEST_F(Wizard, TheCloseBoxFinishesWithTheChoicesAsTheyStand) {
    const QString settings = Run([](TfmCreator& AWizard) {
        Click(AWizard.Right);
        Click(AWizard.Find<QRadioButton>("SetEMAG"));
        // Checking the box and clicking Right moves to page 3, the name page. close() then ends
        // the wizard through the same path as Finish, with EMAG's values and the typed name.
        Click(AWizard.ModifySettings);
        Click(AWizard.Right);
        AWizard.Name->setText(QStringLiteral("Kowalski"));
        AWizard.close();
    });
    // EMAG's table row names the synthetic spectral settings file.
    EXPECT_EQ(settings.toStdString(), Tavo::GetDirectory(Tavo::dkSettings, Tavo::SyntheticSpectralSettingsFile));
    EXPECT_EQ(Preferences->Integer("V"), 4200);
    EXPECT_EQ(Preferences->Text("DefaultOperator"), "Kowalski");
    // The operator name reaches the saved NetConfig section, not just the window.
    EXPECT_EQ(Stored("NetConfig", "DefaultOperator"), "Kowalski");
}

TEST_F(Wizard, LaterProfilesKeepWhatTheyLeaveUnchanged) {
    const struct {
        std::vector<const char*> Profiles;
        const char* Settings;
        int Length;
        bool Filter;
    } cases[] = {
        {{"SetSilesia"}, "settings-spectral_analysis-synthetic_seismograms.xml", 50, false},
        {{"SetZEZI", "SetSilesia"}, "settings-spectral_analysis-zezi.xml", 50, false},
        {{"SetGIG"}, "settings-spectral_analysis-synthetic_seismograms.xml", 200, false},
        {{"SetGIG", "SetJAGUARS"}, "settings-spectral_analysis-synthetic_seismograms.xml", 200, false},
        {{"SetZIEMOWIT", "SetIsotropic"}, "settings-spectral_analysis-synthetic_seismograms.xml", 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Profiles.back());
        // A fresh wizard per case, so only the listed profiles are applied, in order.
        TfmCreator wizard;
        wizard.show();
        Click(wizard.Right);
        // Each row's result is the last profile's values plus whatever the earlier ones set that
        // the last leaves alone. For example, ZEZI then Silesia keeps the ZEZI settings file, and
        // GIG then JAGUARS keeps GIG's filter length of 200.
        for (const char* profile : c.Profiles) Click(wizard.Find<QRadioButton>(profile));
        EXPECT_EQ(wizard.SpectralSettingsFile, QLatin1String(c.Settings));
        EXPECT_EQ(wizard.MAvFilterLength->value(), c.Length);
        EXPECT_EQ(wizard.MovingAverageFilter->isChecked(), c.Filter);
    }
    // A profile sets the auto-update box again after the user cleared it.
    TfmCreator wizard;
    wizard.show();
    Click(wizard.Right);
    // Box checked by the starting profile; the click clears it, and the profile click below must
    // set it again.
    Click(wizard.FeatureAutoUpdate);
    EXPECT_FALSE(wizard.FeatureAutoUpdate->isChecked());
    Click(wizard.Find<QRadioButton>("SetGIG"));
    EXPECT_TRUE(wizard.FeatureAutoUpdate->isChecked());
}

// Table d: what a profile does not recommend is drawn in the disabled-text colour, with its label.
TEST_F(Wizard, OptionsAProfileDoesNotRecommendAreGrey) {
    TfmCreator wizard;
    wizard.show();
    // Every option whose colour is checked, grey or not. The grey list of each case names the ones
    // its profile does not recommend.
    const char* options[] = {"FeatureTomography", "FeatureSpectralAnalysis", "FeatureAutoUpdate", "MarkerIsoSmt",
                             "MarkerIsoAll", "MarkerLaySmt", "MarkerLayAll", "MarkerTomo", "RemoveMean",
                             "RemoveTrend", "MovingAverageFilter", "IgnoreAOI", "StationTest", "DepthTest",
                             "SuppressHighAOI"};
    const struct {
        const char* Profile;
        std::vector<const char*> Grey;
    } cases[] = {
        {"SetIsotropic", {"FeatureTomography", "MarkerLaySmt", "MarkerLayAll", "MarkerTomo", "IgnoreAOI"}},
        {"SetSimpleLayered", {"FeatureTomography", "MarkerIsoSmt", "MarkerIsoAll", "MarkerTomo", "IgnoreAOI"}},
        {"SetSilesia", {"FeatureTomography", "MarkerLaySmt", "MarkerLayAll", "MarkerTomo", "MovingAverageFilter"}},
        {"SetJAGUARS", {"FeatureTomography", "MarkerLaySmt", "MarkerLayAll", "MarkerTomo", "IgnoreAOI", "DepthTest",
                        "StationTest", "SuppressHighAOI"}},
        {"SetAsuan", {"MarkerIsoSmt", "MarkerIsoAll", "MarkerLaySmt", "MarkerLayAll", "IgnoreAOI", "DepthTest",
                      "StationTest", "SuppressHighAOI"}},
    };
    // If the palette's disabled-text colour matched the normal one, grey and normal options could
    // not be told apart and every check below would pass.
    ASSERT_NE(wizard.GreyColour(), wizard.NormalColour());
    Click(wizard.Right);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Profile);
        // Profiles are clicked one after another on the same wizard, so this also shows that
        // options a later profile recommends turn normal again.
        Click(wizard.Find<QRadioButton>(c.Profile));
        for (const char* option : options) {
            // The names are compared by content through string_view, because comparing the two
            // char pointers would compare addresses.
            const bool grey = std::find_if(c.Grey.begin(), c.Grey.end(), [&](const char* g) {
                                  return std::string_view(g) == option;
                              }) != c.Grey.end();
            const QColor expected = grey ? wizard.GreyColour() : wizard.NormalColour();
            EXPECT_EQ(TfmCreator::OptionColour(wizard.Control(QLatin1String(option))), expected) << option;
            // The explanation beside it, where it has one (the three processing boxes have none).
            if (QWidget* label = wizard.Control(QLatin1String(option) + QStringLiteral("Label")))
                EXPECT_EQ(TfmCreator::OptionColour(label), expected) << option;
        }
        // Of these profiles only Silesia greys the moving-average filter, so only then are the
        // length box and both of its labels grey too.
        const bool filterGrey = std::string_view(c.Profile) == "SetSilesia";
        for (const char* part : {"MAvFilterLength", "MAvFilterLengthLabel1", "MAvFilterLengthLabel2"})
            EXPECT_EQ(TfmCreator::OptionColour(wizard.Control(QLatin1String(part))),
                      filterGrey ? wizard.GreyColour() : wizard.NormalColour())
                << part;
    }
    // What the user sees: the grey caption is drawn in grey.
    Click(wizard.Find<QRadioButton>("SetJAGUARS"));
    // The processing page is made current so the label is laid out at its real size when it is
    // grabbed.
    wizard.PControl->setCurrentWidget(wizard.Find<QWidget>("First"));
    QLabel* label = wizard.Find<QLabel>("StationTestLabel");
    const QImage picture = label->grab().toImage();
    bool greyText = false, blackText = false;
    // Antialiased text also yields blended shades, so the scan only asks for at least one pixel
    // exactly in the grey colour and none exactly in the normal one.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            greyText |= pixel == wizard.GreyColour();
            blackText |= pixel == wizard.NormalColour();
        }
    EXPECT_TRUE(greyText);
    EXPECT_FALSE(blackText);
}

// Where the diagram's arrows lie: the centre of their pixels less the centre of the diagram
// (positive to the right and downwards); NaN when nothing is drawn.
QPointF ArrowCentre(Orvanda::TOrvGraph& AGraph) {
    // Counts every pixel exactly of colour (0, 0, 128) and averages their positions. For example,
    // an average column of 120 in an image 200 wide gives x = 20, right of centre.
    const QImage image = AGraph.grab().toImage();
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (image.pixelColor(column, row) == QColor(0, 0, 128)) {
                x += column;
                y += row;
                ++count;
            }
    // With no such pixel the centre is undefined, and NaN makes any comparison of it false.
    if (count == 0) return {std::nan(""), std::nan("")};
    return {x / count - image.width() / 2.0, y / count - image.height() / 2.0};
}

TEST_F(Wizard, TheAxisDiagramFollowsTheCoordinateBoxes) {
    TfmCreator wizard;
    wizard.show();
    // The coordinate boxes start disabled and are enabled by the page's defaults box; every page's
    // controls exist from construction, so this works from page 1.
    for (QCheckBox* box : {wizard.ReverseOrientation, wizard.ReverseX, wizard.ReverseY}) EXPECT_FALSE(box->isEnabled());
    Click(wizard.ChooseDefaults2);
    for (QCheckBox* box : {wizard.ReverseOrientation, wizard.ReverseX, wizard.ReverseY}) EXPECT_TRUE(box->isEnabled());
    const struct {
        bool Orientation, X, Y;
        const char* Left;
        const char* Bottom;
    } cases[] = {{false, false, false, " Y", " X"}, {true, false, false, " X", " Y"}, {false, true, false, " Y", " X"},
                 {true, true, true, " X", " Y"}};
    for (const auto& c : cases) {
        // Set through setChecked, not clicked, so the diagram has to follow changes of state, not
        // only clicks.
        wizard.ReverseOrientation->setChecked(c.Orientation);
        wizard.ReverseX->setChecked(c.X);
        wizard.ReverseY->setChecked(c.Y);
        EXPECT_EQ(wizard.Graph->AxisLeft()->Caption(), c.Left);
        EXPECT_EQ(wizard.Graph->AxisBottom()->Caption(), c.Bottom);
        EXPECT_EQ(wizard.Graph->AxisBottom()->Reverse(), c.X);
        EXPECT_EQ(wizard.Graph->AxisLeft()->Reverse(), c.Y);
        // The diagram draws the two arrows, named after the axes, from an origin in the corner the
        // directions make: left or right, bottom or top.
        const auto* arrows = wizard.Graph->FindSeries(TfmCreator::CoordinateArrowsSeries);
        ASSERT_NE(arrows, nullptr);
        std::vector<std::string> names;
        for (const auto& point : arrows->Points)
            if (!point.Label.empty()) names.push_back(" " + point.Label);
        EXPECT_EQ(names, (std::vector<std::string>{c.Bottom, c.Left}));
        const QPointF centre = ArrowCentre(*wizard.Graph);
        // A reversed X puts the arrows right of centre. A reversed Y puts them above centre, where
        // image rows, which grow downwards, are negative.
        EXPECT_EQ(centre.x() > 0, c.X) << centre.x();
        EXPECT_EQ(centre.y() < 0, c.Y) << centre.y();
    }
    EXPECT_EQ(wizard.Graph->AxisLeft()->FormatString(), "0.0");
    EXPECT_EQ(wizard.Graph->AxisLeft()->MinValue(), 0);
    EXPECT_EQ(wizard.Graph->AxisLeft()->MaxValue(), 1);
    // A profile sets the boxes and so the diagram.
    Click(wizard.Right);
    // Silesia checks all three coordinate boxes, giving the left caption " X" and a reversed
    // bottom axis.
    Click(wizard.Find<QRadioButton>("SetSilesia"));
    EXPECT_EQ(wizard.Graph->AxisLeft()->Caption(), " X");
    EXPECT_TRUE(wizard.Graph->AxisBottom()->Reverse());
}

TEST_F(Wizard, ModelEditsAreEnabledByTheDefaultsBoxAndKeepWholeNumbers) {
    TfmCreator wizard;
    wizard.show();
    // The model edits and their labels stay disabled until the defaults box on the model page is
    // checked.
    EXPECT_FALSE(wizard.V->isEnabled());
    EXPECT_FALSE(wizard.Find<QLabel>("DensityLabel")->isEnabled());
    EXPECT_EQ(wizard.Find<QLabel>("DensityLabel")->text(), QStringLiteral("Gęstosc Osrodka:"));
    // "Fourth" is the velocity model page, step 6.
    wizard.PControl->setCurrentWidget(wizard.Find<QWidget>("Fourth"));
    Click(wizard.ChooseDefaults);
    ASSERT_TRUE(wizard.V->isEnabled());
    wizard.V->setFocus();
    wizard.V->selectAll();
    QTest::keyClicks(wizard.V, QStringLiteral("4321.9"));
    QTest::keyClick(wizard.V, Qt::Key_Return);
    // "4321.9" becomes "4321": the fraction is dropped, not rounded up to 4322.
    EXPECT_EQ(wizard.V->text(), QStringLiteral("4321"));
    wizard.V->selectAll();
    QTest::keyClicks(wizard.V, QStringLiteral("fast"));
    QTest::keyClick(wizard.V, Qt::Key_Return);
    // Text that is not a number brings exactly one warning through the reporter.
    EXPECT_EQ(Reporter.Warnings(), std::vector<std::string>{NotANumberWarning});
    // A profile overwrites the edits whether or not the defaults box is checked.
    wizard.PControl->setCurrentIndex(1);
    Click(wizard.Find<QRadioButton>("SetJAGUARS"));
    EXPECT_EQ(wizard.V->text(), QStringLiteral("6350"));
}

TEST_F(Wizard, TheShippedMarkerSetReplacesTheDefinitions) {
    InstallShippedRepository();
    // "Old" is added first, so its absence after each run shows that the imported set replaces the
    // definitions rather than adding to them.
    Tavo::MarkerDescription old = Tavo::PresetMarkerDescription("Old");
    Tavo::GlobalMarkers->Add(old);
    const struct {
        const char* Profile;
        std::vector<std::string> Names;
    } cases[] = {
        {"SetSimpleLayered", {"Po", "Pe", "Pt", "Pte", "Pb", "Pbe", "PStart", "PEnd", "SStart", "SEnd"}},
        {"SetIsotropic", {"Po", "Pe", "PStart", "PEnd", "SStart", "SEnd"}},
        {"SetCorinth", {"Po", "Pe", "PStart", "PEnd", "SStart", "SEnd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Profile);
        // All runs share the same markers and preferences, and the names are compared in order.
        RunProfile(c.Profile);
        EXPECT_EQ(MarkerNames(), c.Names);
        // In every set Po is flagged for SMT inversion and paired with Pe.
        EXPECT_TRUE(Tavo::GlobalMarkers->Find("Po")->SMTInversion);
        EXPECT_EQ(Tavo::GlobalMarkers->Find("Po")->RelatedName, "Pe");
        // The preferences' marker list shows the set.
        EXPECT_EQ(Preferences->MarkerEditor->MarkerList->topLevelItemCount(), int(c.Names.size()));
    }
    // The smaller sets of the marker page.
    const struct {
        const char* Set;
        std::vector<std::string> Names;
    } sets[] = {{"MarkerIsoSmt", {"Po", "Pe"}}, {"MarkerLaySmt", {"Po", "Pe", "Pt", "Pte", "Pb", "Pbe"}}};
    for (const auto& s : sets) {
        SCOPED_TRACE(s.Set);
        // Page 2, Modify, then three Rights reach page 5, the marker page; checking a smaller set
        // there and closing hands that set on.
        Run([&s](TfmCreator& AWizard) {
            Click(AWizard.Right);
            Click(AWizard.ModifySettings);
            for (int i = 0; i < 3; ++i) Click(AWizard.Right);
            Click(AWizard.Find<QRadioButton>(s.Set));
            AWizard.close();
        });
        EXPECT_EQ(MarkerNames(), s.Names);
        // Pt is absent from the isotropic set; where a set has it, it is marked as a refraction.
        EXPECT_TRUE(Tavo::GlobalMarkers->Find("Pt") == nullptr || Tavo::GlobalMarkers->Find("Pt")->Refraction);
    }
    // The import is quiet; the one warning is Corinth's model, which is not shipped.
    ASSERT_EQ(Reporter.Messages().size(), 1u);
    EXPECT_NE(Reporter.Warnings().at(0).find("Greece-1D-velocity_model.qtm could not be loaded"), std::string::npos);
}

// Missing or broken shipped files are reported; the other steps still run and the settings are saved.
TEST_F(Wizard, MissingOrBrokenFilesAreReportedAndTheRestIsApplied) {
    // No repository is installed in this case, so ZEZI's marker file is missing. The import warns
    // and "Old" stays, but the profile's density is still saved.
    Tavo::GlobalMarkers->Add(Tavo::PresetMarkerDescription("Old"));
    RunProfile("SetZEZI");
    EXPECT_EQ(Reporter.Warnings(), std::vector<std::string>{MarkerEditorPage::ImportFailedWarning});
    EXPECT_EQ(MarkerNames(), std::vector<std::string>{"Old"});
    EXPECT_EQ(Stored("Advanced", "Density"), "2900");

    Reporter.ClearMessages();
    // The markers are saved into the file EMAG's marker set reads, then an x is inserted at the
    // start of the first id value. The 17 replaced characters are exactly the text searched for,
    // so only the x is added.
    const std::string broken = Tavo::GetDirectory(Tavo::dkMarkers, "markers-iso.xml");
    fs::create_directories(Tavo::GetDirectory(Tavo::dkMarkers));
    ASSERT_TRUE(Tavo::GlobalMarkers->SaveXML(broken));
    std::string text = Tavo::Testing::ReadText(broken);
    text.replace(text.find("name=\"id\" value=\""), 17, "name=\"id\" value=\"x");
    Tavo::Testing::WriteText(broken, text);
    RunProfile("SetEMAG");
    ASSERT_EQ(Reporter.Warnings().size(), 1u);
    // rfind from position 0 checks that the warning starts with this text.
    EXPECT_EQ(Reporter.Warnings()[0].rfind("Import procedure failed. Conversion problem: ", 0), 0u);
    EXPECT_EQ(MarkerNames(), std::vector<std::string>{"Old"});
    // The marker failure doesn't stop the profile's other values from being saved.
    EXPECT_EQ(Stored("NetConfig", "V"), "4200");
}

TEST_F(Wizard, TheModelIsUsedOnlyWhenItLoads) {
    InstallShippedRepository();
    // No site model is shipped: Aswan loads nothing and the model stays unused.
    RunProfile("SetAsuan");
    // When the model fails to load, UseModel stays off and no model file is recorded.
    EXPECT_FALSE(Preferences->Checked("UseModel"));
    EXPECT_TRUE(Preferences->VelocityModelFile.empty());
    ASSERT_EQ(Reporter.Warnings().size(), 1u);
    EXPECT_NE(Reporter.Warnings()[0].find("Asuan-1D-velocity_model.qtm"), std::string::npos);
    // The marker set was imported despite the model warning.
    EXPECT_EQ(MarkerNames().front(), "Po"); // the marker set came all the same

    // With the model in the folder it loads, even when another marker set is checked at the end.
    const std::string model = Tavo::GetDirectory(Tavo::dkVelocityModels, "Asuan-1D-velocity_model.qtm");
    // Five data rows, which the loaded model reports below as its count.
    WriteModel(model, 5);
    Reporter.ClearMessages();
    Run([](TfmCreator& AWizard) {
        Click(AWizard.Right);
        Click(AWizard.Find<QRadioButton>("SetAsuan"));
        Click(AWizard.ModifySettings);
        for (int i = 0; i < 3; ++i) Click(AWizard.Right);
        // The model box is enabled while the profile's marker set is checked and disabled once
        // MarkerIsoAll is clicked, but the profile's model is still the one loaded at close.
        EXPECT_TRUE(AWizard.TomoModel->isEnabled());
        Click(AWizard.Find<QRadioButton>("MarkerIsoAll"));
        EXPECT_FALSE(AWizard.TomoModel->isEnabled());
        AWizard.close();
    });
    EXPECT_TRUE(Reporter.Warnings().empty());
    EXPECT_TRUE(Preferences->Checked("UseModel"));
    EXPECT_EQ(Preferences->VelocityModelFile, model);
    ASSERT_NE(Preferences->VelocityModel(), nullptr);
    EXPECT_EQ(Preferences->VelocityModel()->GetCount(), 5u);
    // Tomography is saved as enabled, with the value "1".
    EXPECT_EQ(Stored("Tomography", "Enabled"), "1");
}

TEST_F(Wizard, ThePreferencesButtonAsksRunsImportsAndOffersToClose) {
    InstallShippedRepository();
    std::vector<QString> imported;
    auto import = [&](const QString& AFile) { imported.push_back(AFile); };
    // No: nothing runs.
    Reporter.Answers = {false};
    RunCreatorButtonClick(nullptr, *Preferences, import);
    EXPECT_EQ(Reporter.Questions, std::vector<std::string>{"Do you want to run the configuration tool?"});
    EXPECT_TRUE(imported.empty());

    // Yes: the wizard runs; a settings file that is there is imported; then the close question.
    for (const char* profile : {"SetSimpleLayered", "SetZEZI"}) {
        SCOPED_TRACE(profile);
        Reporter.Questions.clear();
        imported.clear();
        // Yes to running the wizard, No to the later question about closing the application.
        Reporter.Answers = {true, false};
        bool ran = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* wizard = qobject_cast<TfmCreator*>(QApplication::activeModalWidget());
            if (!wizard || ran) return;
            ran = true;
            Click(wizard->Right);
            Click(wizard->Find<QRadioButton>(profile));
            // Finish on page 2 with the chosen profile.
            Click(wizard->Right);
        });
        timer.start(10);
        RunCreatorButtonClick(nullptr, *Preferences, import);
        EXPECT_TRUE(ran);
        ASSERT_EQ(Reporter.Questions.size(), 2u);
        EXPECT_EQ(Reporter.Questions[1].rfind("The application should be closed", 0), 0u);
        if (std::string_view(profile) == "SetZEZI") {
            // ZEZI's site settings are absent, so the import callback is never called for it.
            EXPECT_TRUE(imported.empty()); // no site settings are shipped
        } else {
            ASSERT_EQ(imported.size(), 1u);
            // The import is handed the full path in the settings folder.
            EXPECT_EQ(imported[0].toStdString(),
                      Tavo::GetDirectory(Tavo::dkSettings, Tavo::SyntheticSpectralSettingsFile));
        }
    }
}

TEST_F(Wizard, EveryPageIsReadableOnALaptopScreen) {
    TfmCreator wizard;
    wizard.show();
    const char* out = std::getenv("TAVO_SHOT_DIR");
    // TAVO_SHOT_DIR is optional; when it is set, each page is saved as wizard-1.png to
    // wizard-9.png.
    if (out) wizard.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/wizard-1.png"));
    Click(wizard.Right);
    Click(wizard.ModifySettings);
    // The dialog is expected to open at exactly this size once page 2 is shown.
    EXPECT_EQ(wizard.size(), QSize(738, 591));
    for (int page = 1; page < TfmCreator::PageCount; ++page) {
        // Pending events are processed so the page is laid out before its height is measured.
        QCoreApplication::processEvents();
        QWidget* current = wizard.PControl->currentWidget();
        // Nothing is squeezed below its size: every control fits the page.
        EXPECT_GE(current->height(), current->minimumSizeHint().height()) << page;
        if (out) wizard.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/wizard-%1.png").arg(page + 1));
        // Right is not clicked on the last page, so the wizard is never finished here.
        if (page + 1 < TfmCreator::PageCount) Click(wizard.Right);
    }
}

} // namespace
