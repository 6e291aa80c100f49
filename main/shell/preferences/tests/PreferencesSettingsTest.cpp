// Settings between the store and the preferences window: a fresh account, stored oddities, bad
// files, the refused save and the round trip.
#include "PreferencesFixture.h"

#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"

#include <QButtonGroup>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>

using namespace std::string_literals;
using Tavo::PreferenceKind;
using Tavo::PreferenceSetting;

namespace {

// What a save writes for a setting left at its default: numbers of spin boxes are re-written by the
// number writer ("1.0" is stored "1"), everything else as given.
std::string SavedDefault(const PreferenceSetting& ASetting) {
    if (ASetting.Kind == PreferenceKind::Real)
        return Tavo::FloatToStr(Tavo::StrToFloatAnySeparator(std::string(ASetting.Default)));
    return std::string(ASetting.Default);
}

} // namespace

// With a fresh store, a load writes every keyed setting back with its saved default and raises no
// warning; each setting is counted so the loop cannot pass by checking nothing.
TEST_F(PreferencesTest, FreshAccountStoresEveryDefault) {
    Window->LoadSettings();
    EXPECT_TRUE(Warnings().empty());
    Tavo::SettingsStore store(File);
    int stored = 0;
    for (const PreferenceSetting& setting : Tavo::PreferenceSettings()) {
        // Settings with an empty key have no place in the store, so they are neither checked nor
        // counted.
        if (setting.Key.empty()) continue;
        ++stored;
        EXPECT_EQ(store.ReadString(setting.Section, setting.Key, "<missing>"), SavedDefault(setting))
            << setting.Section << "\\" << setting.Key;
    }
    // This floor makes the test fail if the settings table shrinks to a handful of entries, where
    // the loop above would still pass.
    EXPECT_GT(stored, 120);
    // A first run is stored as ended only once its configuration tool has finished.
    EXPECT_EQ(store.ReadString("Globals", "FirstTime", "<missing>"), "<missing>");
    // Values of the root section are read with an empty section name; the build's version 3.9.3 is
    // written there as three separate numbers beside the codename and language.
    const char* root[][2] = {{"Codename", "x86"}, {"Language", "en"}, {"MajorVersion", "3"}, {"MinorVersion", "9"},
                             {"Release", "3"}};
    for (const auto& value : root) EXPECT_EQ(store.ReadString("", value[0], ""), value[1]) << value[0];
    // A stored folder is the platform folder with one '/' appended, so the stored value never
    // lacks a trailing separator.
    EXPECT_EQ(store.ReadString("Directory", "Plugins", ""), Tavo::GetDirectory(Tavo::dkPlugins) + "/");
    EXPECT_EQ(store.ReadString("Directory", "Updates", ""), Tavo::GetDirectory(Tavo::dkUpdates) + "/");
    EXPECT_EQ(store.ReadString("Directory", "Plugins", "").back(), '/');
    // The record keeps what was read: a first start of an older version.
    EXPECT_TRUE(Tavo::GlobalGeneralData.FirstTime);
    // The version is packed one byte per part: 3.9.2 gives 0x030902, one release below the build's
    // 0x030903, whose parts were just read back from the store.
    EXPECT_EQ(Tavo::GlobalGeneralData.StoredVersion, 0x030902);
    EXPECT_EQ(Tavo::GlobalGeneralData.BuildVersion, 0x030903);
    // The records' axis exchange starts set and takes the box's state.
    EXPECT_FALSE(Tavo::ReverseOrientation);
}

