// The ARAMIS conversion window driven as a user would: files added through the (replaced) file
// dialog, a location typed and written into a row, the station file loaded, and the conversion,
// whose signal files the program's own reader reads back.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/ShownText.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/FileDialogs.h"
#include "plugins/aramis/TAramisForm.h"
#include "plugins/readers/tests/FixtureWriters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace Orvanda;
using Tavo::ReaderTesting::AramisFile;
using Tavo::Testing::ScratchDir;

// Left-pads AText with spaces to AWidth characters and returns longer text whole, never cut:
// Pad("S1", 4) gives "  S1" and Pad("0.00123", 4) gives "0.00123".
std::string Pad(const std::string& AText, std::size_t AWidth) {
    return std::string(AWidth > AText.size() ? AWidth - AText.size() : 0, ' ') + AText;
}

// A station file of AStations stations (57-byte lines).
void WriteNetFile(const std::string& AFile, int AStations) {
    // The first line is written as it stands and carries no station; only the lines the loop adds
    // become rows of the station list.
    std::string text = "  5  500  100  20 1024    0 1\n";
    // Station i is one line of the field widths 4+4+1+7+8+8+7+7+11 = 57 characters. For i = 1 it
    // starts "  S1   1Z     10    20,5", so the first test expects "S1" in column 0 and the comma
    // number shown as "20.5".
    for (int i = 1; i <= AStations; ++i)
        text += Pad("S" + std::to_string(i), 4) + Pad(std::to_string(i), 4) + "Z" + Pad(std::to_string(10 * i), 7) +
                Pad("20,5", 8) + Pad("-300", 8) + Pad("2700", 7) + Pad("5000", 7) + Pad("0.00123", 11) + "\n";
    Tavo::Testing::WriteText(AFile, text);
}

// Collects the text of one column over the top-level rows, in list order; an empty list gives an
// empty QStringList.
QStringList Column(QTreeWidget* AList, int AColumn) {
    QStringList out;
    for (int i = 0; i < AList->topLevelItemCount(); ++i) out << AList->topLevelItem(i)->text(AColumn);
    return out;
}

// Answers the file dialogs with the given files for the life of the object.
class DialogAnswers {
public:
    // The lambda holds the pointer, not a copy, so a test that clears or reassigns its list
    // changes what every later dialog answers. The answer that was installed before is kept so the
    // destructor can put it back.
    explicit DialogAnswers(QStringList* AFiles)
        : FPrevious(InstallFileDialogAnswer([AFiles](QFileDialog& ADialog) {
              // Each dialog's title is appended, so tests check the dialog just shown through
              // Titles.back().
              Titles << ADialog.windowTitle();
              return *AFiles;
          })) {}
    ~DialogAnswers() { InstallFileDialogAnswer(FPrevious); }
    // One list for every instance and every test; it only grows and is never cleared, so only its
    // last entry is checked.
    static inline QStringList Titles;

private:
    FileDialogAnswer FPrevious;
};

class AramisFormTest : public ::testing::Test {
protected:
    // Each test starts with a five-station file whose path is stored under the plug-in's settings
    // key; the form reads that path when it is built, which gives the five rows the first test
    // counts.
    void SetUp() override {
        NetFile = Dir.File("siec.net");
        WriteNetFile(NetFile, 5);
        Tavo::Settings().WriteString("Plugins\\qpl_aramis", "NetFile", NetFile);
    }
    void Show(TAramisForm& AForm) {
        AForm.show();
        // The window is made active and waited for so that key and mouse events from QTest reach
        // it and focus changes take place.
        QApplication::setActiveWindow(&AForm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&AForm));
    }
    // Types into a location field and leaves it with Tab, as the user does.
    static void TypeAndLeave(QLineEdit* AEdit, const QString& AText) {
        AEdit->setFocus();
        // Selecting all first makes the typed text replace the field's old content instead of
        // being inserted into it.
        AEdit->selectAll();
        QTest::keyClicks(AEdit, AText);
        // Tab moves the focus away, which is when the form takes the value in; processEvents then
        // runs the queued handlers before the test checks the result.
        QTest::keyClick(AEdit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Only messages of the Warning kind are kept, in the order the reporter collected them.
    std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& m : Reporter->Messages())
            if (m.MessageKind == Tavo::HeadlessReporter::Kind::Warning) out.push_back(m.Text);
        return out;
    }

    ScratchDir Dir;
    std::string NetFile;
    Tavo::ScopedHeadlessReporter Reporter;
};

