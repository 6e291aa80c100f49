// The spectral frame driven as a user drives it: selections fed, rows ticked, commands triggered,
// edits typed into, and the graph, the lists and their pictures checked.
#include "main/spectral/ui/tests/FrameTesting.h"

#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/ColorConversion.h"
#include "main/spectral/ui/OutputCellDelegate.h"

#include "graph/OrvAntialiasedLineSeries.h"
#include "graph/OrvGraph.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QStyleOptionViewItem>
#include <QTest>
#include <pugixml.hpp>

#include <cmath>

using namespace Tavo;
using namespace Tavo::FrameTesting;
using namespace Tavo::SpectralTesting;
using Orvanda::TOrvAntialiasedLineSeries;
using Orvanda::TOrvGraph;

namespace {

// A quarter-second Brune pulse of a chosen corner frequency.
std::unique_ptr<Selection> Pulse(std::int32_t ASerial, double ACornerFrequency, std::int32_t AChannel = 1) {
    // Builds the velocity trace of a Brune pulse, 256 samples at 256 Hz, and wraps it as a
    // primary-wave selection with the given serial and channel.
    BrunePulse pulse;
    pulse.SampleRate = 256;
    pulse.Samples = 256;
    pulse.CornerFrequency = ACornerFrequency;
    auto s = MakeSelection(pulse.VelocityTrace(), 256, wtPrimary, 5000, ASerial);
    s->Channel = AChannel;
    return s;
}

// The defaults (opacity 0, pen -1) are what StyleOf returns for a series that is absent or empty.
struct PointStyle {
    double Opacity = 0;
    int Pen = -1;
};

// The series packs its drawing style into its points. DispatchValue unpacks the first point's
// style into width, opacity, pen style and mode. The defaults are returned when the series is
// missing, is not an antialiased line series, or has no points.
PointStyle StyleOf(const TOrvGraph* AGraph, const std::string& ASeries) {
    auto* series = dynamic_cast<TOrvAntialiasedLineSeries*>(AGraph->FindSeries(ASeries));
    if (!series || series->GetN() == 0) return {};
    double width, opacity;
    Orvanda::TPenStyle style;
    Orvanda::TPenMode mode;
    TOrvAntialiasedLineSeries::DispatchValue(series->GetPoint(0), width, opacity, style, mode);
    return {opacity, int(style)};
}

// Returns null when the frame has no check box of that name.
QCheckBox* BoxOf(TFrameFFT& AFrame, const char* AName) { return AFrame.findChild<QCheckBox*>(QLatin1String(AName)); }

// Ticks or clears a row's check box with the mouse, as the user does.
void ClickCheckBox(QTreeWidget* AList, int ARow) {
    // Builds the style option the view would use for the row's first cell, with a check indicator,
    // so the style reports where the indicator is drawn. Clicking its centre toggles the box as a
    // user would. The row must be visible for visualRect to give a real place.
    QStyleOptionViewItem option;
    option.initFrom(AList);
    option.rect = AList->visualRect(AList->model()->index(ARow, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = AList->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, AList);
    QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, box.center());
}

// Fixture with no additions; the tests use FrameTest's helpers as they are.
class FrameCase : public FrameTest {};

} // namespace