// Each case writes its own store text, makes a new window, runs the optional Before step, loads,
// then checks what the window shows and what the store holds after the load, with no warning
// allowed in any case.
TEST_F(PreferencesTest, StoredOdditiesLoadAsTheStoreDescribes) {
    struct Case {
        const char* Name;
        std::string Ini;
        std::function<void(PreferencesTest&, TfmPreferences&)> Before;
        std::function<void(PreferencesTest&, TfmPreferences&)> Check;
    };
    const Case cases[] = {
        {"older release", "[\\]\r\nMajorVersion=3\r\nMinorVersion=9\r\nRelease=2\r\n", nullptr,
         [](PreferencesTest& t, TfmPreferences&) {
             // "[\\]" in the store text names the root section; Release=2 is kept as the stored
             // version, while the store itself is rewritten with the build's release 3.
             EXPECT_EQ(Tavo::GlobalGeneralData.StoredVersion, 0x030902);
             EXPECT_NE(Tavo::GlobalGeneralData.StoredVersion, Tavo::GlobalGeneralData.BuildVersion);
             EXPECT_EQ(t.Stored("", "Release"), "3");
         }},
        {"channel status out of range", "[Advanced]\r\nUpdateChannelStatus=7\r\n",
         [](PreferencesTest&, TfmPreferences& w) { w.SetChannelDefaultStatus(1); },
         [](PreferencesTest& t, TfmPreferences& w) {
             // Status 7 is out of range, so the 1 set before loading stays: it is shown by the
             // button named ChannelDefaultStatus2 and written back as "1".
             EXPECT_TRUE(t.ButtonOf("ChannelDefaultStatus2")->isChecked());
             EXPECT_EQ(w.GetChannelDefaultStatus(), 1);
             EXPECT_EQ(t.Stored("Advanced", "UpdateChannelStatus"), "1");
         }},
        {"doubled separators", "[Directory]\r\nInputDirectory=/data//waves///in\r\nOutputDirectory=//srv\\\\out\r\n",
         nullptr,
         [](PreferencesTest& t, TfmPreferences& w) {
             // Runs of separators collapse to one: "//srv\\out" in the file becomes "/srv\out",
             // and the tidied input folder is what gets stored again.
             EXPECT_EQ(w.InputDirectory(), "/data/waves/in");
             EXPECT_EQ(Tavo::GetDirectory(Tavo::dkOutput), "/srv\\out");
             EXPECT_EQ(t.Stored("Directory", "InputDirectory"), "/data/waves/in");
         }},
        {"TreatAsL in the singular section", "[Seismogram]\r\nTreatAsL=1\r\n[Seismograms]\r\nShowReport=1\r\n", nullptr,
         [](PreferencesTest&, TfmPreferences& w) {
             // TreatAsL is read from the singular Seismogram section, while ShowReport in the same
             // file comes from the plural one.
             EXPECT_TRUE(w.Checked("TreatAsL"));
             EXPECT_TRUE(w.Checked("ShowReport"));
         }},
        {"TreatAsL in the plural section is not read", "[Seismograms]\r\nTreatAsL=1\r\n", nullptr,
         [](PreferencesTest&, TfmPreferences& w) { EXPECT_FALSE(w.Checked("TreatAsL")); }},
        {"checked stations", "[Map]\r\nShowCheckedStationOnly=1\r\n", nullptr,
         [](PreferencesTest& t, TfmPreferences& w) {
             // The stored key ShowCheckedStationOnly sets the control ShowCheckedStationsOnly, and
             // the store keeps the key under its singular name.
             EXPECT_TRUE(w.Checked("ShowCheckedStationsOnly"));
             EXPECT_EQ(t.Stored("Map", "ShowCheckedStationOnly"), "1");
         }},
        {"decimal comma", "[Seismograms]\r\nHPCutoff=1,5\r\n", nullptr,
         [](PreferencesTest& t, TfmPreferences& w) {
             // The comma is taken as the decimal separator on reading, and the value is written
             // back with a point.
             EXPECT_DOUBLE_EQ(w.Number("HPCutoff"), 1.5);
             EXPECT_EQ(t.Stored("Seismograms", "HPCutoff"), "1.5");
         }},
        {"empty real", "[Seismograms]\r\nPWaveVelocity=\r\n", nullptr,
         [](PreferencesTest& t, TfmPreferences& w) {
             // Reads 0, which the spin box brings into its range.
             EXPECT_EQ(w.Number("PWaveVelocity"), 10);
             // What is written back is the spin box's raised value, not the 0 that was read.
             EXPECT_EQ(t.Stored("Seismograms", "PWaveVelocity"), "10");
         }},
        {"missing real", "[Seismograms]\r\nPSRatio=2\r\n", nullptr,
         [](PreferencesTest&, TfmPreferences& w) {
             // A real missing from its section keeps its default 5600, while its neighbour PSRatio
             // in the same section is still read.
             EXPECT_EQ(w.Number("PWaveVelocity"), 5600);
             EXPECT_EQ(w.Number("PSRatio"), 2);
         }},
        {"no integer", "[NetConfig]\r\nV=abc\r\nVa=6100\r\n", nullptr,
         [](PreferencesTest& t, TfmPreferences& w) {
             // A value with no integer in it falls back to the default 5000, and that default
             // replaces the bad text in the store.
             EXPECT_EQ(w.Text("V"), "5000");
             EXPECT_EQ(w.Integer("Va"), 6100);
             EXPECT_EQ(t.Stored("NetConfig", "V"), "5000");
         }},
        {"stored language", "[\\]\r\nLanguage=pl\r\n", nullptr,
         [](PreferencesTest& t, TfmPreferences&) {
             // The stored language reaches the general record, but the root section is written
             // back with "en".
             EXPECT_EQ(Tavo::GlobalGeneralData.Language, "pl");
             EXPECT_EQ(t.Stored("", "Language"), "en");
         }},
        {"files of the model and the map", "[Tomography]\r\nFilename=/m/model.qtm\r\n[Map]\r\nLoadMap=/m/map.qmp\r\n",
         nullptr,
         [](PreferencesTest&, TfmPreferences& w) {
             // The model's file from [Tomography] lands in the VelocityModelFile field and the
             // map's file from [Map] in MapFile.
             EXPECT_EQ(w.Text("VelocityModelFile"), "/m/model.qtm");
             EXPECT_EQ(w.MapFile, "/m/map.qmp");
             // Named, not loaded yet.
             EXPECT_EQ(w.VelocityModel(), nullptr);
         }},
    };
    // A new window per case keeps values from one case out of the next; the window is destroyed
    // before the next case writes its file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tavo::Testing::WriteText(File, c.Ini);
        Window = MakeWindow();
        // Before runs ahead of LoadSettings, so it sets the value that a rejected stored entry
        // must leave in place.
        if (c.Before) c.Before(*this, *Window);
        Window->LoadSettings();
        c.Check(*this, *Window);
        EXPECT_TRUE(Warnings().empty());
        Window.reset();
    }
}