TEST_F(AramisFormTest, OpensWithTheRememberedStationFileAndPolishTexts) {
    TAramisForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Konwerter sygnałów ARAMIS <-> QSF"));
    EXPECT_EQ(form.NetList->topLevelItemCount(), 5);
    EXPECT_EQ(Column(form.NetList, 0).front(), QStringLiteral("S1"));
    // The number "0.00123" from the file is expected in this column as "1.2e-03".
    EXPECT_EQ(Column(form.NetList, 4).front(), QStringLiteral("20.5"));
    EXPECT_EQ(Column(form.NetList, 8).front(), QStringLiteral("1.2e-03"));
    EXPECT_EQ(form.NetList->headerItem()->text(6), QStringLiteral("Gęstość"));
    EXPECT_EQ(form.FileList->headerItem()->text(1), QStringLiteral("Ścieżka"));
    // Nothing to convert yet; the location waits for a row.
    EXPECT_FALSE(form.ConvertButton->isEnabled());
    EXPECT_FALSE(form.HelpButton->isEnabled());
    // With no row selected, the location fields, their label and the update button start disabled,
    // while Label3 stays enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{form.X, form.Y, form.Z, form.LabelX, form.UpdateLine})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(form.Label3->isEnabled());
    EXPECT_EQ(form.X->text(), QStringLiteral("0"));

    // A picture to look at when asked for.
    if (const char* folder = std::getenv("TAVO_GRAB_DIR")) {
        // The screenshot is taken only when TAVO_GRAB_DIR is set; it shows one valid row, one path
        // that does not exist and one file cut short.
        AramisFile{}.Build().Save(Dir.File("EVENT01.s25"));
        form.AddFileRow(QString::fromStdString(Dir.File("EVENT01.s25")));
        form.AddFileRow(QStringLiteral("/nie/ma/takiego/pliku.s16"));
        const std::vector<std::uint8_t> header = AramisFile{}.Build().Data();
        // Only the first 21 bytes of a valid file are written, so the file ends before its
        // samples.
        Tavo::Testing::WriteBytes(Dir.File("EVENT02.s25"), std::vector<std::uint8_t>(header.begin(), header.begin() + 21));
        form.AddFileRow(QString::fromStdString(Dir.File("EVENT02.s25")));
        form.CheckFiles();
        form.grab().save(QString::fromUtf8(folder) + QStringLiteral("/aramis-form.png"));
    }
}