TEST_F(FrameCase, GraphAndListsOfThreeSelections) {
    // MakeFrame shows the frame with the quick settings: a 256-point length and no tapers.
    MakeFrame();
    for (std::int32_t serial : {1, 2, 3}) Feed(SmallSelection(serial));
    ASSERT_EQ(Frame->Selections->topLevelItemCount(), 3);
    const QTreeWidgetItem* first = Frame->Selections->topLevelItem(0);
    // Expected texts of columns 0 to 5 of the first row.
    const std::vector<std::string> texts = {"event.qsf", "1", "1", "256 [1.000s ]", "P/Pend", "primary"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(first->text(c).toStdString(), texts[std::size_t(c)]) << c;
    EXPECT_EQ(Frame->Selections->topLevelItem(1)->text(5), QStringLiteral("secondary"));
    EXPECT_EQ(first->checkState(0), Qt::Checked);

    // Opacities in list order; waveforms of the current channel after their zero lines.
    EXPECT_NEAR(StyleOf(Frame->Graph, "1").Opacity, 0.25, 1 / 255.0);
    EXPECT_NEAR(StyleOf(Frame->Graph, "2").Opacity, 0.5, 1 / 255.0);
    EXPECT_NEAR(StyleOf(Frame->Graph, "3").Opacity, 1.0, 1 / 255.0);
    // Only the last selection's model curve is checked here, under the name "Model" plus its
    // serial.
    ASSERT_NE(Frame->Graph->FindSeries("Model3"), nullptr);
    EXPECT_EQ(Frame->Waveforms->SeriesCount(), 4);
    EXPECT_EQ(Frame->Waveforms->Series(0)->Name, "ZeroLine1");
    EXPECT_EQ(Frame->WaveformsIntegrated->Series(0)->Name, "ZeroLine2");

    // A locked selection of another channel: its spectrum (0.3, dashed), no waveforms. An unchecked
    // selection is not drawn.
    SelectRows(Frame->Selections, {0});
    // Locks serial 1 and then feeds serial 4 on channel 2.
    Frame->mLock->trigger();
    Feed(SmallSelection(4, 2));
    // The selection tab must be current, and its layout processed, before the row has a place that
    // can be clicked.
    Frame->PageControlTop->setCurrentWidget(Frame->tsSelectionList);
    QApplication::processEvents();
    // Unticks row 1, which is serial 2.
    ClickCheckBox(Frame->Selections, 1);
    EXPECT_EQ(Frame->Selections->topLevelItem(1)->checkState(0), Qt::Unchecked);
    Frame->Selections->clearSelection();
    // One worker cycle redraws the graph with the lock and the untick applied.
    Pass();
    const PointStyle locked = StyleOf(Frame->Graph, "1");
    // The locked spectrum is drawn at 0.3 opacity with a dashed pen.
    EXPECT_NEAR(locked.Opacity, 0.3, 1 / 255.0);
    EXPECT_EQ(locked.Pen, Orvanda::psDash);
    EXPECT_EQ(Frame->Graph->FindSeries("2"), nullptr);
    EXPECT_EQ(Frame->Graph->FindSeries("3"), nullptr);
    ASSERT_NE(Frame->Graph->FindSeries("4"), nullptr);
    // The waveform graph follows channel 2, the channel of the last analysed selection, so serial
    // 1 has no waveform.
    EXPECT_EQ(Frame->Waveforms->FindSeries("1"), nullptr);
    EXPECT_NE(Frame->Waveforms->FindSeries("4"), nullptr);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(FrameCase, FixedFrequencyScaleAndTheModelOfAZeroCornerFrequency) {
    MakeFrame();
    BrunePulse pulse;
    // A 3000 Hz corner pulse at 65536 Hz, with its onset half a sample in.
    pulse.SampleRate = 65536;
    pulse.Samples = 256;
    pulse.CornerFrequency = 3000;
    pulse.Onset = 0.5 / 65536;
    Feed(MakeSelection(pulse.VelocityTrace(), 65536, wtPrimary, 5000, 1));
    // Fixed X limits of 1000 and 25000 Hz. The bottom axis is logarithmic, so it runs from
    // log10(1000) = 3 to log10(25000) ≈ 4.398.
    Frame->edXMin->setText(QStringLiteral("1000"));
    Frame->edXMax->setText(QStringLiteral("25000"));
    BoxOf(*Frame, "cbFixedX")->click();
    Pass();
    EXPECT_DOUBLE_EQ(Frame->Graph->AxisBottom()->MinValue(), 3);
    EXPECT_NEAR(Frame->Graph->AxisBottom()->MaxValue(), 4.398, 0.0005);
    auto* spectrum = Frame->Graph->FindSeries("1");
    ASSERT_NE(spectrum, nullptr);
    // With MakeFrame's 256-point length, the bins are 65536/256 = 256 Hz apart. Bins 4 (1024 Hz)
    // through 97 (24832 Hz) fall inside the limits, which gives 94 points.
    EXPECT_EQ(spectrum->GetN(), 94);
    for (int i = 0; i < spectrum->GetN(); ++i) {
        EXPECT_GE(spectrum->GetPoint(i)->X, 1000);
        EXPECT_LE(spectrum->GetPoint(i)->X, 25000);
    }

    // An all-zero trace makes the analysis fail: serial 2 gets no model curve, and serial 1's
    // model curve stays.
    Feed(MakeSelection(std::vector<double>(256, 0.0), 256, wtPrimary, 5000, 2));
    EXPECT_EQ(Frame->Graph->FindSeries("Model2"), nullptr);
    EXPECT_NE(Frame->Graph->FindSeries("Model1"), nullptr);
    // The failed analysis is listed with its unset magnitude.
    EXPECT_EQ(Column(Frame->lvOutputParams, 7), (std::vector<std::string>{Column(Frame->lvOutputParams, 7)[0], "-100.00"}));
}

TEST_F(FrameCase, StatisticsNeedTwoRowsAndEqualRowsHaveNoRelativeError) {
    MakeFrame();
    Feed(SmallSelection(1));
    // A single row produces no statistics.
    EXPECT_EQ(Frame->lvOutputParams->topLevelItemCount(), 1);
    EXPECT_EQ(Frame->lvOutputStat->topLevelItemCount(), 0);
    Feed(SmallSelection(3));
    // Two rows produce the MEAN, STD and %ERR rows. Since both rows are equal, %ERR shows "-" in
    // columns 2 to 12.
    ASSERT_EQ(Frame->lvOutputStat->topLevelItemCount(), 3);
    EXPECT_EQ(Column(Frame->lvOutputStat, 1), (std::vector<std::string>{"MEAN", "STD", "%ERR"}));
    const QTreeWidgetItem* error = Frame->lvOutputStat->topLevelItem(2);
    for (int c = 2; c < 13; ++c) EXPECT_EQ(error->text(c), QStringLiteral("-")) << c;
    ASSERT_EQ(Frame->lvOutputParams->topLevelItemCount(), 2);
    // Column 0 holds the channel and column 1 the ID, here serial 3.
    EXPECT_EQ(Frame->lvOutputParams->topLevelItem(1)->text(0), QStringLiteral("1"));
    EXPECT_EQ(Frame->lvOutputParams->topLevelItem(1)->text(1), QStringLiteral("3"));
}

TEST_F(FrameCase, CommandStatesAndDeletingKeepsLockedRows) {
    MakeFrame();
    EXPECT_FALSE(Frame->mExportXML->isEnabled());
    for (std::int32_t serial : {1, 2, 3}) Feed(SmallSelection(serial));
    EXPECT_TRUE(Frame->mExportXML->isEnabled());
    // With no row selected, the row commands are off, while the TXT export and Delete solution
    // stay on.
    for (QAction* a : {Frame->mDeleteSelected, Frame->mLock, Frame->mUnlock, Frame->mSetCurrentChannel})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(Frame->mExportAsTXT->isEnabled());
    EXPECT_TRUE(Frame->mDeleteSolution->isEnabled());

    SelectRows(Frame->Selections, {1});
    for (QAction* a : {Frame->mDeleteSelected, Frame->mLock, Frame->mUnlock, Frame->mSetCurrentChannel})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    Frame->mLock->trigger();
    // A locked row carries an icon.
    EXPECT_FALSE(Frame->Selections->topLevelItem(1)->icon(0).isNull());
    SelectRows(Frame->Selections, {0, 1, 2});
    // All three rows are selected, yet only the locked row 1 (serial 2) survives the delete, and
    // it stays selected.
    Frame->mDeleteSelected->trigger();
    Pass();
    EXPECT_EQ(Column(Frame->Selections, 2), std::vector<std::string>{"2"});
    EXPECT_EQ(Column(Frame->lvOutputParams, 1), std::vector<std::string>{"2"});
    EXPECT_TRUE(Frame->Selections->topLevelItem(0)->isSelected());

    // Unlocked, it goes; the export of an empty list is disabled again.
    SelectRows(Frame->Selections, {0});
    // Unlocking removes the icon, so the next delete takes the row.
    Frame->mUnlock->trigger();
    EXPECT_TRUE(Frame->Selections->topLevelItem(0)->icon(0).isNull());
    Frame->mDeleteSelected->trigger();
    Pass();
    EXPECT_EQ(Frame->Selections->topLevelItemCount(), 0);
    EXPECT_EQ(Frame->lvOutputParams->topLevelItemCount(), 0);
    EXPECT_FALSE(Frame->mExportXML->isEnabled());
}

TEST_F(FrameCase, DeleteSolutionAndCurrentChannelAndColour) {
    MakeFrame();
    Feed(SmallSelection(1, 1));
    Feed(SmallSelection(2, 3));
    // The current channel is the last analysed one's; "Set as current channel" takes a row's.
    EXPECT_EQ(Frame->Worker()->CurrentChannel(), 3);
    SelectRows(Frame->Selections, {0});
    Frame->mSetCurrentChannel->trigger();
    // The colour dialog hook returns this colour. Blue (0, 0, 255) is stored as 0xFF0000, with
    // blue in the high byte.
    ColourAnswer = QColor(0, 0, 255);
    Frame->mChangeColour->trigger();
    Pass();
    EXPECT_EQ(Frame->Worker()->CurrentChannel(), 1);
    EXPECT_EQ(Frame->Worker()->Find(1)->StartMarker.Color, 0xFF0000u);
    // Only selections on channel 1 are drawn: serial 1 is shown, serial 2 (channel 3) is not.
    EXPECT_NE(Frame->Waveforms->FindSeries("1"), nullptr);
    EXPECT_EQ(Frame->Waveforms->FindSeries("2"), nullptr);

    Frame->PageControlTop->setCurrentWidget(Frame->TabResults);
    // Deleting the result of serial 2 also removes its row from the selection list.
    SelectRows(Frame->lvOutputParams, {1});
    Frame->mDeleteSolution->trigger();
    Pass();
    EXPECT_EQ(Column(Frame->Selections, 2), std::vector<std::string>{"1"});
    EXPECT_EQ(Column(Frame->lvOutputParams, 1), std::vector<std::string>{"1"});
}

TEST_F(FrameCase, SortingByACornerFrequencyTwiceReversesTheOrder) {
    MakeFrame();
    Feed(Pulse(1, 10));
    Feed(Pulse(2, 4));
    Feed(Pulse(3, 20));
    Frame->PageControlTop->setCurrentWidget(Frame->TabResults);
    QHeaderView* header = Frame->lvOutputParams->header();
    // Clicks 5 pixels inside the left edge of the section, halfway down the header.
    auto clickColumn = [&](int AColumn) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(AColumn) + 5, header->height() / 2));
    };
    // Guards that column 6 is Fo before sorting by it.
    ASSERT_EQ(header->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Fo"));
    clickColumn(6);
    // The first click sorts ascending by corner: 4 Hz (serial 2), 10 Hz (serial 1), 20 Hz (serial
    // 3). The second click reverses that order.
    EXPECT_EQ(Column(Frame->lvOutputParams, 1), (std::vector<std::string>{"2", "1", "3"}));
    clickColumn(6);
    EXPECT_EQ(Column(Frame->lvOutputParams, 1), (std::vector<std::string>{"3", "1", "2"}));
    // The order holds for the rows that come later.
    Feed(Pulse(4, 6));
    EXPECT_EQ(Column(Frame->lvOutputParams, 1), (std::vector<std::string>{"3", "1", "4", "2"}));
}