// One store crammed with malformed lines and values: each bad value takes its default, good values
// around them are still read, and the file written back is well formed.
TEST_F(PreferencesTest, BadStoredValuesTakeTheirDefaultsAndTheNextSaveIsClean) {
    // A line without '=', an unclosed section header and a value without a name.
    std::string ini = "garbage line without equals\r\n[Seismograms\r\n=value without a name\r\n";
    // The "s" suffix makes a std::string, so the embedded NUL in V's value stays in the text
    // instead of ending the literal there; Q is beyond the int range and ChCount is empty.
    ini += "[NetConfig]\r\nV=12\0" "34\r\nQ=99999999999\r\nChCount=\r\n"s;
    ini += "[Other]\r\nPlotColor=-1\r\nZoomColor=99999999999\r\nAxesColor=0x10\r\nMarkerColor=65280\r\n";
    // PSRatio's line ends with a lone '\r', which runs it into the CommandLine line; nan, 1e999
    // and inf all fall back to the defaults checked below.
    ini += "[Seismograms]\r\nHPCutoff=nan\r\nLPCutoff=1e999\r\nPSRatio=inf\rCommandLine=a=[b]=c;\r\n";
    // A value of 1 MiB; the size bound on the written file shows it is not carried over.
    ini += "PWaveName=" + std::string(1 << 20, 'x') + "\r\n";
    ini += "[Map]\r\nBorderFitting=[1]\r\nMapExactness=999\r\n";
    // A NUL byte between lines; Density after it is still read as 3100, so reading goes on past
    // it.
    ini.push_back('\0');
    ini += "\r\n[Advanced]\r\nDensity=3100\r\n";
    Tavo::Testing::WriteText(File, ini);
    Window->LoadSettings();

    EXPECT_EQ(Window->Integer("V"), 5000);
    EXPECT_EQ(Window->Integer("Q"), 400);
    EXPECT_EQ(Window->Integer("ChCount"), 32);
    EXPECT_EQ(Window->Number("PlotColor"), 8388608);
    EXPECT_EQ(Window->Number("ZoomColor"), 32768);
    EXPECT_EQ(Window->Number("AxesColor"), 0);
    EXPECT_EQ(Window->Number("MarkerColor"), 65280);
    EXPECT_EQ(Window->Number("HPCutoff"), 1);
    EXPECT_EQ(Window->Number("LPCutoff"), 60);
    EXPECT_EQ(Window->Number("PSRatio"), 1.73);
    EXPECT_EQ(Window->Text("PWaveName"), "Po");
    EXPECT_EQ(Window->Integer("BorderFitting"), 1);
    EXPECT_EQ(Window->Integer("MapExactness"), 10);
    EXPECT_EQ(Window->Integer("Density"), 3100);

    // The file written back holds only sections and named values, each value of the table once.
    const std::string text = FileText();
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_LT(text.size(), 20000u);
    std::size_t start = 0;
    // The written file is walked line by line on "\r\n": each line must be empty, a section
    // header, or contain '=' without beginning with it. The ASSERT requires the file to end with
    // "\r\n".
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        EXPECT_TRUE(line.empty() || (line.front() == '[' && line.back() == ']') ||
                    (line.find('=') != std::string::npos && line.front() != '='))
            << line;
        start = end + 2;
    }
    // Reading through a new store shows the defaults, not the bad values, were saved.
    Tavo::SettingsStore back(File);
    EXPECT_EQ(back.ReadString("NetConfig", "V", ""), "5000");
    EXPECT_EQ(back.ReadString("Other", "PlotColor", ""), "8388608");
    EXPECT_EQ(back.ReadString("Seismograms", "PWaveName", ""), "Po");
}

