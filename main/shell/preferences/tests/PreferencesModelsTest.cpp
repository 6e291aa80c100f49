// The velocity model and the map overlay of the preferences: loading from the buttons and at
// start-up, the model table, removal, export, and the controls that follow the choice of model.
#include "PreferencesFixture.h"

#include "main/core/map/MapBase.h"
#include "main/core/testing/ShownText.h"
#include "main/core/platform/Numbers.h"
#include "main/engine/VelocityModelBase.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <pugixml.hpp>

namespace {

// A plain model file of ACount rows: row i has epicentral distance i + 0.5 km and depth 2 km.
std::string ModelText(int ACount) {
    // The first line carries the row count, and two fixed lines come before the rows. ModelText(4)
    // runs 12 + 16 + 18 characters before row 0, then 24 for each row, so cutting it at 90
    // characters, as the load test does, leaves one whole row of the four announced and ends
    // partway through the second.
    std::string text = std::to_string(ACount) + " 0 0 0 0 0\n900 800 0 0 0 0\n-900 -800 0 0 0 0\n";
    for (int i = 0; i < ACount; ++i)
        text += Tavo::FloatToStr(i + 0.5) + " 2 6.25 " + Tavo::FloatToStr(i + 3.25) + " 95.5 41\n";
    return text;
}

// Keeps every busy text it is shown, then passes it to the base class, so Busy() and Messages()
// still report as a plain headless reporter would.
class RecordingReporter : public Tavo::HeadlessReporter {
public:
    void ShowProcessing(const std::string& AText, const std::string& ACaption) override {
        BusyTexts.push_back(AText);
        HeadlessReporter::ShowProcessing(AText, ACaption);
    }
    std::vector<std::string> BusyTexts;
};

} // namespace

class PreferencesModelsTest : public PreferencesTest {
protected:
    PreferencesModelsTest() {
        Tavo::GlobalGeneralData.FeatureTomography = true;
        // Found once here; any test that replaces Window has to look the table up again.
        Table = Find<QTreeWidget>("TomoTable");
    }
    std::string WriteModel(const std::string& AName, int ACount) {
        const std::string file = Dir.File(AName);
        Tavo::Testing::WriteText(file, ModelText(ACount));
        return file;
    }
    std::string WriteMap(const std::string& AName, const std::string& AText) {
        const std::string file = Dir.File(AName);
        Tavo::Testing::WriteText(file, AText);
        return file;
    }
    QStringList Captions() const {
        QStringList out;
        for (int i = 0; i < Table->topLevelItemCount(); ++i) out << Table->topLevelItem(i)->text(0);
        return out;
    }
    QTreeWidget* Table;
};

