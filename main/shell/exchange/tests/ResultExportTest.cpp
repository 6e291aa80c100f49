// The export command on a result window over a solution file made by smt-run, and on text windows.
#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/IniFile.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/TextWindow.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/results/output/OpenSolutionFile.h"
#include "main/results/output/TfmOutput.h"
#include "main/shell/exchange/ExportCommand.h"
#include "main/shell/exchange/TfmExport.h"
#include "main/shell/exchange/tests/ExchangeTestSupport.h"

#include <QAction>
#include <QButtonGroup>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <sstream>

using namespace ExchangeTest;
using Kind = Tavo::HeadlessReporter::Kind;
using Tavo::Testing::ReadText;
using Tavo::Testing::WriteText;

namespace {

// Splits on '\n' only: "a\nb\n" gives {"a", "b"} with no empty last entry, and any '\r' stays at
// the end of its line.
std::vector<std::string> SplitLines(const std::string& AText) {
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A main window showing the result window of a solution file of the example event.
class ResultExport : public ::testing::Test {
protected:
    // The preference is set before Open starts the window, so it is in place for every test of
    // this fixture.
    void SetUp() override { Tavo::DefaultPreferences().SetChecked("UseCairo", true); }

    // Returns null at any failed step so callers can ASSERT_NE; Open(true) gives a solution whose
    // covariance export is enabled, Open(false) one where it is not.
    TfmOutput* Open(bool AL2) {
        if (!Window.Start()) return nullptr;
        if (!OpenSolutionFile(QString::fromStdString(ExampleEvent::Get().Solution(AL2)))) return nullptr;
        // The solution window is not assumed to be active at once; this waits up to 3 seconds.
        if (!QTest::qWaitFor([&] { return Window.Main.ActiveWindowKind() == wkSolution; }, 3000)) return nullptr;
        // dynamic_cast yields null if the active child is not a TfmOutput.
        return dynamic_cast<TfmOutput*>(Window.Main.ActiveChild());
    }

    // Runs the export command with the dialog set up by AChoose and then confirmed (or cancelled).
    void Export(std::function<void(TfmExport&)> AChoose, bool AConfirm = true) {
        // The flag catches a run where the export dialog never opened.
        bool shown = false;
        WhenShown<TfmExport>([&, AChoose](TfmExport& ADialog) {
            shown = true;
            AChoose(ADialog);
            // AChoose runs first, so its choices are set before Export or Cancel is clicked.
            QTest::mouseClick(AConfirm ? ADialog.ButtonExport : ADialog.ButtonCancel, Qt::LeftButton);
        });
        Window.Trigger("mExport");
        EXPECT_TRUE(shown);
    }

    MainWindowFixture Window;
    FileDialogs Dialogs;
};

// Parses plain-text P3: "P3", "n n", "255", then one line per row of 3n numbers. For n = 128 that
// is 131 lines of 384 numbers. Returns a null image on wrong counts so the caller can assert on
// it.
QImage ParseNetPBM(const std::string& AText, int ASize) {
    const std::vector<std::string> lines = SplitLines(AText);
    EXPECT_EQ(lines.size(), std::size_t(ASize) + 3);
    if (lines.size() != std::size_t(ASize) + 3) return {};
    EXPECT_EQ(lines[0], "P3");
    EXPECT_EQ(lines[1], std::to_string(ASize) + " " + std::to_string(ASize));
    EXPECT_EQ(lines[2], "255");
    QImage image(ASize, ASize, QImage::Format_RGB32);
    for (int y = 0; y < ASize; ++y) {
        const std::string& line = lines[std::size_t(y) + 3];
        // The writer is expected to end each row with a space.
        EXPECT_EQ(line.back(), ' ');
        std::istringstream in(line);
        std::vector<int> numbers;
        for (int n; in >> n;) numbers.push_back(n);
        EXPECT_EQ(numbers.size(), std::size_t(ASize) * 3) << "row " << y;
        if (numbers.size() != std::size_t(ASize) * 3) return {};
        // Pixel x takes its red, green and blue values from numbers 3x, 3x+1 and 3x+2.
        for (int x = 0; x < ASize; ++x) image.setPixel(x, y, qRgb(numbers[3 * x], numbers[3 * x + 1], numbers[3 * x + 2]));
    }
    return image;
}

} // namespace

// Ctrl+E on the result window: the solution as text without markup, as XML, and its covariance
// matrix, each in a save dialog of the export folder proposing the waveform's base name.
TEST_F(ResultExport, SolutionTextsAndXml) {
    TfmOutput* output = Open(true);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Window.Main.Action(QStringLiteral("mExport"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    // The same solution file is read here to obtain the expected report and covariance texts.
    Tavo::SMTThreadStruct job;
    job.ReadIni(Tavo::IniFile(ExampleEvent::Get().Solution(true)));
    // Both texts must be non-empty, otherwise the comparisons below would pass trivially.
    ASSERT_FALSE(job.Wynik.empty());
    ASSERT_FALSE(job.CovFile.empty());

    struct Case {
        const char* Name;
        std::function<QRadioButton*(TfmExport&)> Choice;
        const char* Title;
        const char* Suffix;
    };
    const Case cases[] = {
        {"solution.txt", [](TfmExport& d) { return d.ExportTextTable; }, "Export moment tensor solution", "txt"},
        {"solution.xml", [](TfmExport& d) { return d.ExportSolutionXML; }, "Export moment tensor solution", "xml"},
        {"covariance.txt", [](TfmExport& d) { return d.ExportCovarianceMatrix; }, "Export covariance matrix", "txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Answer(Window.File(c.Name));
        // Each run also checks that the covariance option is enabled for this solution.
        Export([&](TfmExport& ADialog) {
            EXPECT_TRUE(ADialog.ExportCovarianceMatrix->isEnabled());
            ClickButton(c.Choice(ADialog));
        });
        ASSERT_FALSE(Dialogs.Shown.empty());
        const ShownDialog& shown = Dialogs.Shown.back();
        EXPECT_EQ(shown.Title.toStdString(), c.Title);
        EXPECT_EQ(shown.Folder.toStdString(), Window.ExportFolder());
        // The proposed name is "example" plus the suffix, from the lower-cased base name of the
        // waveform.
        EXPECT_EQ(shown.FileName.toStdString(), std::string("example.") + c.Suffix);
        EXPECT_EQ(shown.Suffix.toStdString(), c.Suffix);
        EXPECT_TRUE(shown.Save);
    }
    // Only the filter list of the first dialog is compared.
    EXPECT_EQ(Dialogs.Shown[0].Filters, QStringList{QStringLiteral("Plain text file (*.txt)")});

    std::vector<std::string> report, covariance;
    Tavo::StripMarkup(job.Wynik, report);
    Tavo::StripMarkup(job.CovFile, covariance);
    const std::string text = ReadText(Window.File("solution.txt"));
    // Equality with the stripped lines catches CRLF too, since SplitLines would leave each '\r' in
    // place.
    EXPECT_EQ(SplitLines(text), report);
    EXPECT_EQ(text.find('@'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(SplitLines(ReadText(Window.File("covariance.txt"))), covariance);
    pugi::xml_document xml;
    // Only well-formedness and a non-empty first child are checked, not the XML content.
    EXPECT_TRUE(xml.load_file(Window.File("solution.xml").c_str()));
    EXPECT_FALSE(xml.first_child().empty());
    EXPECT_TRUE(MessagesOf(Window.Reporter.Get(), Kind::Error).empty());
}

// The pictures of one solution: a bitmap of n x n, the same pixels as plain-text NetPBM, and the
// cairo formats with their headers. The keyboard shortcut runs the command too.
TEST_F(ResultExport, PicturesInEveryFormat) {
    ASSERT_NE(Open(true), nullptr);
    struct Case {
        int Format;
        const char* Name;
        const char* Header;
    };
    const Case cases[] = {
        {TfmExport::pfBitmap, "ball.bmp", "BM"},   {TfmExport::pfNetPBM, "ball.ppm", "P3\n"},
        {TfmExport::pfPostScript, "ball.ps", "%!PS"}, {TfmExport::pfPDF, "ball.pdf", "%PDF"},
        {TfmExport::pfPNG, "ball.png", "\x89PNG"},  {TfmExport::pfSVG, "ball.svg", "<?xml"},
    };
    // suffixes is indexed by the format value, so the six pf constants must equal 0 to 5 in this
    // order.
    const char* const suffixes[] = {"bmp", "ppm", "ps", "pdf", "png", "svg"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Answer(Window.File(c.Name));
        Export([&](TfmExport& ADialog) {
            ClickButton(ADialog.rbFull);
            ClickButton(ADialog.FormatItems->button(c.Format));
            // Every picture is 128 pixels on each side.
            ADialog.Size->setValue(128);
        });
        EXPECT_EQ(Dialogs.Shown.back().Title, QStringLiteral("Export graphical representation of the moment tensor solution"));
        EXPECT_EQ(Dialogs.Shown.back().Suffix.toStdString(), suffixes[c.Format]);
        // rfind with position 0 is a prefix test on the file's first bytes.
        EXPECT_EQ(ReadText(Window.File(c.Name)).rfind(c.Header, 0), 0u);
    }
    const QImage bitmap(QString::fromStdString(Window.File("ball.bmp")));
    EXPECT_EQ(bitmap.size(), QSize(128, 128));
    const QImage pixmap = ParseNetPBM(ReadText(Window.File("ball.ppm")), 128);
    ASSERT_FALSE(pixmap.isNull());
    // The bitmap is converted to the format that ParseNetPBM builds, so the comparison is of
    // pixels.
    EXPECT_EQ(pixmap, bitmap.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QImage(QString::fromStdString(Window.File("ball.png"))).size(), QSize(128, 128));
    EXPECT_NE(ReadText(Window.File("ball.svg")).find("<svg"), std::string::npos);

    // The double-couple ball at 256 pixels, from the keyboard.
    Dialogs.Answer(Window.File("dc.bmp"));
    // The handler is registered before the key press, because the key opens the dialog.
    WhenShown<TfmExport>([](TfmExport& ADialog) {
        ClickButton(ADialog.rbDoubleCouple);
        ADialog.Size->setValue(256);
        QTest::mouseClick(ADialog.ButtonExport, Qt::LeftButton);
    });
    // The main window must be shown and active, or Ctrl+E would not reach its shortcut.
    ASSERT_TRUE(ShowActive(&Window.Main));
    QTest::keyClick(&Window.Main, Qt::Key_E, Qt::ControlModifier);
    // A size of 256 differs from the 128 used above, so this file cannot come from the earlier
    // runs.
    EXPECT_EQ(QImage(QString::fromStdString(Window.File("dc.bmp"))).size(), QSize(256, 256));
}

// An L1 job has no covariance export. Cancelling the options dialog or the save dialog writes
// nothing; a target that cannot be written (a folder, a read-only folder) gives an error and leaves
// the old file and no partial file.
TEST_F(ResultExport, CancelsAndFailuresWriteNothing) {
    ASSERT_NE(Open(false), nullptr);
    // The old file holds "old" so the test can see that failed writes never replaced it.
    const std::string target = Window.File("kept.bmp");
    WriteText(target, "old");

    bool covarianceEnabled = true;
    // Cancel in the options dialog opens no save dialog, so Shown stays empty.
    Export([&](TfmExport& ADialog) { covarianceEnabled = ADialog.ExportCovarianceMatrix->isEnabled(); }, false);
    EXPECT_FALSE(covarianceEnabled);
    EXPECT_TRUE(Dialogs.Shown.empty());

    // An empty answer cancels the save dialog after the options dialog was confirmed, which makes
    // one dialog.
    Dialogs.Answer("");
    Export([](TfmExport& ADialog) { ClickButton(ADialog.rbFull); });
    EXPECT_EQ(Dialogs.Shown.size(), 1u);

    // A folder, a path below a file, and a disk that fills up while the picture is written.
    const std::string belowFile = target + "/ball.bmp";
    // Each path must fail: the export folder is a directory, belowFile lies under a regular file,
    // and the target is written under the size limit.
    for (const std::string& path : {Window.ExportFolder(), belowFile, target}) {
        SCOPED_TRACE(path);
        Window.Reporter->ClearMessages();
        Dialogs.Answer(path);
        // Each export runs under a 100-byte limit on file size.
        Tavo::Testing::WithFileSizeLimit(100, [&] {
            Export([](TfmExport& ADialog) { ClickButton(ADialog.rbFull); });
        });
        // Each path gives exactly one error.
        EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Error).size(), 1u);
    }
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_TRUE(std::filesystem::is_directory(Window.ExportFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(Window.ExportFolder()));
    // Only kept.bmp may be a regular file in the test folder, so no partial or temporary file was
    // left beside it.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Window.Dir.Path()))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1u);
}

// Text windows: a table is written one line per row, every cell followed by a tab; a printable
// text as its lines; each in the save dialog of its mode.
TEST_F(ResultExport, TextWindowsWriteTheirContent) {
    // These tests need only the main window, without any solution.
    ASSERT_TRUE(Window.Start());
    struct Case {
        int Mode;
        const char* Title;
        const char* Name;
        const char* Suffix;
    };
    // TextMode proposes "default.ps" with the ps suffix even though the answer is a .txt path; the
    // answer decides where the file is written.
    const Case cases[] = {{TfmTextWindow::TableMode, "Export table", "table.txt", "txt"},
                          {TfmTextWindow::PrintableTextMode, "Export file", "default.txt", "txt"},
                          {TfmTextWindow::TextMode, "Export file", "default.ps", "ps"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        // The second line has non-ASCII letters, and the non-table modes must write them back
        // unchanged.
        TfmTextWindow* window = ShowTextWindow(c.Mode, {QStringLiteral("first line"), QStringLiteral("zażółć")},
                                               QStringLiteral("Text"), false);
        if (c.Mode == TfmTextWindow::TableMode) {
            const double values[] = {1.5, 2.5};
            // The two values fill columns A and B through "%1.2f", so 1.5 becomes "1.50".
            window->EnsureGridSize(1, 1);
            window->FillGridColumn(QStringLiteral("A"), 0, values, 2, 0, "%1.2f");
            window->FillGridColumn(QStringLiteral("B"), 1, values, 2, 0, "%1.2f");
        }
        // Export acts on the active window, so this waits until the text window is active.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window.Main.ActiveWindowKind() == wkText; }, 2000));
        const std::string path = Window.File(std::string("mode") + std::to_string(c.Mode) + ".txt");
        Dialogs.Answer(path);
        // No export handler is registered, so for a text window the command goes straight to the
        // save dialog.
        Window.Trigger("mExport");
        ASSERT_FALSE(Dialogs.Shown.empty());
        EXPECT_EQ(Dialogs.Shown.back().Title.toStdString(), c.Title);
        EXPECT_EQ(Dialogs.Shown.back().FileName.toStdString(), c.Name);
        EXPECT_EQ(Dialogs.Shown.back().Suffix.toStdString(), c.Suffix);
        const std::vector<std::string> lines = SplitLines(ReadText(path));
        if (c.Mode == TfmTextWindow::TableMode) {
            ASSERT_FALSE(lines.empty());
            // Every line ends with a tab, including any heading row.
            for (const std::string& line : lines) EXPECT_EQ(line.back(), '\t') << line;
            EXPECT_NE(ReadText(path).find("1.50\t"), std::string::npos);
        } else {
            EXPECT_EQ(lines, (std::vector<std::string>{"first line", "zażółć"}));
        }
        // Closing the subwindow and processing events lets the next case's window become the
        // active one.
        window->parentWidget()->close();
        QCoreApplication::processEvents();
    }
}

// The default name of the result exports: the waveform's base name in lower case.
TEST(ResultExportName, LowerCaseBaseName) {
    // Folders and the last extension are removed, backslashes also separate folders, a name
    // without extension is only lower-cased, and an empty path gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/events/EVENT.MBI", "event"}, {"C:\\Data\\Ev_01.mbi", "ev_01"}, {"/data/a.b.QSF", "a.b"},
        {"NOEXT", "noext"},                  {"", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(ResultExportName(path).toStdString(), name) << path;
}