// A store that cannot be read, or reads but does not parse, is kept under a name that says so
// before anything is written, and the user is told where.
TEST_F(PreferencesTest, UnreadableSettingsFileIsKeptAsideAndTheProgramRuns) {
    // Spoil makes the settings path unusable and returns false where this environment cannot
    // produce the case, which is then skipped; Aside is the marker the kept copy's name must
    // carry.
    struct Case {
        const char* Name;
        std::function<bool(const std::string&)> Spoil; // false: the case cannot be made here
        const char* Aside;                               // what the kept copy's name adds
    };
    const Case cases[] = {
        {"a folder in its place",
         [](const std::string& AFile) {
             // A folder with something inside it sits where the file should be.
             std::filesystem::create_directories(AFile + "/inside");
             return true;
         },
         ".unreadable-"},
        {"no read permission",
         [](const std::string& AFile) {
             // The file is written and then stripped of every permission; the access check reports
             // whether it still reads, which it does for a privileged user.
             Tavo::Testing::WriteText(AFile, "[NetConfig]\r\nV=6200\r\n");
             ::chmod(AFile.c_str(), 0);
             // A privileged user reads it all the same.
             return ::access(AFile.c_str(), R_OK) != 0;
         },
         ".unreadable-"},
        {"binary garbage",
         [](const std::string& AFile) {
             std::string bytes;
             // Three hundred bytes of i*7 truncated to char, which do not parse as a store.
             for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
             Tavo::Testing::WriteText(AFile, bytes);
             return true;
         },
         ".unparsable-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own scratch folder, so the count of kept copies below sees only this
        // case's.
        Tavo::Testing::ScratchDir dir;
        const std::string file = dir.File("tavo.ini");
        if (!c.Spoil(file)) continue;
        // Only a regular file has contents to compare; for the folder case original stays empty
        // and the content check is skipped.
        const std::string original = std::filesystem::is_regular_file(file) ? Tavo::Testing::ReadText(file) : "";
        Reporter->ClearMessages();
        Window = MakeWindow();
        Window->SetSettingsFile(file);
        Window->LoadSettings();
        // The default 5000 shows nothing from the spoiled file was used.
        EXPECT_EQ(Window->Integer("V"), 5000);
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file + c.Aside), std::string::npos) << warnings[0];
        // The file is kept as it was under the name the warning gives, and a fresh one is written.
        std::size_t kept = 0;
        // Exactly one entry must be named "tavo.ini" plus the marker; its full path must appear in
        // the warning and, where there was an original, hold the same bytes.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (!entry.path().filename().string().starts_with("tavo.ini"s + c.Aside)) continue;
            ++kept;
            EXPECT_NE(warnings[0].find(entry.path().string()), std::string::npos) << warnings[0];
            if (!original.empty()) {
                EXPECT_EQ(Tavo::Testing::ReadText(entry.path().string()), original);
            }
        }
        EXPECT_EQ(kept, 1u);
        // A new store with defaults is written at the original path.
        EXPECT_EQ(Tavo::SettingsStore(file).ReadString("NetConfig", "V", ""), "5000");
        // Permissions are given back to every entry so the scratch folder, including the file set
        // to mode 0, can be removed.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
        Window.reset();
    }
}