// One row of each status: valid, bad recording month, samples cut off, file missing.
TEST_F(AramisFormTest, AddsChecksLocatesAndConverts) {
    AramisFile good;
    good.Channels = 3;
    good.Interval = 2000;
    good.Build().Save(Dir.File("A.s16"));
    AramisFile badDate;
    badDate.Month = 13;
    badDate.Build().Save(Dir.File("B.s25"));
    const std::vector<std::uint8_t> header = AramisFile{}.Build().Data();
    // C.s25 is cut to 21 bytes; its status says 0 of the 120 sample bytes were found.
    Tavo::Testing::WriteBytes(Dir.File("C.s25"), std::vector<std::uint8_t>(header.begin(), header.begin() + 21));
    QStringList chosen = {QString::fromStdString(Dir.File("A.s16")), QString::fromStdString(Dir.File("B.s25")),
                          QString::fromStdString(Dir.File("C.s25")), QString::fromStdString(Dir.File("D.s25"))};
    DialogAnswers answers(&chosen);

    TAramisForm form;
    Show(form);
    QTest::mouseClick(form.AddNewFiles, Qt::LeftButton);
    EXPECT_EQ(DialogAnswers::Titles.back(), QStringLiteral("Wybierz plik lub pliki"));
    EXPECT_EQ(Column(form.FileList, TAramisForm::ColName),
              QStringList({"A.s16", "B.s25", "C.s25", "D.s25"}));
    EXPECT_EQ(Column(form.FileList, TAramisForm::ColStatus),
              QStringList({"Prawidłowy", "Nieprawidłowa data nagrania",
                           "Problem odczytu sygnału (plik kończy się przed końcem próbek: jest 0 z 120 bajtów)",
                           "Nieprawidłowa ścieżka"}));
    // A date is shown only for the valid row; every failed row shows "-".
    EXPECT_EQ(Column(form.FileList, TAramisForm::ColDate), QStringList({"2008-03-14 12:34:31", "-", "-", "-"}));
    // A status may be cut in its column: its hint holds it whole.
    for (int i = 0; i < form.FileList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = form.FileList->topLevelItem(i);
        // ShownText of the hint must equal the cell, so a status cut short in its column can still
        // be read whole.
        EXPECT_EQ(Tavo::Testing::ShownText(row->toolTip(TAramisForm::ColStatus)), row->text(TAramisForm::ColStatus));
    }
    EXPECT_TRUE(form.ConvertButton->isEnabled());

    // A file that appears later is checked again by the next (cancelled) dialog.
    chosen.clear();
    // D.s25 now exists; the empty answer below stands for a cancelled dialog, and the check after
    // it still runs over the rows already listed.
    AramisFile{}.Build().Save(Dir.File("D.s25"));
    QTest::mouseClick(form.AddNewFiles, Qt::LeftButton);
    EXPECT_EQ(form.FileList->topLevelItem(3)->text(TAramisForm::ColStatus), QStringLiteral("Prawidłowy"));

    // The location of the first file: a comma becomes the point, a word stays selected.
    QTreeWidget* list = form.FileList;
    // Clicking the centre of row 0's rectangle selects it, which enables the location fields.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    ASSERT_TRUE(form.X->isEnabled());
    TypeAndLeave(form.X, QStringLiteral("1,5"));
    EXPECT_EQ(form.X->text(), QStringLiteral("1.5"));
    // A value that is not a number gives no warning on leaving the field; the focus stays in it
    // and the text stays selected.
    TypeAndLeave(form.Y, QStringLiteral("abc"));
    EXPECT_EQ(form.Y->text(), QStringLiteral("abc"));
    EXPECT_TRUE(form.Y->hasFocus());
    EXPECT_EQ(form.Y->selectedText(), QStringLiteral("abc"));
    EXPECT_TRUE(Warnings().empty());
    // "Uaktualnij..." writes none of the three while one is no number.
    QTest::mouseClick(form.UpdateLine, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItem(0)->text(TAramisForm::ColX), QStringLiteral("0"));
    EXPECT_EQ(Warnings().size(), 1u);
    TypeAndLeave(form.Y, QStringLiteral("-2"));
    // An empty Z is written into the row as "0".
    form.Z->clear();
    QTest::mouseClick(form.UpdateLine, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItem(0)->text(TAramisForm::ColX), QStringLiteral("1.5"));
    EXPECT_EQ(list->topLevelItem(0)->text(TAramisForm::ColY), QStringLiteral("-2"));
    EXPECT_EQ(list->topLevelItem(0)->text(TAramisForm::ColZ), QStringLiteral("0"));
    // Selecting another row shows its own location.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(3)).center());
    EXPECT_EQ(form.X->text(), QStringLiteral("0"));

    // Earlier warnings are cleared so that only those from the conversion are counted.
    Reporter->ClearMessages();
    QTest::mouseClick(form.ConvertButton, Qt::LeftButton);
    // A conversion accepts the dialog and hides it. Each output file sits next to its input with
    // ".qsf" appended; rows with an error status give no file.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // Rows with an error status are passed over without a word.
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(std::filesystem::exists(Dir.File("A.s16.qsf")));
    EXPECT_TRUE(std::filesystem::exists(Dir.File("D.s25.qsf")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("B.s25.qsf")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("C.s25.qsf")));

    // The program's readers see the same samples in the recorder file and in the signal file.
    ScratchDir recorderSamples, signalSamples;
    // The recorder file and the converted file are read by different readers, each into its own
    // scratch folder, and compared channel by channel.
    const auto recorder =
        Tavo::ReaderTesting::Read("aramis2sig2", Dir.File("A.s16"), recorderSamples.Path().string());
    const auto signal = Tavo::ReaderTesting::Read("qsf2sig2", Dir.File("A.s16.qsf"), signalSamples.Path().string());
    ASSERT_TRUE(recorder.Container) << recorder.ErrorText;
    ASSERT_TRUE(signal.Container) << signal.ErrorText;
    ASSERT_EQ(signal.Container->GetChannelCount(), 3u);
    for (unsigned c = 0; c < 3; ++c)
        EXPECT_EQ(Tavo::ReaderTesting::Samples(*signal.Container, c),
                  Tavo::ReaderTesting::Samples(*recorder.Container, c)) << c;
    // The X and Y written into row 0 are carried into the converted signal file.
    EXPECT_EQ(signal.Container->GetX(), 1.5);
    EXPECT_EQ(signal.Container->GetY(), -2.0);
}