TEST_F(PreferencesModelsTest, TableShowsTwentyRowsOrTheEndsOfALongerModel) {
    struct Case {
        int Chunks;
        int Rows;
        const char* Eleventh;
        const char* Last;
    } cases[] = {{3, 3, nullptr, "2.5"}, {20, 20, "10.5", "19.5"}, {21, 21, "...", "20.5"}, {500, 21, "...", "499.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Chunks);
        // The same window loads each file in turn, so each row count also shows that the table is
        // emptied before it is filled again.
        Window->LoadVelocityModelFile(WriteModel("model.qtm", c.Chunks));
        ASSERT_EQ(Table->topLevelItemCount(), c.Rows);
        EXPECT_EQ(Captions().last().toStdString(), c.Last);
        if (c.Eleventh) {
            EXPECT_EQ(Table->topLevelItem(10)->text(0).toStdString(), c.Eleventh);
        }
        QTreeWidgetItem* first = Table->topLevelItem(0);
        // The table's columns hold file fields 1, 2, 5, 6, 4 and 3 of a row, in that order; row 0
        // is the file line "0.5 2 6.25 3.25 95.5 41".
        const char* columns[] = {"0.5", "2", "95.5", "41", "3.25", "6.25"};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(first->text(k).toStdString(), columns[k]) << k;
        // For a model longer than 20 rows, every column of the gap row shows "...", not only the
        // first.
        for (int k = 0; k < 6 && c.Chunks > 20; ++k)
            EXPECT_EQ(Table->topLevelItem(10)->text(k), QStringLiteral("..."));
    }
    // These checks use the last case, 500 rows: row 9 is the last of the first ten (9.5), and row
    // 11 is the first of the last ten (500 - 10 = 490, so 490.5).
    EXPECT_EQ(Captions()[9], QStringLiteral("9.5"));
    EXPECT_EQ(Captions()[11], QStringLiteral("490.5"));
}

TEST_F(PreferencesModelsTest, LoadButtonLoadsTheChosenModelAndKeepsTheOldOneOnFailure) {
    Window->show();
    // Clicks the navigation button so the model page is on show, which lets the clicks on its
    // buttons land.
    Click("ModelTomograficzny");
    const std::string good = WriteModel("good.qtm", 4);
    AnswerFileDialog(good);
    Click("TomoModel");
    EXPECT_EQ(Window->VelocityModelFile, good);
    ASSERT_NE(Window->VelocityModel(), nullptr);
    EXPECT_EQ(Window->VelocityModel()->GetCount(), 4u);

    // The truncated file announces four rows but holds one and a fragment; the other file is not a
    // model at all. Each must give one warning that names the file and leave the good model, its
    // file name and its table as they were.
    const std::string bad[] = {WriteMap("truncated.qtm", ModelText(4).substr(0, 90)),
                               WriteMap("garbage.qtm", "not a model\n")};
    for (const std::string& file : bad) {
        SCOPED_TRACE(file);
        Reporter->ClearMessages();
        AnswerFileDialog(file);
        Click("TomoModel");
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
        EXPECT_EQ(Window->VelocityModelFile, good);
        EXPECT_EQ(Window->VelocityModel()->GetCount(), 4u);
        EXPECT_EQ(Table->topLevelItemCount(), 4);
    }
    Reporter->ClearMessages();
    // A direct call opens no dialog, but a missing file still gives exactly one warning and keeps
    // the current model.
    Window->LoadVelocityModelFile(Dir.File("missing.qtm"));
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Window->VelocityModelFile, good);
    // A cancelled dialog changes nothing.
    AnswerFileDialog("");
    Click("TomoModel");
    EXPECT_EQ(Window->VelocityModelFile, good);
    EXPECT_EQ(FileDialogs, std::vector<QString>(4, QStringLiteral("Load tomography model")));
}

TEST_F(PreferencesModelsTest, LoadModelDoesNothingWhenTheFeatureWasOffAtStartUp) {
    Tavo::GlobalGeneralData.FeatureTomography = false;
    Window->show();
    Click("ModelTomograficzny");
    Click("FeatureTomography");
    EXPECT_FALSE(ButtonOf("TomoModel")->isEnabled());
    EXPECT_FALSE(ButtonOf("UseModel")->isEnabled());
    // Even a button that is reached opens no dialog.
    ButtonOf("TomoModel")->setEnabled(true);
    AnswerFileDialog(WriteModel("model.qtm", 3));
    QTest::mouseClick(ButtonOf("TomoModel"), Qt::LeftButton);
    EXPECT_TRUE(FileDialogs.empty());
    EXPECT_TRUE(Window->VelocityModelFile.empty());
}