// Settings that cannot be written (a folder or a file the user cannot write): the start says so
// once, with the cause, and writes nothing; each Apply that fails names the cause again, and the
// file keeps what it held until the cause is put right.
TEST_F(PreferencesTest, SettingsThatCannotBeSavedAreNamedWithTheirCause) {
    const std::string folder = Dir.File("tavo");
    const std::string file = folder + "/tavo.ini";
    struct Case {
        const char* Name;
        std::string Path;                   // made read-only
        std::filesystem::perms Permissions; // and then given back
        std::string Cause;
    };
    // Each case holds the path made read-only, the mode that is given back afterwards, and the
    // cause the warnings must name.
    const Case cases[] = {
        {"a read-only folder", folder, std::filesystem::perms(0700), "the folder " + folder + " is not writable"},
        {"a read-only file", file, std::filesystem::perms(0600), "the file " + file + " is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::create_directories(folder);
        Tavo::Testing::WriteText(file, "[Globals]\r\nFirstTime=0\r\n[NetConfig]\r\nV=6200\r\n");
        // Mode 0555 takes write permission away but keeps read and search, so the load still reads
        // V=6200.
        std::filesystem::permissions(c.Path, std::filesystem::perms(0555));
        Reporter->ClearMessages();
        Window = MakeWindow();
        Window->SetSettingsFile(file);
        Window->LoadSettings();
        Window->show();
        EXPECT_EQ(Window->Integer("V"), 6200);
        std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        // rfind(..., 0) == 0 checks the warning starts with this text; anything may follow.
        EXPECT_EQ(warnings[0].rfind("The settings cannot be saved to " + file + ": " + c.Cause + ".", 0), 0u) << warnings[0];

        EditOf("V")->setText(QStringLiteral("6300"));
        Click("Apply");
        warnings = Warnings();
        ASSERT_EQ(warnings.size(), 2u);
        // The Apply warning reads "could not" rather than "cannot" and is followed by further text
        // after ". ".
        EXPECT_EQ(warnings[1].rfind("The settings could not be saved to " + file + ": " + c.Cause + ". ", 0), 0u)
            << warnings[1];
        // The refused save leaves the file byte for byte as it was.
        EXPECT_EQ(Tavo::Testing::ReadText(file), "[Globals]\r\nFirstTime=0\r\n[NetConfig]\r\nV=6200\r\n");

        // With the mode given back, the next Apply succeeds without a further warning and stores
        // 6300.
        std::filesystem::permissions(c.Path, c.Permissions);
        Click("Apply");
        EXPECT_EQ(Warnings().size(), 2u);
        EXPECT_EQ(Tavo::SettingsStore(file).ReadString("NetConfig", "V", ""), "6300");
        Window.reset();
        // The folder is removed so the next case creates it again.
        std::filesystem::remove_all(folder);
    }
}

// A store that an editor saved as UTF-16 is read, and written back as UTF-8 with its values.
TEST_F(PreferencesTest, Utf16SettingsFileIsRead) {
    // The input folder holds non-ASCII letters, so the conversion is tested beyond ASCII.
    const std::u16string text = u"[Globals]\r\nFirstTime=0\r\n[Seismograms]\r\nMagnificationFactorX=37\r\n"
                                u"LPCutoff=61\r\n[Directory]\r\nInputDirectory=/home/u/\u0141\u00F3d\u017A\r\n";
    // The store is written as UTF-16 little-endian: the FF FE byte-order mark, then each unit low
    // byte first, so U+0141 gives 0x41, 0x01.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    Tavo::Testing::WriteText(File, bytes);
    Window->LoadSettings();
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FALSE(Tavo::GlobalGeneralData.FirstTime);
    EXPECT_EQ(Window->Integer("MagnificationFactorX"), 37);
    EXPECT_EQ(Stored("Seismograms", "MagnificationFactorX"), "37");
    EXPECT_EQ(Stored("Seismograms", "LPCutoff"), "61");
    // The non-ASCII folder comes back intact and is written as UTF-8.
    EXPECT_EQ(Stored("Directory", "InputDirectory"), "/home/u/Łódź");
    // The rewritten file begins directly with "[Globals]", so it carries no byte-order mark.
    EXPECT_EQ(FileText().rfind("[Globals]\r\n", 0), 0u);
}

// One bad integer field refuses the whole Apply, valid changes included, until it is corrected.
TEST_F(PreferencesTest, IntegerFieldWithoutAnIntegerRefusesTheWholeSave) {
    Window->LoadSettings();
    Window->show();
    const std::string before = FileText();
    // A valid change made with the bad one; it is not saved until the bad field is fixed.
    ButtonOf("UseQ")->setChecked(true);
    EditOf("Density")->setText(QStringLiteral("29x0"));
    Click("Apply");
    EXPECT_EQ(FileText(), before);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Density\""), std::string::npos) << warnings[0];
    // Apply stays enabled so the user can try again.
    EXPECT_TRUE(ButtonOf("Apply")->isEnabled());
    // The field is shown for correcting.
    EXPECT_EQ(Window->CurrentPage(), 2);
    EXPECT_EQ(EditOf("Density")->selectedText(), QStringLiteral("29x0"));

    EditOf("Density")->setText(QStringLiteral("2950"));
    Click("Apply");
    EXPECT_EQ(Stored("Advanced", "Density"), "2950");
    EXPECT_EQ(Stored("NetConfig", "UseQ"), "1");
    // Once everything has been saved, Apply is disabled again.
    EXPECT_FALSE(ButtonOf("Apply")->isEnabled());
}