TEST_F(AramisFormTest, AStationFileThatFailsEmptiesTheListAndStopsTheConversion) {
    QStringList chosen;
    DialogAnswers answers(&chosen);
    AramisFile{}.Build().Save(Dir.File("A.s16"));
    TAramisForm form;
    Show(form);
    form.AddFileRow(QString::fromStdString(Dir.File("A.s16")));
    form.CheckFiles();
    ASSERT_TRUE(form.ConvertButton->isEnabled());

    const std::string bad = Dir.File("zla.net");
    // "1a" cannot be read as a number, so the station file fails on its first line.
    Tavo::Testing::WriteText(bad, "  1a 500\n");
    chosen = {QString::fromStdString(bad)};
    QTest::mouseClick(form.LoadNET, Qt::LeftButton);
    EXPECT_EQ(DialogAnswers::Titles.back(), QStringLiteral("Wybierz plik"));
    EXPECT_EQ(form.NetList->topLevelItemCount(), 0);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings().front(),
              "Problem z odczytem podstawowych danych o konfiguracji sieci sejsmometrycznej, linia 1 pliku " + bad + ".");
    // The remembered file is still the good one.
    EXPECT_EQ(Tavo::Settings().ReadString("Plugins\\qpl_aramis", "NetFile", ""), NetFile);
    // The button stays enabled, and refuses.
    QTest::mouseClick(form.ConvertButton, Qt::LeftButton);
    // With no station list loaded, the conversion only warns, closes the form and writes no file.
    EXPECT_EQ(Warnings().back(), "Nie wczytano pliku konfiguracji sieci sejsmometrycznej.");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(Dir.File("A.s16.qsf")));
}

// A folder or file name that looks like markup is shown as the name it is, in the list and its hint.
TEST_F(AramisFormTest, PathsThatLookLikeMarkupAreShownAsTheyAre) {
    // The folder and file names contain tags, so each cell and hint must show the raw text instead
    // of rendering it as markup.
    const std::filesystem::path folder = Dir.Path() / "<font color=red size=7>BIG";
    std::filesystem::create_directories(folder);
    const QString path = QString::fromStdString((folder / "<img src=\"wave.png\">.s25").string());
    AramisFile{}.Build().Save(path.toStdString());
    TAramisForm form;
    Show(form);
    form.AddFileRow(path);
    form.CheckFiles();
    const QTreeWidgetItem* row = form.FileList->topLevelItem(0);
    EXPECT_EQ(row->text(TAramisForm::ColName), QStringLiteral("<img src=\"wave.png\">.s25"));
    EXPECT_EQ(row->text(TAramisForm::ColPath), path);
    EXPECT_EQ(Tavo::Testing::ShownText(row->toolTip(TAramisForm::ColPath)), path);
    EXPECT_EQ(row->text(TAramisForm::ColStatus), QStringLiteral("Prawidłowy"));
}

// A remembered station file that no longer exists leaves the list empty and gives no warning.
TEST_F(AramisFormTest, ARemovedStationFileIsForgottenQuietly) {
    std::filesystem::remove(NetFile);
    TAramisForm form;
    Show(form);
    EXPECT_EQ(form.NetList->topLevelItemCount(), 0);
    EXPECT_TRUE(Warnings().empty());
}

} // namespace