TEST_F(PreferencesModelsTest, RemoveModelUnchecksUseModelAndDisablesRemoveAndExport) {
    Window->show();
    Window->LoadVelocityModelFile(WriteModel("model.qtm", 5));
    Click("ModelTomograficzny");
    Click("UseModel");
    EXPECT_TRUE(Window->Checked("UseModel"));
    EXPECT_TRUE(ButtonOf("DeleteTomoModel")->isEnabled());
    EXPECT_TRUE(ButtonOf("ExportTomoModel")->isEnabled());
    // Apply is pressed first so that Apply being enabled at the end shows the removal counted as a
    // settings change.
    Click("Apply");
    Click("DeleteTomoModel");
    EXPECT_FALSE(ButtonOf("UseModel")->isChecked());
    EXPECT_FALSE(Window->Checked("UseModel"));
    EXPECT_EQ(Window->VelocityModel(), nullptr);
    EXPECT_TRUE(Window->VelocityModelFile.empty());
    EXPECT_EQ(Table->topLevelItemCount(), 0);
    EXPECT_FALSE(ButtonOf("DeleteTomoModel")->isEnabled());
    EXPECT_FALSE(ButtonOf("ExportTomoModel")->isEnabled());
    EXPECT_TRUE(ButtonOf("Apply")->isEnabled());
}

TEST_F(PreferencesModelsTest, UsePrecalculatedModelHoldsOnlyWithALoadedModel) {
    Window->show();
    // The check box can be ticked with no model loaded, but Checked, Number and Text report it as
    // off until a model exists. After loading, the same tick reads as "1" with no further click.
    ButtonOf("UseModel")->setChecked(true);
    EXPECT_FALSE(Window->Checked("UseModel"));
    EXPECT_EQ(Window->Number("UseModel"), 0);
    Window->LoadVelocityModelFile(WriteModel("model.qtm", 2));
    EXPECT_TRUE(Window->Checked("UseModel"));
    EXPECT_EQ(Window->Text("UseModel"), "1");
}

TEST_F(PreferencesModelsTest, ModelChoiceEnablesItsControls) {
    Window->show();
    const char* simple[] = {"dp", "dd", "V", "Va", "Vb", "Q", "Qa", "Qb", "UseQ", "UseQa", "UseQb", "aa", "bb"};
    const char* layers[] = {"UseModel1D", "DepthData", "VelocityData"};
    struct Case {
        bool UseModel, UseModel1D;
        bool Simple, Layers;
    } cases[] = {{false, false, true, true}, {true, false, false, false}, {false, true, false, true},
                 {true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.UseModel) + std::to_string(c.UseModel1D));
        // Setting the check state in code is enough to update the dependent controls; no click is
        // needed.
        ButtonOf("UseModel")->setChecked(c.UseModel);
        ButtonOf("UseModel1D")->setChecked(c.UseModel1D);
        for (const char* name : simple) EXPECT_EQ(Find(name)->isEnabled(), c.Simple) << name;
        for (const char* name : layers) EXPECT_EQ(Find(name)->isEnabled(), c.Layers) << name;
        EXPECT_TRUE(Find("Density")->isEnabled());
    }
}

TEST_F(PreferencesModelsTest, LayerListsHoldOneToTwentyValues) {
    Window->show();
    std::string twenty, twentyOne;
    for (int i = 0; i < 21; ++i) {
        if (i < 20) twenty += (i ? "|" : "") + std::to_string(i);
        twentyOne += (i ? "|" : "") + std::to_string(i);
    }
    struct Case {
        const char* Field;
        std::string Text;
        bool Warned;
    } cases[] = {{"DepthData", twenty, false},    {"DepthData", twentyOne, true},      {"DepthData", "1|a", true},
                 {"VelocityData", twenty, false}, {"VelocityData", twentyOne, true}, {"VelocityData", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Text);
        Reporter->ClearMessages();
        QLineEdit* edit = EditOf(c.Field);
        edit->setText(QString::fromStdString(c.Text));
        // The list is checked when editing finishes, so the signal is sent by hand after setText.
        emit edit->editingFinished();
        EXPECT_EQ(Warnings().size(), c.Warned ? 1u : 0u);
        EXPECT_EQ(edit->text().toStdString(), c.Text);
        EXPECT_TRUE(ButtonOf("Apply")->isEnabled());
    }
    Reporter->ClearMessages();
    EditOf("DepthData")->setText(QString::fromStdString(twentyOne));
    emit EditOf("DepthData")->editingFinished();
    // Compares the depth field's warning word for word.
    EXPECT_EQ(Warnings().at(0),
              "Error in in string. Please separate depths with ''|'' sign. Maximum 20 values is allowed.");
}