// One changed value of each kind of control is applied, then a second window loads the file and
// must show the same values in every control of the table.
TEST_F(PreferencesTest, ChangedValuesOfEveryKindComeBackInTheNextRun) {
    Window->LoadSettings();
    Window->show();
    Tavo::Testing::ScratchDir folder;
    const std::string map = Dir.File("coast.qmp");
    // A small map file for LoadMapFile to name.
    Tavo::Testing::WriteText(map, "3\n0 0 1\n100 0 0\n100 100 0\n");

    Click("UseQ");                                // bool
    EditOf("V")->setText(QStringLiteral("6100"));                                       // int
    ShowPageOf(Find("MagnificationFactorX"));
    QTest::keyClick(Find<QSpinBox>("MagnificationFactorX"), Qt::Key_Up);                // spin
    ShowPageOf(Find("PSRatio"));
    // One step down from the default 1.73 gives the 1.72 expected below.
    QTest::keyClick(Find<QDoubleSpinBox>("PSRatio"), Qt::Key_Down);                     // real spin
    EditOf("DefaultMargin")->setText(QStringLiteral("0.75"));                           // real edit
    Click("wu1");                                 // index
    // The colour dialog's answer is set before the click that opens it.
    AnswerColorDialog(QColor(0x12, 0x34, 0x56));
    Click("PlotColor");                           // colour
    EditOf("PWaveName")->setText(QStringLiteral("Pg"));                                 // text
    // singleShot(0) queues the choice until the dialog is running its own event loop, then picks
    // the scratch folder and accepts.
    Window->DirDialog->OnShow = [&folder](QFileDialog* ADialog) {                       // path
        QTimer::singleShot(0, ADialog, [ADialog, &folder] {
            ADialog->setDirectory(QString::fromStdString(folder.Path().string()));
            ADialog->selectFile(QString::fromStdString(folder.Path().string()));
            QMetaObject::invokeMethod(ADialog, "accept");
        });
    };
    Click("Button3");
    ShowPageOf(Find("InMemoryScale"));
    QTest::keyClick(Find<QSpinBox>("InMemoryScale"), Qt::Key_Up);                       // position
    Window->LoadMapFile(map);                                                           // file

    // The colour 0x12, 0x34, 0x56 is stored with red in the low byte: 0x563412, which is 5649426.
    EXPECT_EQ(Window->Number("PlotColor"), 0x563412);
    EXPECT_EQ(Window->InputDirectory(), folder.Path().string());
    Click("Apply");
    ASSERT_TRUE(Warnings().empty());

    // The second window has only the saved file to go by.
    auto next = MakeWindow();
    next->LoadSettings();
    const char* expected[][2] = {{"UseQ", "1"},          {"V", "6100"},           {"MagnificationFactorX", "21"},
                                 {"PSRatio", "1.72"},    {"DefaultMargin", "0.75"}, {"wu", "1"},
                                 {"PlotColor", "5649426"}, {"PWaveName", "Pg"},   {"InMemoryScale", "2"}};
    for (const auto& value : expected) EXPECT_EQ(next->Text(value[0]), value[1]) << value[0];
    EXPECT_EQ(next->InputDirectory(), folder.Path().string());
    EXPECT_EQ(next->MapFile, map);
    // Every control in the settings table must show the same text in both windows.
    for (const PreferenceSetting& setting : Tavo::PreferenceSettings())
        EXPECT_EQ(next->Text(setting.Control), Window->Text(setting.Control)) << setting.Control;
}
