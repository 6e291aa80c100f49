// The printout: report markup, the page printed to PDF through the options dialog and the
// printer dialog, depth slots, cancelling, footnotes from DBS files and bad margins and paths.
#include "main/results/output/tests/OutputTestSupport.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/engine/tests/JobTestFixtures.h"
#include "main/results/output/TfmPrintForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPageSize>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <filesystem>

#include <gtest/gtest.h>

using namespace Tavo;
using namespace OutputTests;

namespace {

// Records what TextOutMarkup writes: text, place and font.
struct Written {
    QString Text;
    double X, Y;
    int Pixels;
    bool Bold;
};

class RecordingCanvas : public MarkupCanvas {
public:
    RecordingCanvas() { FFont.setPixelSize(20); }
    QFont Font() const override { return FFont; }
    void SetFont(const QFont& AFont) override { FFont = AFont; }
    double TextOut(double AX, double AY, const QString& AText) override {
        Texts.push_back({AText, AX, AY, FFont.pixelSize(), FFont.bold()});
        return 10.0 * AText.size();
    }
    std::vector<Written> Texts;

private:
    QFont FFont;
};

class PrintoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        FJob = EngineJob(1, false, {-100, 100, 200});
        FJob->DBSFile = {"Event: e1", "Region=Legnica"};
        FWindow = TfmOutput::ShowResultWindow(*FJob, "print");
        FPdf = FDir.File("page.pdf");
    }
    // Prints through the dialog: AChoose sets the dialog's controls, then "Print" (or "Cancel").
    void Print(std::function<void(TfmPrintForm&)> AChoose, bool APrintButton = true) {
        WhenShown<TfmPrintForm>([=](TfmPrintForm& AForm) {
            if (AChoose) AChoose(AForm);
            (APrintButton ? AForm.Button1 : AForm.Button2)->click();
        });
        FWindow->PrintPageEx();
    }
    std::string Warnings() {
        std::string all;
        for (const auto& m : FReporter->Messages())
            if (m.MessageKind == HeadlessReporter::Kind::Warning) all += m.Text + "\n";
        return all;
    }

    PreferencesScope FPreferences;
    ScopedHeadlessReporter FReporter;
    FakeMainWindow FMain;
    Testing::ScratchDir FDir;
    std::unique_ptr<SMTThreadStruct> FJob;
    TfmOutput* FWindow = nullptr;
    std::string FPdf;
};

// Non-white pixels in each of the three ball slots of a rendered page.
std::vector<int> InkPerBallSlot(const QImage& APage) {
    // 96 dpi, margin 0.5 in: the ball column starts at 48 + 57 and is 326 wide.
    const int left = 48, top = 48 + 57, width = (748 - 96) / 2, height = 1077 - 48 - top;
    std::vector<int> ink(3, 0);
    for (int slot = 0; slot < 3; ++slot)
        for (int y = top + slot * height / 3; y < top + (slot + 1) * height / 3; ++y)
            for (int x = left; x < left + width; ++x)
                if (APage.pixel(x, y) != qRgb(255, 255, 255)) ++ink[std::size_t(slot)];
    return ink;
}

} // namespace