TEST_F(PreferencesModelsTest, ExportsParseBack) {
    Window->LoadVelocityModelFile(WriteModel("model.qtm", 3));
    Window->LoadMapFile(WriteMap("coast.qmp", "4\n0 0 1\n100 0 0\n100 100 0\n0 100 1\n"));
    Window->show();
    const std::string modelXml = Dir.File("exported_model.xml");
    AnswerFileDialog(modelXml);
    Click("ExportTomoModel");
    const std::string mapXml = Dir.File("exported_map.xml");
    AnswerFileDialog(mapXml);
    Click("ExportMapButton");
    EXPECT_TRUE(Warnings().empty());

    pugi::xml_document model;
    ASSERT_TRUE(model.load_file(modelXml.c_str()));
    // Three rows in the model give three vmchunk elements, and the first one's edistance is the
    // first row's distance, 0.5.
    EXPECT_EQ(model.select_nodes("//vmchunk").size(), 3u);
    EXPECT_STREQ(model.select_node("//vmchunk").node().attribute("edistance").value(), "0.5");
    pugi::xml_document map;
    ASSERT_TRUE(map.load_file(mapXml.c_str()));
    EXPECT_EQ(map.select_nodes("//point").size(), 4u);

    // A folder that cannot take the file: the warnings of the two exports.
    Reporter->ClearMessages();
    AnswerFileDialog(Dir.File("no/such/folder/model.xml"));
    Click("ExportTomoModel");
    AnswerFileDialog(Dir.File("no/such/folder/map.xml"));
    Click("ExportMapButton");
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    const std::string noFolder = ": No such file or directory";
    EXPECT_EQ(warnings[0], "An error occurred while exporting tomography model to XML file.\nCannot create a temporary "
                           "file for " + Dir.File("no/such/folder/model.xml") + noFolder);
    EXPECT_EQ(warnings[1], "An error occurred while exporting map to XML file..\nCannot create a temporary file for " +
                               Dir.File("no/such/folder/map.xml") + noFolder);
}

TEST_F(PreferencesModelsTest, MapButtonsLoadRemoveAndKeepTheOverlayOnFailure) {
    Window->show();
    Click("OknoSieci");
    EXPECT_FALSE(ButtonOf("DeleteMap")->isEnabled());
    const std::string good = WriteMap("coast.qmp", "2\n0 0 1\n10 10 0\n");
    AnswerFileDialog(good);
    Click("LoadMap");
    EXPECT_EQ(Window->MapFile, good);
    ASSERT_NE(Window->MapOverlay(), nullptr);
    EXPECT_TRUE(ButtonOf("DeleteMap")->isEnabled());
    EXPECT_TRUE(ButtonOf("ExportMapButton")->isEnabled());

    // The first file announces five points and gives one; the second holds bytes that are not
    // text. Each must warn once with its name and leave the two-point overlay and its remove
    // button in place.
    for (const std::string& bad : {WriteMap("short.qmp", "5\n0 0 1\n"), WriteMap("junk.qmp", "\x01\x02garbage")}) {
        Reporter->ClearMessages();
        AnswerFileDialog(bad);
        Click("LoadMap");
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find(bad), std::string::npos);
        EXPECT_EQ(Window->MapFile, good);
        EXPECT_EQ(Window->MapOverlay()->GetCount(), 2u);
        EXPECT_TRUE(ButtonOf("DeleteMap")->isEnabled());
    }
    Click("DeleteMap");
    EXPECT_EQ(Window->MapOverlay(), nullptr);
    EXPECT_TRUE(Window->MapFile.empty());
    EXPECT_FALSE(ButtonOf("DeleteMap")->isEnabled());
    EXPECT_FALSE(ButtonOf("ExportMapButton")->isEnabled());
}