TEST_F(FrameCase, ExportsOfferTheFirstFileAndWriteThroughTheDialog) {
    MakeFrame();
    Testing::ScratchDir dir;
    // The first fed file, quarry.qsf, gives the suggested name quarry.xml, even though alpha.mbi
    // comes first in the written file.
    Feed(SmallSelection(1, 1, "quarry.qsf"));
    Feed(SmallSelection(2, 2, "alpha.mbi"));
    const std::string xml = dir.File("results.xml");
    DialogAnswer = {QString::fromStdString(xml)};
    Frame->mExportXML->trigger();
    ASSERT_EQ(DialogFileNames.size(), 1);
    EXPECT_EQ(DialogFileNames[0], QStringLiteral("quarry.xml"));
    EXPECT_EQ(DialogTitles[0], QStringLiteral("Save spectral analysis results"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(xml.c_str()));
    const pugi::xml_node selections = doc.child("tavo").child("data").child("selections");
    EXPECT_STREQ(selections.child("file").attribute("name").value(), "alpha.mbi");
    EXPECT_STREQ(selections.child("file").next_sibling("file").attribute("name").value(), "quarry.qsf");

    const std::string txt = dir.File("results.txt");
    DialogAnswer = {QString::fromStdString(txt)};
    Frame->mExportAsTXT->trigger();
    // The TXT export always suggests result.txt.
    EXPECT_EQ(DialogFileNames.last(), QStringLiteral("result.txt"));
    const std::string text = Testing::ReadText(txt);
    // Lines end with a carriage return, so the header is the text up to the first one.
    EXPECT_EQ(text.substr(0, text.find('\r')), "Channel;ID;J;K;Omega;Mo;Fo;Mw;Ro;Eo;Sd;As;Di");

    // A file that cannot be written is reported with its name; Cancel writes nothing.
    const std::string missing = dir.File("no/such/folder/out.xml");
    // A path inside folders that do not exist cannot be written.
    DialogAnswer = {QString::fromStdString(missing)};
    Frame->mExportXML->trigger();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Failed to export file: " + missing});
    // An empty answer acts as Cancel: nothing is written and no new warning is added.
    DialogAnswer.clear();
    Frame->mExportAsTXT->trigger();
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(FrameCase, AxisLimitEditsAreCheckedWhenLeft) {
    MakeFrame();
    Feed(SmallSelection(1));
    // Focus changes only take effect in an active window, so the test waits for activation.
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    BoxOf(*Frame, "cbFixedX")->click();
    QLineEdit* other = Frame->edXMax;
    // Focuses the edit, replaces its text by typing, and then moves focus to `other`. Leaving the
    // edit triggers its check, and processing events lets that check run.
    auto typeAndLeave = [&](QLineEdit* AEdit, const QString& AText) {
        AEdit->setFocus(Qt::TabFocusReason);
        AEdit->selectAll();
        QTest::keyClicks(AEdit, AText);
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    // With edXMax at its default of 1000, the minimum 5000 is refused.
    typeAndLeave(Frame->edXMin, QStringLiteral("5000"));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"The number you have entered is invalid."});
    // A refused edit takes the focus back and keeps its text selected so it can be typed over.
    EXPECT_TRUE(Frame->edXMin->hasFocus());
    EXPECT_EQ(Frame->edXMin->selectedText(), QStringLiteral("5000"));
    EXPECT_EQ(Frame->edXMin->text(), QStringLiteral("5000"));

    // 500 is accepted without a new warning; the next cycle sets the axis minimum to log10(500).
    typeAndLeave(Frame->edXMin, QStringLiteral("500"));
    EXPECT_EQ(Warnings().size(), 1u);
    Pass();
    EXPECT_NEAR(Frame->Graph->AxisBottom()->MinValue(), std::log10(500.0), 1e-12);

    // edYMax is now left by moving to edXMin. Each of the three texts is refused, which brings the
    // total to four warnings.
    other = Frame->edXMin;
    for (const char* bad : {"0", "-3", "abc"}) {
        typeAndLeave(Frame->edYMax, QString::fromLatin1(bad));
        EXPECT_TRUE(Frame->edYMax->hasFocus()) << bad;
    }
    EXPECT_EQ(Warnings().size(), 4u);
}

TEST_F(FrameCase, ReadOutScalesAndGraphLayout) {
    MakeFrame();
    Feed(SmallSelection(1));
    // Mouse values are in log10 units: 2 reads as 1.00e+02 and -7 as 1.00e-07.
    Frame->Graph->MouseXValue = 2;
    Frame->Graph->MouseYValue = -7;
    Frame->GraphMouseMove();
    EXPECT_EQ(Frame->ReadOut(), QStringLiteral("Frequency: 1.00e+02\nLevel: 1.00e-07"));
    EXPECT_EQ(Frame->toolTip(), Frame->ReadOut());

    // The mouse over the graph reads the value under it (in the layout of the picture shown).
    Frame->Graph->Picture();
    const int x = int(Frame->Graph->PlotLeft()) + Frame->Graph->TransferX(2.0);
    const int y = int(Frame->Graph->PlotTop()) + Frame->Graph->TransferY(Frame->Graph->AxisLeft()->MinValue() + 0.5);
    QTest::mouseMove(Frame->Graph, QPoint(x, y));
    const QString readOut = Frame->ReadOut();
    ASSERT_TRUE(readOut.startsWith(QStringLiteral("Frequency: ")));
    // "Frequency: " is 11 characters long, and the next 8 hold the number. The 0.02 decade
    // tolerance absorbs pixel rounding.
    const double frequency = readOut.mid(11, 8).toDouble();
    EXPECT_NEAR(std::log10(frequency), 2.0, 0.02) << readOut.toStdString();

    // Linear X scale: the limit controls are off and the read-out is the axis value itself.
    QAction* linear = Frame->mLinearXScale;
    // The action toggles the check box with it. While it is on, the limit edits and the Fixed
    // boxes are disabled, and the read-out shows the raw axis value, so 2 reads as 2.00e+00.
    // Triggering it again restores them.
    linear->trigger();
    EXPECT_TRUE(BoxOf(*Frame, "cbXLinearScale")->isChecked());
    EXPECT_TRUE(linear->isChecked());
    EXPECT_FALSE(Frame->Graph->AxisBottom()->LogScale());
    for (QWidget* w : std::initializer_list<QWidget*>{Frame->edXMin, Frame->edXMax, Frame->edYMin, Frame->edYMax,
                                                      BoxOf(*Frame, "cbFixedX"), BoxOf(*Frame, "cbFixedY")})
        EXPECT_FALSE(w->isEnabled());
    Frame->Graph->MouseXValue = 2;
    Frame->GraphMouseMove();
    EXPECT_TRUE(Frame->ReadOut().startsWith(QStringLiteral("Frequency: 2.00e+00")));
    linear->trigger();
    EXPECT_TRUE(Frame->edXMin->isEnabled());

    // Maximize graph (from the graph's menu) empties the tick format; Lock analysis keeps it so.
    Frame->mMaximizeGraph->trigger();
    EXPECT_TRUE(BoxOf(*Frame, "cbMaximizeGraph")->isChecked());
    EXPECT_EQ(Frame->Graph->AxisBottom()->FormatString(), "");
    EXPECT_EQ(Frame->Graph->AxisLeft()->FormatString(), "");
    Frame->mLockAnalysis->trigger();
    EXPECT_EQ(Frame->Graph->AxisLeft()->FormatString(), "");
    Frame->mMaximizeGraph->trigger();
    EXPECT_EQ(Frame->Graph->AxisLeft()->FormatString(), "#.0E+00");

    // The graph stays square in the middle of its panel.
    Frame->paGraph->resize(400, 300);
    EXPECT_EQ(Frame->Graph->geometry(), QRect(50, 0, 300, 300));
    Frame->paGraph->resize(300, 500);
    EXPECT_EQ(Frame->Graph->geometry(), QRect(0, 100, 300, 300));
}

TEST_F(FrameCase, LockedAnalysisDropsWhatArrives) {
    MakeFrame();
    Frame->mLockAnalysis->trigger();
    Pass();
    // While analysis is locked, an arriving selection is not queued, and a cycle adds no row.
    Frame->AddSelection(SmallSelection(1));
    EXPECT_EQ(Frame->Worker()->QueuedSelections(), 0u);
    Pass();
    EXPECT_EQ(Frame->Selections->topLevelItemCount(), 0);
}

TEST_F(FrameCase, CellBarsShowTheDistanceFromTheMean) {
    MakeFrame();
    Frame->PageControlTop->setCurrentWidget(Frame->TabResults);
    QApplication::processEvents();
    // A list built by hand, bypassing the analysis, so the means and spreads are known exactly.
    SpectralOutputList list;
    for (int i = 0; i < 3; ++i) {
        OutputRow row;
        row.Serial = i + 1;
        row.Texts = {"1", std::to_string(i + 1), "1.00E+0", "1.00E+0", "1.00E+0", "1.00E+0", "1.00",
                     i == 2 ? "90.00" : "10.00", "1.0", "1.00E+00", "1.00E+00", "1.00E+00", "1.00E+00"};
        list.Rows.push_back(row);
    }
    // Column "Mw" (7): mean 10, spread 1, so 90 lies far above; column "Fo" (6) has no spread.
    list.ColumnMean[5] = 10;
    list.ColumnSpread[5] = 1;
    list.ColumnMean[4] = 1;
    list.ColumnSpread[4] = 0;
    Frame->UpdateOutputList(list);
    QApplication::processEvents();
    QTreeWidget* view = Frame->lvOutputParams;
    const QImage picture = view->viewport()->grab().toImage();
    // SetUp reset the preferences, so this is the default plus colour.
    const QColor plus = ToQtColor(TColor(CurrentPreferences().Integer("VPlusColor")));
    // Counts exact matches only, so text and anti-aliased edges do not count.
    auto countColour = [&](const QRect& ARect, const QColor& AColour) {
        int n = 0;
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            for (int x = ARect.left(); x <= ARect.right(); ++x)
                if (picture.pixelColor(x, y) == AColour) ++n;
        return n;
    };
    const QRect far = view->visualRect(view->model()->index(2, 7));
    const int half = far.width() / 2;
    // Both halves are inset from the cell borders to leave out grid lines and focus frames.
    const QRect rightHalf(far.left() + half, far.top() + 2, half - 4, far.height() - 5);
    const QRect leftHalf(far.left() + 2, far.top() + 2, half - 6, far.height() - 5);
    // The bar fills the right half (the centred text covers a part of it).
    EXPECT_GT(countColour(rightHalf, plus), rightHalf.width() * rightHalf.height() / 3);
    // 90 lies above the mean, so no bar is drawn left of the centre.
    EXPECT_EQ(countColour(leftHalf, plus), 0);
    const QRect flat = view->visualRect(view->model()->index(2, 6));
    // A column with zero spread gets a bar in neither colour.
    EXPECT_EQ(countColour(flat, plus), 0);
    const QColor minus = ToQtColor(TColor(CurrentPreferences().Integer("VMinusColor")));
    EXPECT_EQ(countColour(flat, minus), 0);

    int from = 0, to = 0;
    // With the same other arguments, a third argument of 10 gives from == to == 140, an empty bar.
    // With 4, the bar runs from 100 to 140 and ends at the same point.
    OutputCellDelegate::BarExtent(100, 84, 10, 10, 1, from, to);
    EXPECT_EQ(from, 140);
    EXPECT_EQ(to, 140);
    OutputCellDelegate::BarExtent(100, 84, 4, 10, 1, from, to);
    EXPECT_EQ(from, 100);
    EXPECT_EQ(to, 140);
}

TEST_F(FrameCase, ClosingWithQueuedSelectionsFreesThem) {
    MakeFrame();
    Feed(SmallSelection(1));
    // Three selections are added without running a cycle, so they are still queued when the frame
    // is destroyed.
    for (std::int32_t serial : {2, 3, 4}) Frame->AddSelection(SmallSelection(serial));
    Frame->Selections->topLevelItem(0)->setSelected(true);
    Frame.reset();
    // The test passes by getting here: destroying the frame with queued selections and a selected
    // row must complete.
    SUCCEED();
}

TEST_F(FrameCase, PagesShowRealResults) {
    // Three P windows of Brune pulses (5, 8 and 12 Hz) on two channels, analysed with the defaults.
    Frame = std::make_unique<TFrameFFT>();
    Frame->resize(1052, 624);
    Frame->show();
    const double corners[] = {5, 8, 12};
    for (int i = 0; i < 3; ++i) {
        BrunePulse pulse;
        pulse.SampleRate = 1024;
        pulse.Samples = 2048;
        pulse.CornerFrequency = corners[i];
        // Moments 1e13, 2e13 and 3e13, with the middle pulse on channel 2.
        pulse.Moment = 1e13 * (i + 1);
        auto s = MakeSelection(pulse.VelocityTrace(), 1024, wtPrimary, 5000 + 1000 * i, i + 1);
        s->Channel = i == 1 ? 2 : 1;
        s->FileName = "quarry_2020.qsf";
        Feed(std::move(s));
    }
    SelectRows(Frame->Selections, {0});
    // Makes channel 1 current, the channel of row 0.
    Frame->mSetCurrentChannel->trigger();
    Frame->Selections->clearSelection();
    Pass();
    ASSERT_EQ(Frame->lvOutputParams->topLevelItemCount(), 3);

    // More than 500 pixels with gray below 128 shows that curves and axes were actually drawn.
    const QImage graph = Frame->Graph->grab().toImage();
    int dark = 0;
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x)
            if (qGray(graph.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 500);
    EXPECT_FALSE(Frame->Graph->BottomAxisLabels().empty());

    // Pictures for a person to look at, when asked for.
    if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR")) {
        const std::pair<QWidget*, const char*> pages[] = {
            {Frame->TabAnalysis, "spectral-analysis.png"},
            {Frame->TabResults, "spectral-results.png"},
            {Frame->tsSelectionList, "spectral-selections.png"}};
        for (const auto& [page, name] : pages) {
            Frame->PageControlTop->setCurrentWidget(page);
            QApplication::processEvents();
            Frame->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
        }
        // Each options page from index 1 onward is shown on the analysis tab, and the bottom panel
        // is saved.
        for (int i = 1; i < Frame->PageControl->count(); ++i) {
            Frame->PageControlTop->setCurrentWidget(Frame->TabAnalysis);
            Frame->PageControl->setCurrentIndex(i);
            QApplication::processEvents();
            Frame->paBottom->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/spectral-options-%1.png").arg(i));
        }
    }
}