TEST(TextOutMarkup, WritesCodesAsFontChanges) {
    struct Case {
        const char* Line;
        std::vector<Written> Expected;
    };
    const Case cases[] = {
        {"M@s11@o = @b1.00E+00@n [Nm]",
         {{"M", 5, 7, 20, false},
          {"11", 15, 7 + 7, 14, false},
          {" = ", 35, 7, 20, false},
          {"1.00E+00", 65, 7, 20, true},
          {" [Nm]", 145, 7, 20, false}}},
        {"M@s11@o without bold codes", {{"M@s11@o without bold codes", 5, 7, 20, false}}},
        {"only @bbold", {{"only @bbold", 5, 7, 20, false}}},
        {"@b@n@x", {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        TfmOutput::TextOutMarkup(canvas, 5, 7, c.Line);
        ASSERT_EQ(canvas.Texts.size(), c.Expected.size()) << c.Line;
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            const Written& got = canvas.Texts[i];
            const Written& want = c.Expected[i];
            EXPECT_EQ(got.Text, want.Text) << c.Line;
            EXPECT_DOUBLE_EQ(got.X, want.X) << c.Line << " " << i;
            EXPECT_DOUBLE_EQ(got.Y, want.Y) << c.Line << " " << i;
            EXPECT_EQ(got.Pixels, want.Pixels) << c.Line << " " << i;
            EXPECT_EQ(got.Bold, want.Bold) << c.Line << " " << i;
        }
    }
}

TEST_F(PrintoutTest, PrintsHeaderChosenBlocksAndFootnotes) {
    ASSERT_EQ(FJob->Wynik.size(), 75u);
    PdfPrintDialogs dialogs(FPdf);
    Print([](TfmPrintForm& AForm) {
        AForm.Description->setText("Tremor of the night");
        EXPECT_EQ(AForm.DescriptionText->toPlainText(), "Event: e1\nRegion=Legnica");
        AForm.DescriptionText->setPlainText("Checked by: Nowak");
    });
    EXPECT_EQ(dialogs.Asked, 1);
    EXPECT_EQ(Warnings(), "");
    const std::string text = PdfText(FPdf);
    // X, Z and Datacount come from the fixture's nominal job. The three block titles show that all
    // three solutions print by default.
    for (const char* expected : {"Event Date:", "Event Time:", "Location:", "X = 1000", "Z = 1000", "Norm: L2",
                                 "Datacount: 10", "Version: 3.9.3", "Information: Tremor of the night",
                                 "Full solution", "Trace-null solution", "Double couple solution", "Checked by: Nowak"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The pre-filled footnote was replaced in the dialog, so its old line must not reach the page.
    EXPECT_EQ(text.find("Region=Legnica"), std::string::npos);
    // The printed choices stay with the job copy and are saved with it.
    EXPECT_EQ(FWindow->JobCopy().Description, "Tremor of the night");
    // The footnote text is split back into lines when it is stored in the job copy.
    EXPECT_EQ(FWindow->JobCopy().DBSFile, std::vector<std::string>{"Checked by: Nowak"});
}

TEST_F(PrintoutTest, OnlyTheDoubleCoupleTakesTheTopSlotAndItsBlock) {
    // The dialogs object lives to the end of the test, so the printer dialog behind PrintPageEx
    // writes to FPdf.
    PdfPrintDialogs dialogs(FPdf);
    std::vector<int> ink;
    Print([&](TfmPrintForm& AForm) {
        AForm.DrawFullSolution->setChecked(false);
        AForm.DrawTraceNullSolution->setChecked(false);
        // The preview is taken inside the dialog after the boxes are unchecked, so it shows the
        // dialog's pending choices and not the window's.
        ink = InkPerBallSlot(AForm.PreviewPage());
    });
    ASSERT_EQ(ink.size(), 3u);
    // With the other two solutions off, the double couple moves up into slot 0, and slots 1 and 2
    // stay pure white.
    EXPECT_GT(ink[0], 1000);
    EXPECT_EQ(ink[1], 0);
    EXPECT_EQ(ink[2], 0);
    const std::string text = PdfText(FPdf);
    EXPECT_NE(text.find("Double couple solution"), std::string::npos) << text;
    EXPECT_EQ(text.find("Full solution"), std::string::npos);
    EXPECT_EQ(text.find("Trace-null solution"), std::string::npos);
    // Once printing is done, the window's flags take the dialog's choices.
    EXPECT_FALSE(FWindow->PrintFullSolution);
    EXPECT_TRUE(FWindow->PrintDoubleCoupleSolution);
}

TEST_F(PrintoutTest, ShortOrEmptyResultTextsPrintWhatTheyHave) {
    PdfPrintDialogs dialogs(FPdf);
    // An older file's short text: each block stops at the end of the list. Sized for the whole
    // (short) text the lines would be too large for the column; they are made to fit it.
    FWindow->JobCopy().Wynik = {"@bFull solution@n", "line two", "", "line four"};
    // A null chooser prints with the dialog's defaults, which means all three blocks.
    Print(nullptr);
    std::string text = PdfText(FPdf);
    EXPECT_NE(text.find("Full"), std::string::npos) << text;
    // Worked case: 4 lines / 3 = 1 line per block. The title line prints, but no "line ..." entry
    // fits in.
    EXPECT_EQ(text.find("line"), std::string::npos) << text; // n / 3 = 1 line per block
    EXPECT_EQ(Warnings(), "");

    // An empty result text is the other edge. The header and the balls must still print.
    FWindow->JobCopy().Wynik.clear();
    std::vector<int> ink;
    Print([&](TfmPrintForm& AForm) { ink = InkPerBallSlot(AForm.PreviewPage()); });
    text = PdfText(FPdf);
    EXPECT_NE(text.find("Event Date:"), std::string::npos);
    EXPECT_EQ(text.find("Event: e1"), std::string::npos);
    // The third ball slot still gets ink, so the balls are drawn without any result text.
    EXPECT_GT(ink[2], 1000);
}

TEST_F(PrintoutTest, DepthSlotIsSwitchedForPrintingOrNamedInTheHeader) {
    PdfPrintDialogs dialogs(FPdf);
    // Slot 3 is the third fixture offset, +200 m. Added to the nominal Z of 1000, this gives the Z
    // of 1200 in the description.
    FWindow->DepthTrack->setValue(3);
    const QString slotText = FWindow->Description->text();
    EXPECT_EQ(slotText, "dZ=+200m (Z=1200)");

    // Answering yes to the slot question prints the nominal figures: Datacount 10, as in the
    // nominal printout. Afterwards the window is back on slot 3.
    FReporter->SetAnswer(true);
    Print(nullptr);
    EXPECT_EQ(FWindow->DepthTrack->value(), 3);
    EXPECT_EQ(FWindow->GetNominalKey(), "N3");
    std::string text = PdfText(FPdf);
    EXPECT_NE(text.find("Datacount: 10"), std::string::npos) << text;
    ASSERT_FALSE(FReporter->Messages().empty());
    EXPECT_EQ(FReporter->Messages()[0].MessageKind, HeadlessReporter::Kind::Question);
    // The question quotes the slot's description in parentheses.
    EXPECT_NE(FReporter->Messages()[0].Text.find("(dZ=+200m (Z=1200))"), std::string::npos);

    // Answering no prints the slot itself: its own Datacount of 8, with its description as the
    // information line.
    FReporter->SetAnswer(false);
    QString shownDescription;
    // The dialog pre-fills its description field with the slot's text.
    Print([&](TfmPrintForm& AForm) { shownDescription = AForm.Description->text(); });
    EXPECT_EQ(shownDescription, slotText);
    text = PdfText(FPdf);
    EXPECT_NE(text.find("Datacount: 8"), std::string::npos) << text;
    EXPECT_NE(text.find("Information: dZ=+200m (Z=1200)"), std::string::npos) << text;
    EXPECT_EQ(FWindow->DepthTrack->value(), 3);
}

TEST_F(PrintoutTest, CancellingLeavesTheJobCopyUntouched) {
    const std::string before = FDir.File("before.qcf"), after = FDir.File("after.qcf");
    // The job copy is saved before both attempts, so a byte comparison afterwards catches any
    // field that a failed print changed.
    FWindow->JobCopy().SaveToFile(before);
    {
        PdfPrintDialogs dialogs(FPdf);
        Print([](TfmPrintForm& AForm) {
            AForm.Description->setText("not printed");
            AForm.DrawFullSolution->setChecked(false);
            AForm.DescriptionText->setPlainText("gone");
        }, false);
        EXPECT_EQ(dialogs.Asked, 0);
    }
    {
        // Here the print form is accepted, but the printer dialog is refused. It is asked once,
        // and it still writes nothing.
        PdfPrintDialogs refusing(FPdf, false);
        Print([](TfmPrintForm& AForm) { AForm.Description->setText("not printed either"); });
        EXPECT_EQ(refusing.Asked, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(FPdf));
    // Neither attempt carries the unchecked full-solution box over to the window.
    EXPECT_TRUE(FWindow->PrintFullSolution);
    FWindow->JobCopy().SaveToFile(after);
    EXPECT_EQ(Testing::ReadBytes(after), Testing::ReadBytes(before));
}

TEST_F(PrintoutTest, FootnotesFromADBSFile) {
    PdfPrintDialogs dialogs(FPdf);
    const std::string good = FDir.File("event.dbs"), wrong = FDir.File("wrong.dbs");
    // Two zero-filled files of different sizes. The test expects no rows from the smaller one and
    // at least one row from the larger one.
    Testing::WriteBytes(good, std::vector<std::uint8_t>(3446, 0));
    Testing::WriteBytes(wrong, std::vector<std::uint8_t>(3000, 0));
    int rows = -1, wrongRows = -1;
    std::vector<std::string> footnotes;
    Print([&](TfmPrintForm& AForm) {
        // The DBS list stays disabled until the DBS source is chosen. Choosing it disables the
        // free footnote text.
        EXPECT_FALSE(AForm.DBSList->isEnabled());
        AForm.SetUseDBSIndex(0);
        EXPECT_TRUE(AForm.DBSList->isEnabled());
        EXPECT_FALSE(AForm.DescriptionText->isEnabled());
        {
            // FileDialogScope answers the file dialog with the given path. This one is scoped so
            // that the next scope answers the second click.
            FileDialogScope dialog(wrong);
            AForm.LoadFile->click();
            wrongRows = AForm.DBSList->topLevelItemCount();
        }
        FileDialogScope dialog(good);
        AForm.LoadFile->click();
        rows = AForm.DBSList->topLevelItemCount();
        if (rows > 0) AForm.DBSList->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // Footnotes has one entry per list row (checked below), not only for the ticked row.
        footnotes = AForm.Choices().Footnotes;
    });
    EXPECT_EQ(wrongRows, 0);
    ASSERT_GT(rows, 0);
    ASSERT_EQ(footnotes.size(), std::size_t(rows));
    EXPECT_EQ(FWindow->JobCopy().DBSFile, footnotes);
    const std::string text = PdfText(FPdf);
    // Each footnote has the form "key = value". The key is the text before " = ", and it must
    // appear on the page.
    EXPECT_NE(text.find(footnotes.front().substr(0, footnotes.front().find(" = "))), std::string::npos) << text;
    // Ticking wrote every row's state under "DBSKeys".
    const std::string key = footnotes.front().substr(0, footnotes.front().find(" = "));
    EXPECT_TRUE(Settings().ReadBool("DBSKeys", key, false));
}

TEST_F(PrintoutTest, BadMarginsAndUnwritablePdfsAreReportedAndPrintNothing) {
    // A non-number, a negative margin and a margin of 100 must each stop PrintPageEx before the
    // printer dialog is asked.
    for (const char* margin : {"abc", "-1", "100"}) {
        FReporter->ClearMessages();
        DefaultPreferences().Set("DefaultMargin", margin);
        PdfPrintDialogs dialogs(FPdf);
        FWindow->PrintPageEx();
        EXPECT_EQ(dialogs.Asked, 0) << margin;
        // The warning names PrintPageEx; the text is matched as the reporter receives it.
        EXPECT_NE(Warnings().find("Wystąpił błąd wykonania funkcji {void TfmOutput::PrintPageEx(void)}"),
                  std::string::npos)
            << margin << Warnings();
        EXPECT_FALSE(std::filesystem::exists(FPdf)) << margin;
    }
    // "0,5" restores the default half-inch margin, written with a decimal comma.
    DefaultPreferences().Set("DefaultMargin", "0,5");
    FReporter->ClearMessages();
    // The output path lies under FPdf. FPdf is then written as a plain file, so the folder the PDF
    // needs cannot exist, and writing fails.
    PdfPrintDialogs dialogs(FDir.File("page.pdf/inside.pdf"));
    Testing::WriteText(FPdf, "a file where a folder would be");
    Print(nullptr);
    EXPECT_NE(Warnings().find("An unexpected error of class TException has occured."), std::string::npos)
        << Warnings();
    // The busy indicator must be hidden again after the failure.
    EXPECT_FALSE(FReporter->Busy().Visible);
}

TEST_F(PrintoutTest, PreviewFollowsTheDialogWithoutTouchingTheWindow) {
    // The form is built straight on the window, without PrintPageEx, so no printing follows.
    TfmPrintForm form(FWindow);
    form.show();
    const QImage all = form.PreviewPage();
    // By default all three balls are drawn, so the middle slot holds the trace-null ball.
    EXPECT_GT(InkPerBallSlot(all)[1], 1000);
    form.DrawTraceNullSolution->setChecked(false);
    const std::vector<int> ink = InkPerBallSlot(form.PreviewPage());
    EXPECT_GT(ink[1], 1000); // the double couple moved up into the second slot
    EXPECT_EQ(ink[2], 0);
    form.Description->setText("preview only");
    // Unchecking and renaming in the form leave the window's flags and job copy as they were.
    EXPECT_TRUE(FWindow->PrintTraceNullSolution);
    EXPECT_EQ(FWindow->JobCopy().Description, "");
    EXPECT_EQ(FWindow->JobCopy().DBSFile, FJob->DBSFile);
}

TEST_F(PrintoutTest, EveryWordStaysInsideThePageMargins) {
    // A jackknife job with long station names, a long description and a long footnote, printed
    // with each solution alone and with all three, on A4 and on Letter.
    auto job = EngineJob(1, true, {});
    // Station names are indexed from 1 to Count.
    for (int k = 1; k <= job->AddParams.Count; ++k)
        job->AddParams.Names[k] = "STATION-WITH-A-LONG-NAME-" + std::to_string(k);
    for (SMTInputLine& line : job->NominalInput.InputData) line.name = "STATION-WITH-A-LONG-NAME-" + line.name;
    job->DBSFile = {"Region = Legnickie Pole, Lower Silesian Copper District, mining panel G-23 west wing",
                    "Checked = yes"};
    FWindow = TfmOutput::ShowResultWindow(*job, "margins");
    struct Choice {
        const char* What;
        bool Full, TraceNull, DoubleCouple;
        int Blocks;
    };
    const Choice choices[] = {{"full", true, false, false, 1},
                              {"trace-null", false, true, false, 1},
                              {"double couple", false, false, true, 1},
                              {"all", true, true, true, 3}};
    const double margin = 0.5 * 72; // the default margin, in points
    for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        for (const Choice& c : choices) {
            const std::string what = QPageSize::name(paper).toStdString() + " " + c.What;
            std::filesystem::remove(FPdf);
            // The paper size passed here sets the page size of the PDF, which is checked to within
            // a point below.
            PdfPrintDialogs dialogs(FPdf, paper);
            Print([&](TfmPrintForm& AForm) {
                AForm.Description->setText("Tremor of the night shift in the western wing, checked twice by the "
                                           "duty seismologist on call");
                AForm.DrawFullSolution->setChecked(c.Full);
                AForm.DrawTraceNullSolution->setChecked(c.TraceNull);
                AForm.DrawDoubleCoupleSolution->setChecked(c.DoubleCouple);
            });
            ASSERT_EQ(Warnings(), "") << what;
            const PdfPage page = PdfWords(FPdf);
            const QSizeF points = QPageSize(paper).size(QPageSize::Point);
            EXPECT_NEAR(page.Width, points.width(), 1) << what;
            EXPECT_NEAR(page.Height, points.height(), 1) << what;
            ASSERT_GT(page.Words.size(), 20u) << what;
            int units = 0, footnotes = 0;
            for (const PdfWord& word : page.Words) {
                // A half-point tolerance on each side allows for rounding in the word boxes read
                // from the PDF.
                EXPECT_GE(word.Left, margin - 0.5) << what << " " << word.Text.toStdString();
                EXPECT_LE(word.Right, page.Width - margin + 0.5) << what << " " << word.Text.toStdString();
                EXPECT_GE(word.Top, margin - 0.5) << what << " " << word.Text.toStdString();
                EXPECT_LE(word.Bottom, page.Height - margin + 0.5) << what << " " << word.Text.toStdString();
                if (word.Text == "[Nm]") ++units;
                // The description contains "wing," with a comma, so only the footnote's closing
                // "west wing" counts. Exactly one count means the long footnote printed once, in
                // full.
                if (word.Text == "wing") ++footnotes;
            }
            // Every tensor line is whole: three elements with their unit on each of three lines.
            EXPECT_EQ(units, 9 * c.Blocks) << what;
            EXPECT_EQ(footnotes, 1) << what;
        }
    }
}