// The loaded model and map are named as their files are, also when a name looks like markup.
TEST_F(PreferencesModelsTest, FileNamesThatLookLikeMarkupAreShownAsTheyAre) {
    const std::string model = WriteModel("<font color=red size=7>model.qtm", 3);
    const std::string map = WriteMap("<img src=\"coast.png\">.qmp", "2\n0 0 1\n10 10 0\n");
    Window->LoadVelocityModelFile(model);
    Window->LoadMapFile(map);
    ASSERT_EQ(Window->VelocityModelFile, model);
    ASSERT_EQ(Window->MapFile, map);
    // ShownText is what the label actually displays, so equality with the plain string shows the
    // file names are not read as rich text.
    EXPECT_EQ(Tavo::Testing::ShownText(*Find<QLabel>("TomoModelFile")), QString::fromStdString("Model file: " + model));
    EXPECT_EQ(Tavo::Testing::ShownText(*Find<QLabel>("MapFileName")), QString::fromStdString("Map file: " + map));
}

TEST_F(PreferencesModelsTest, StartUpLoadsShowTheirBusyTextAndForgetFilesThatFail) {
    RecordingReporter busy;
    Tavo::Reporter* previous = Tavo::InstallReporter(&busy);
    const std::string model = WriteModel("start.qtm", 6);
    const std::string map = WriteMap("start.qmp", "1\n5 5 1\n");
    // A settings file with only these two entries; every other setting takes its default.
    Tavo::Testing::WriteText(File, "[Tomography]\r\nFilename=" + model + "\r\n[Map]\r\nLoadMap=" + map + "\r\n");
    Window->LoadSettings();
    Window->LoadVelocityModelAtStartup();
    Window->LoadMapAtStartup();
    // Each start-up load shows a busy text with the file's base name, and the busy indicator is
    // hidden again once both loads are done.
    EXPECT_EQ(busy.BusyTexts, (std::vector<std::string>{"Loading 1D tomographic model file: start.qtm",
                                                        "Loading map file: start.qmp"}));
    EXPECT_FALSE(busy.Busy().Visible);
    EXPECT_EQ(Table->topLevelItemCount(), 6);
    EXPECT_TRUE(ButtonOf("UseModel")->isEnabled());
    EXPECT_TRUE(ButtonOf("DeleteMap")->isEnabled());

    // Files that fail at start-up are forgotten without a message.
    Tavo::Testing::WriteText(model, "broken");
    Tavo::Testing::WriteText(File, "[Tomography]\r\nFilename=" + model + "\r\n[Map]\r\nLoadMap=\r\n");
    busy.BusyTexts.clear();
    Window = MakeWindow();
    // Assigning a new window destroys the old one along with its table, so the table is looked up
    // again.
    Table = Find<QTreeWidget>("TomoTable");
    Window->LoadSettings();
    Window->LoadVelocityModelAtStartup();
    Window->LoadMapAtStartup();
    // The map's busy text still appears when its stored name is empty; it just ends with an empty
    // name.
    EXPECT_EQ(busy.BusyTexts, (std::vector<std::string>{"Loading 1D tomographic model file: start.qtm",
                                                        "Loading map file: "}));
    EXPECT_TRUE(Window->VelocityModelFile.empty());
    EXPECT_TRUE(Window->MapFile.empty());
    EXPECT_FALSE(ButtonOf("UseModel")->isEnabled());
    EXPECT_FALSE(ButtonOf("DeleteMap")->isEnabled());
    EXPECT_EQ(Table->topLevelItemCount(), 0);
    // Unlike the "Load" buttons, a failed start-up load reports nothing.
    EXPECT_TRUE(busy.Messages().empty());
    Window->SaveSettings();
    // Once the file name is cleared, saving writes it as empty, so the next start does not try the
    // broken file again.
    EXPECT_EQ(Stored("Tomography", "Filename"), "");
    Tavo::InstallReporter(previous);
}
