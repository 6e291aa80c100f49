// The two panes of the seismogram window: which samples, markers and labels they hold, the header
// and status texts, and what is painted.
#include "main/seismogram/window/tests/SeismogramWindowTesting.h"

#include "graph/OrvColor.h"
#include "graph/OrvLineSeries.h"
#include "graph/OrvMarkerSeries.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/preferences/Preferences.h"

#include "main/core/ui/ElidingLabel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Tavo;
using namespace Tavo::DocumentTesting;
using namespace Tavo::WindowTesting;

namespace {

// A 10 s channel at 100 Hz.
TestChannel TenSeconds(const std::string& AName = "STA", double AX = 0) {
    // AX becomes the channel's X coordinate, from which the header and S-onset tests get a station
    // distance.
    TestChannel testChannel;
    testChannel.Name = AName;
    testChannel.X = AX;
    // A cosine: its integral is a sine, so both traces cross the zero line.
    testChannel.Samples = Sine(1000, 50, 1000);
    // Rotates left by 50 - 50/4 = 38 samples (integer division). The trace starts at what was
    // sample 38, and the first 38 samples move to the end, so the count stays 1000.
    std::rotate(testChannel.Samples.begin(), testChannel.Samples.begin() + 50 - 50 / 4, testChannel.Samples.end());
    return testChannel;
}

// Pixels of a picture region in a colour, or near it (antialiased edges blend into the background).
int CountPixels(const QImage& AImage, const QRect& ARegion, TColor AColor) {
    // Colours match when red, green and blue each differ by less than 40, so blended edge pixels
    // close to the colour still count.
    const QColor wanted = Orvanda::ToQColor(AColor);
    int count = 0;
    // Clipping to the image lets callers pass plot rectangles that reach past the grabbed picture.
    const QRect region = ARegion.intersected(AImage.rect());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor pixel = AImage.pixelColor(x, y);
            if (std::abs(pixel.red() - wanted.red()) < 40 && std::abs(pixel.green() - wanted.green()) < 40 &&
                std::abs(pixel.blue() - wanted.blue()) < 40)
                ++count;
        }
    return count;
}

// Event filter that counts Paint events on the widget it is installed on; returning false lets
// every paint go through.
class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

class PanesTest : public SeismogramWindowTest {};

} // namespace

TEST_F(PanesTest, TheTraceSeriesHoldExactlyTheVisibleSamplesAndSlideBackAtTheEnd) {
    auto window = MakeWindow({TenSeconds()});
    ASSERT_TRUE(window->EditProperties(false));
    // References into the document's traces, taken once and reused after each redraw to check the
    // series against.
    const std::vector<double>& time = window->Document.TraceOf(tkTimeAxis);
    const std::vector<double>& processed = window->Document.TraceOf(tkProcessed);
    const std::vector<double>& integrated = window->Document.TraceOf(tkIntegrated);

    // First and Count are the expected first sample and number of points at 100 Hz; the Shown
    // fields are the window the redraw leaves. Start 2.0 s × 100 gives sample 200, and 1.0 s gives
    // 100 samples. A start of 9.5 would run past 10 s, so the window moves back to 9.0, which is
    // sample 900.
    struct Case {
        double Start, Length;
        int First, Count;
        double ShownStart, ShownLength;
    } cases[] = {
        {2.0, 1.0, 200, 100, 2.0, 1.0},   // inside the channel
        {9.5, 1.0, 900, 100, 9.0, 1.0},   // past the end: slides back, keeps its length
        {3.0, 20.0, 0, 1000, 0.0, 10.0},  // longer than the channel: the whole channel
        {0.004, 0.5, 0, 50, 0.004, 0.5},  // a start within half a sample rounds to sample 0
    };
    for (const Case& c : cases) {
        window->WindowStart = c.Start;
        window->WindowLength = c.Length;
        // The redraw fills the series and also corrects WindowStart and WindowLength, which are
        // checked after the panes.
        window->RedrawSeismograms();
        for (int pane = 0; pane < 2; ++pane) {
            auto* series = SeriesOf(*window, pane, "Seismogram");
            ASSERT_NE(series, nullptr) << c.Start;
            ASSERT_EQ(series->GetN(), c.Count) << c.Start;
            const std::vector<double>& values = pane == 0 ? processed : integrated;
            // Only the first and last points are compared, which pins both ends of the visible
            // range. Pane 0 shows the processed trace and pane 1 the integrated one, over the same
            // time axis.
            for (int i : {0, c.Count - 1}) {
                ASSERT_NE(series->GetPoint(i), nullptr);
                EXPECT_EQ(series->GetPoint(i)->X, time[c.First + i]);
                EXPECT_EQ(series->GetPoint(i)->Y, values[c.First + i]);
            }
        }
        // For the 0.004 s case the shown start stays 0.004, although drawing begins at sample 0
        // because 0.4 of a sample rounds down.
        EXPECT_DOUBLE_EQ(window->WindowStart, c.ShownStart);
        EXPECT_DOUBLE_EQ(window->WindowLength, c.ShownLength);
    }
    EXPECT_NE(processed[25], 0.0) << "the channel was loaded with its gain";
}

TEST_F(PanesTest, AWholeChannelRedrawRefillsTheTraceSeriesAndPaintsAsTheFastLineOfItsSamples) {
    // 40,000 samples: many more than the panes have pixel columns, so each column is a stroke.
    TestChannel testChannel = TenSeconds();
    // 40 000 samples at 1000 Hz make 40 s, so a window from 0 to 40 s covers the whole channel.
    testChannel.Rate = 1000;
    testChannel.Samples = Sine(40000, 731, 1000);
    auto window = MakeWindow({testChannel, TenSeconds("STB")}, "[00]\r\nPo=1.5\r\n");
    ASSERT_TRUE(window->EditProperties(false));
    auto traceSeries = [&](int APane) { return dynamic_cast<Orvanda::TOrvTraceLineSeries*>(SeriesOf(*window, APane, "Seismogram")); };
    window->WindowStart = 0;
    window->WindowLength = 40;
    window->RedrawSeismograms();
    Orvanda::TOrvTraceLineSeries* first[2] = {traceSeries(0), traceSeries(1)};
    ASSERT_NE(first[0], nullptr);
    ASSERT_NE(first[1], nullptr);
    // The raw X arrays of both panes' series; equal pointers show that the time axis is stored
    // once.
    const double* storage[2] = {first[0]->XData(), first[1]->XData()};
    EXPECT_EQ(storage[1], storage[0]) << "the panes share one array of times";

    // Zoom in and out again: the same series, in the same storage, hold the whole channel again.
    window->WindowStart = 2;
    window->WindowLength = 1;
    window->RedrawSeismograms();
    window->WindowStart = 0;
    window->WindowLength = 40;
    window->RedrawSeismograms();
    const std::vector<double>& time = window->Document.TraceOf(tkTimeAxis);
    const std::vector<double>* values[2] = {&window->Document.TraceOf(tkProcessed),
                                            &window->Document.TraceOf(tkIntegrated)};
    for (int pane = 0; pane < 2; ++pane) {
        EXPECT_EQ(traceSeries(pane), first[pane]);
        ASSERT_NE(traceSeries(pane), nullptr);
        EXPECT_EQ(traceSeries(pane)->XData(), storage[pane]);
        ASSERT_EQ(traceSeries(pane)->GetN(), 40000);
        // Checked before the trace series is replaced below, since the comparison that follows
        // removes it.
        EXPECT_EQ(window->Panes[pane]->Series(window->Panes[pane]->SeriesCount() - 1), first[pane])
            << "the trace is drawn last, over the markers";

        // The picture is the one a fast line of the same samples, added last, gives.
        const QImage painted = window->Panes[pane]->Picture();
        const Orvanda::TColor color = first[pane]->LineColor;
        window->Panes[pane]->RemoveSeries("Seismogram");
        auto* fast = new Orvanda::TOrvFastLineSeries("Seismogram", 40000, color);
        for (std::size_t i = 0; i < 40000; ++i) fast->AddPoint("", color, time[i], (*values[pane])[i], 0);
        window->Panes[pane]->AddSeries(fast);
        EXPECT_TRUE(window->Panes[pane]->Picture() == painted) << pane;
    }
}

TEST_F(PanesTest, MarkersGoToTheirSeriesByDefinitionWithBlockEndsLabelledLeft) {
    // An inactive definition is added before the window exists, so its Off marker goes to the
    // InactiveMarkers series.
    MarkerDescription off = PickDefinition("Off", mtSingle, "", 31);
    off.Active = false;
    Markers.Get().Add(off);
    // Po and Pe have definitions, Off has the inactive one, Xx has none, and Sb has a negative
    // time.
    auto window = MakeWindow({TenSeconds()}, "[00]\r\nPo=1.5\r\nPe=2.5\r\nOff=3\r\nXx=4\r\nSb=-1\r\n");
    ASSERT_TRUE(window->EditProperties(false));
    window->DrawMarkers();
    for (int pane = 0; pane < 2; ++pane) {
        // Pe's label is expected with a leading @, and Sb appears in no series.
        EXPECT_EQ(LabelsOf(*window, pane, "Markers"), (std::vector<std::string>{"Po", "@Pe"}));
        EXPECT_EQ(XsOf(*window, pane, "Markers"), (std::vector<double>{1.5, 2.5}));
        EXPECT_EQ(LabelsOf(*window, pane, "InactiveMarkers"), (std::vector<std::string>{"Off"}));
        EXPECT_EQ(LabelsOf(*window, pane, "NullMarkers"), (std::vector<std::string>{"Xx"}))
            << "a name without a definition is drawn dotted; an unset time not at all";
    }
    // Null markers are drawn with a dotted pen in the MarkerColor preference; inactive ones are
    // dashed.
    auto* nulls = static_cast<Orvanda::TOrvMarkerSeries*>(SeriesOf(*window, 0, "NullMarkers"));
    EXPECT_EQ(nulls->PenStyle, Orvanda::psDot);
    EXPECT_EQ(nulls->Points[0].Color, TColor(DefaultPreferences().Number("MarkerColor")));
    EXPECT_EQ(static_cast<Orvanda::TOrvMarkerSeries*>(SeriesOf(*window, 1, "InactiveMarkers"))->PenStyle, Orvanda::psDash);
}

TEST_F(PanesTest, TheSOnsetEstimateStandsWhereDistanceAndVelocitiesPutIt) {
    // Expected holds the S-onset time, or nothing when the velocity, the distance or the network
    // entry is missing.
    struct Case {
        const char* Velocity;
        double StationX;
        bool InNetwork;
        std::vector<double> Expected;
    } cases[] = {
        {"7000", 7000, true, {2.73}},
        {"", 7000, true, {}},    // an empty velocity reads 0: no estimate rather than infinity
        {"7000", 0, true, {}},   // no distance
        {"7000", 7000, false, {}}, // the network lacks the channel
    };
    for (const Case& c : cases) {
        // Preferences are set before each window is made; the estimate uses PWaveVelocity and
        // PSRatio.
        DefaultPreferences().Set("PWaveVelocity", c.Velocity);
        DefaultPreferences().Set("PSRatio", 1.73);
        auto window = MakeWindow({TenSeconds("FAR", c.StationX)}, "[00]\r\nPo=2\r\n");
        ASSERT_TRUE(window->EditProperties(false));
        // Emptying the network after the properties are applied leaves the channel without an
        // entry.
        if (!c.InNetwork) window->Document.GetNetwork().Clear();
        window->DrawMarkers();
        // 2.73 equals Po plus the S-minus-P delay: 2 + (7000 / 7000) × (1.73 − 1). The time is
        // read from pane 1 and the label and colour from pane 0, so both panes are covered.
        const std::vector<double> xs = XsOf(*window, 1, "NullMarkers");
        ASSERT_EQ(xs.size(), c.Expected.size()) << c.Velocity << " " << c.StationX;
        if (!xs.empty()) {
            EXPECT_NEAR(xs[0], 2.73, 1e-12);
            EXPECT_EQ(LabelsOf(*window, 0, "NullMarkers"), (std::vector<std::string>{"@So*"}));
            EXPECT_EQ(SeriesOf(*window, 0, "NullMarkers")->Points[0].Color, Orvanda::clGreen);
        }
    }
}

TEST_F(PanesTest, SelectionLimitsAreLabelledAndAZeroStartHasNoLabel) {
    auto window = MakeWindow({TenSeconds()});
    ASSERT_TRUE(window->EditProperties(false));
    // Selection limits at 1.25 s and 2.5 s give a Start label and an End label, both in ZoomColor.
    window->SelectionStart = 1.25;
    window->SelectionEnd = 2.5;
    window->DrawSelectionMarkers();
    EXPECT_EQ(LabelsOf(*window, 0, "ZoomMarkers"), (std::vector<std::string>{"@Start>", "<End"}));
    EXPECT_EQ(XsOf(*window, 1, "ZoomMarkers"), (std::vector<double>{1.25, 2.5}));
    EXPECT_EQ(SeriesOf(*window, 1, "ZoomMarkers")->Points[0].Color, TColor(DefaultPreferences().Number("ZoomColor")));
    // A zero start drops its marker and label, leaving only End. With both limits at zero, no
    // ZoomMarkers series remains.
    window->SelectionStart = 0;
    window->DrawSelectionMarkers();
    EXPECT_EQ(LabelsOf(*window, 1, "ZoomMarkers"), (std::vector<std::string>{"<End"}));
    window->SelectionEnd = 0;
    window->DrawSelectionMarkers();
    EXPECT_EQ(SeriesOf(*window, 0, "ZoomMarkers"), nullptr);
}

TEST_F(PanesTest, StatusPanelsTakeTheirSharesOfTheWidthAndShowWindowGainAndModified) {
    auto window = MakeWindow({TenSeconds()});
    window->show();
    // At a status bar width of 1000 px, the five panels take 30, 20, 20, 10 and 20 percent. They
    // sit side by side from x = 0 with no gap.
    window->Status->resize(1000, window->Status->height());
    QApplication::processEvents();
    int x = 0;
    const int widths[5] = {300, 200, 200, 100, 200};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(window->StatusPanels[i]->width(), widths[i]) << i;
        EXPECT_EQ(window->StatusPanels[i]->x(), x) << i;
        x += widths[i];
    }
    window->WindowStart = 2;
    window->WindowLength = 1;
    // A pane scale of 0.5 shows as 200% for pane 2, while pane 1 at its default shows 100%.
    window->PaneScale[1] = 0.5;
    window->SetModified(true);
    // Text 1 gives the start, end and width of the window: 2, 3 and 1 s, each formatted with the
    // window length 1.
    EXPECT_EQ(window->StatusText(1).toStdString(), "Start: " + FormatSecondsScaled(2, 1) + " End: " +
                                                       FormatSecondsScaled(3, 1) + " Width: " + FormatSecondsScaled(1, 1));
    EXPECT_EQ(window->StatusText(2), "M: [1]: 100% [2]: 200%");
    // Text 3 reads MOD only while the window is modified.
    EXPECT_EQ(window->StatusText(3), "MOD");
    window->SetModified(false);
    EXPECT_EQ(window->StatusText(3), "");
}

// On a laptop screen the window opens about 1090 pixels wide, and a user may make it narrow: the
// status panels keep their shares and the header its two columns, and every text they cannot show
// whole ends in an ellipsis with the whole text in its tooltip.
TEST_F(PanesTest, TextsTooLongForTheirRoomAreCutWithTheWholeTextInTheTooltip) {
    auto window = MakeWindow({TenSeconds("ALPHA", 3000), TenSeconds("BETA")},
                             "[Info]\r\nX=0\r\nY=0\r\nZ=-500\r\n");
    ASSERT_TRUE(window->EditProperties(false));
    window->show();
    // Both widths are checked on one window. processEvents lets the layout settle before
    // UpdateChannelInfo sets the texts.
    for (int width : {1090, 400}) {
        SCOPED_TRACE(width);
        window->resize(width, 500);
        QApplication::processEvents();
        window->UpdateChannelInfo();
        ASSERT_EQ(window->width(), width);
        for (ElidingLabel* label : {window->StatusPanels[0], window->StatusPanels[1], window->StatusPanels[2],
                                    window->ChannelNumber, window->ActiveStatus, window->ProcessingStatus,
                                    window->VModel}) {
            SCOPED_TRACE(label->objectName().toStdString());
            // Each label must end inside its parent. Where its shown text differs from its text,
            // the shown text must end in an ellipsis and the tooltip must start with the whole
            // text.
            EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
            if (label->ShownText() == label->text()) continue;
            EXPECT_TRUE(label->ShownText().endsWith(QStringLiteral("…")));
            EXPECT_TRUE(label->ShownToolTip().startsWith(label->text()));
        }
        // The channel line is too long for its panel at both widths, the time window at the narrow one.
        EXPECT_EQ(window->StatusPanels[0]->ShownToolTip(), window->StatusText(0));
        if (width < 1000) EXPECT_EQ(window->StatusPanels[1]->ShownToolTip(), window->StatusText(1));
        EXPECT_LE(window->ChannelNumber->geometry().right(), window->ActiveStatus->geometry().left());
        EXPECT_EQ(window->VModel->ShownText(), window->VModel->text());
        // Only when TAVO_SHOT_DIR is set is a picture of the window saved there, one per width.
        if (const char* out = std::getenv("TAVO_SHOT_DIR"))
            window->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/seismogram-%1.png").arg(width));
    }
}

TEST_F(PanesTest, BottomAxisLabelsAreSecondsSampleNumbersOrTheDateAxisOwn) {
    auto window = MakeWindow({TenSeconds()});
    ASSERT_TRUE(window->EditProperties(false));
    // The window length 2 is also the second argument to FormatSecondsScaled in the expected
    // seconds label.
    window->WindowLength = 2;
    struct Case {
        bool DateAxis, SamplesAxis;
        std::string Expected;
    } cases[] = {
        {false, false, FormatSecondsScaled(1.5, 2)},
        {false, true, "150"},
        {true, true, "150"},
        {true, false, "kept"},
    };
    for (const Case& c : cases) {
        DefaultPreferences().SetChecked("DateAxis", c.DateAxis);
        DefaultPreferences().SetChecked("SamplesAxis", c.SamplesAxis);
        // The label is changed in place; starting from "kept" shows that the date-axis-only case
        // leaves it untouched. The sample number is 1.5 s × 100 Hz = 150, whether or not the date
        // axis is on.
        std::string label = "kept";
        window->Graph1AxisBottomLabel(window->Graph1, 1.5, label);
        EXPECT_EQ(label, c.Expected) << c.DateAxis << c.SamplesAxis;
    }
}

TEST_F(PanesTest, HeaderTextsTellProcessingVelocityModelAndChannelUse) {
    auto window = MakeWindow({TenSeconds("ALPHA", 3000), TenSeconds("BETA")},
                             "[Info]\r\nX=0\r\nY=0\r\nZ=-500\r\n");
    ASSERT_TRUE(window->EditProperties(false));
    window->UpdateChannelInfo();
    // The distance runs from the channel at X = 3000 to the event at Z = −500: sqrt(3000² + 500²)
    // ≈ 3041.4 m, with the station 500 m above the event.
    EXPECT_EQ(window->StatusText(0).toStdString(),
              "Channel: 001 (ALPHA:Z) Distance:  " + FormatMeters(std::sqrt(3000.0 * 3000 + 500 * 500)) +
                  " Above event (500.0m)");
    // The channel edit shows the number with two digits, and pane 1's magnification starts at
    // 100%.
    EXPECT_EQ(Link.Labels.value("ChannelEdit"), "01");
    EXPECT_EQ(Link.Labels.value("Graph1Magnification"), "100%");

    // Each case starts from reset preferences, and each processing item ends in a space. One pass
    // shows ->, two passes show -><-. With tomography on, UseModel1D gives the 1D model text, and
    // UseModel with it gives the raytracing table. Without tomography, UseModel alone still reads
    // Direct/Refracted.
    struct Case {
        std::vector<std::pair<const char*, const char*>> Settings;
        bool Tomography;
        const char* Processing;
        const char* Model;
    } cases[] = {
        {{}, false, "", "  Direct/Refracted"},
        {{{"RemoveMean", "1"}, {"RemoveTrend", "1"}}, false, "-DC -TR ", "  Direct/Refracted"},
        {{{"MovingAverageFilter", "1"}, {"MAvFilterLength", "25"}}, false, "+MAv 25 ", "  Direct/Refracted"},
        {{{"HPFilter", "1"}, {"HPOrder", "4"}, {"HPCutoff", "1.5"}, {"HPTwoPass", "0"}},
         true, "+HP 4,1.50Hz-> ", "  Direct/Refracted"},
        {{{"LPFilter", "1"}, {"LPOrder", "2"}, {"LPCutoff", "20"}, {"LPTwoPass", "1"}, {"UseModel1D", "1"}},
         true, "+LP 2,20.00Hz-><- ", "  1D velocity model"},
        {{{"UseModel", "1"}, {"UseModel1D", "1"}}, true, "", "  Raytracing table"},
        {{{"UseModel", "1"}}, false, "", "  Direct/Refracted"},
    };
    for (const Case& c : cases) {
        DefaultPreferences().Reset();
        for (const auto& [name, value] : c.Settings) DefaultPreferences().Set(name, value);
        GlobalGeneralData.FeatureTomography = c.Tomography;
        window->UpdateChannelInfo();
        EXPECT_EQ(window->ProcessingStatus->text().toStdString(), c.Processing);
        EXPECT_EQ(window->VModel->text().toStdString(), c.Model);
    }

    // A filter the document refused is marked after its own text.
    DefaultPreferences().Reset();
    DefaultPreferences().Set("HPFilter", "1");
    DefaultPreferences().Set("HPCutoff", "80");
    // ReloadSeismogram reprocesses the channel with the 80 Hz high pass, so the refusal exists
    // before the header is rebuilt. Order 2 and two passes come from the reset defaults.
    window->ReloadSeismogram();
    window->UpdateChannelInfo();
    EXPECT_EQ(window->ProcessingStatus->text().toStdString(), "+HP 2,80.00Hz-><- !!!ERR ");

    // The active-status steps build on each other. The channel is first cancelled by the user,
    // then also inactive, then only inactive, then has no entry, then there is no network.
    EXPECT_EQ(window->ActiveStatus->text(), "");
    window->Document.WriteChannelBool(0, "Checked", false);
    window->UpdateChannelInfo();
    EXPECT_EQ(window->ActiveStatus->text(), "Channel cancelled from processing by the user");
    window->Document.GetNetwork().GetChannel(1).Active = false;
    window->UpdateChannelInfo();
    EXPECT_EQ(window->ActiveStatus->text(), "Channel cancelled from processing by the user, inactive");
    window->Document.WriteChannelBool(0, "Checked", true);
    window->UpdateChannelInfo();
    EXPECT_EQ(window->ActiveStatus->text(), "Channel inactive");
    window->Document.GetNetwork().DeleteChannel(1);
    window->UpdateChannelInfo();
    EXPECT_EQ(window->ActiveStatus->text(), "No channel information in network configuration file");
    window->NetworkLoaded = false;
    window->UpdateChannelInfo();
    EXPECT_EQ(window->ActiveStatus->text(), "No network configuration file");
    // Without a network there is no station, so text 0 has no distance part.
    EXPECT_EQ(window->StatusText(0), "Channel: 001") << "no station: no distance";
}

TEST_F(PanesTest, BothPlotAreasShowTheTraceInPlotColourOverAGreyZeroLine) {
    for (bool antialiased : {false, true}) {
        // The preference is set before each window is made, so each antialias setting is tried on
        // a fresh window.
        DefaultPreferences().SetChecked("Antialiasing", antialiased);
        auto window = MakeWindow({TenSeconds()});
        window->show();
        ASSERT_TRUE(window->EditProperties(false));
        window->WindowStart = 0;
        window->WindowLength = 4;
        window->RedrawSeismograms();
        QApplication::processEvents();
        const TColor plot = TColor(DefaultPreferences().Number("PlotColor"));
        for (Orvanda::TOrvGraph* pane : window->Panes) {
            const QImage picture = pane->grab().toImage();
            const QRect area(int(pane->PlotLeft()), int(pane->PlotTop()), int(pane->PlotWidth()),
                             int(pane->PlotHeight()));
            // Each pane and setting needs more than half the plot width in plot-coloured pixels
            // and more than a quarter in grey ones.
            EXPECT_GT(CountPixels(picture, area, plot), area.width() / 2)
                << pane->objectName().toStdString() << " antialiased " << antialiased;
            EXPECT_GT(CountPixels(picture, area, Orvanda::clGray), area.width() / 4)
                << pane->objectName().toStdString() << " zero line";
        }
    }
}

TEST_F(PanesTest, EachPanePaintsOncePerRedraw) {
    auto window = MakeWindow({TenSeconds()});
    window->show();
    ASSERT_TRUE(window->EditProperties(false));
    // Paints still pending from show are handled before the filters are installed, so only the
    // redraw's paints are counted.
    QApplication::processEvents();
    PaintCounter counters[2];
    for (int pane = 0; pane < 2; ++pane) window->Panes[pane]->installEventFilter(&counters[pane]);
    window->RedrawSeismograms();
    QApplication::processEvents();
    EXPECT_EQ(counters[0].Paints, 1);
    EXPECT_EQ(counters[1].Paints, 1);
}

TEST_F(PanesTest, ChannelsWithoutRateOrSamplesDrawNothing) {
    TestChannel noRate = TenSeconds();
    noRate.Rate = 0;
    TestChannel empty = TenSeconds();
    empty.Samples.clear();
    TestChannel single = TenSeconds();
    single.Samples = {5.0};
    // A zero rate, no samples and a single sample each give no trace series in either pane. The
    // window length stays positive and pane 1's maximum stays finite.
    for (const TestChannel& testChannel : {noRate, empty, single}) {
        auto window = MakeWindow({testChannel});
        window->show();
        window->EditProperties(false);
        window->RedrawSeismograms();
        QApplication::processEvents();
        EXPECT_EQ(SeriesOf(*window, 0, "Seismogram"), nullptr) << testChannel.Rate << " " << testChannel.Samples.size();
        EXPECT_EQ(SeriesOf(*window, 1, "Seismogram"), nullptr);
        EXPECT_GT(window->WindowLength, 0.0);
        EXPECT_TRUE(std::isfinite(window->PaneMax[1]));
    }
}

TEST_F(PanesTest, ShowPanesHidesOneAndTheOtherFillsThePanel) {
    auto window = MakeWindow({TenSeconds()});
    window->show();
    ASSERT_TRUE(window->EditProperties(false));
    QApplication::processEvents();
    // Height of the lower pane while both are shown; the growth check below compares against it.
    const int both = window->Graph2->height();
    window->ShowPanes(2);
    QApplication::processEvents();
    EXPECT_FALSE(window->Graph1->isVisible());
    EXPECT_GT(window->Graph2->height(), both * 3 / 2);
    // 7 is not a pane mode, so Graph1 stays hidden from the previous call.
    window->ShowPanes(7);
    EXPECT_FALSE(window->Graph1->isVisible()) << "an unknown mode changes nothing";
    window->ShowPanes(3);
    QApplication::processEvents();
    EXPECT_TRUE(window->Graph1->isVisible());
    // With both panes back, they share the height to within 1 px.
    EXPECT_NEAR(window->Graph1->height(), window->Graph2->height(), 1);
}

TEST_F(PanesTest, AmplitudeLabelsTellTheTicksApartAtAnyMagnitude) {
    struct Case {
        double Amplitude;
        const char* Marker;
    } cases[] = {{1e-6, "E-"}, {5e-3, "E-"}, {250, "."}, {3e7, "E+"}};
    for (const Case& c : cases) {
        TestChannel testChannel = TenSeconds();
        // Each sample is multiplied by Amplitude/1000, a factor from 1e-9 to 3e4 across the cases.
        for (double& sample : testChannel.Samples) sample *= c.Amplitude / 1000;
        auto window = MakeWindow({testChannel});
        window->show();
        ASSERT_TRUE(window->EditProperties(false));
        // Picture() lays out the pane, so the left axis labels exist to be read.
        window->Graph1->Picture();
        std::vector<std::string> labels;
        for (const auto& label : window->Graph1->LeftAxisLabels()) labels.push_back(label.Text);
        // Five labels are expected, no two neighbours alike, the first holding the notation
        // expected for its magnitude, and each starting inside its strip.
        ASSERT_EQ(labels.size(), 5u) << c.Amplitude;
        for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << c.Amplitude;
        EXPECT_NE(labels[0].find(c.Marker), std::string::npos) << labels[0];
        for (const auto& label : window->Graph1->LeftAxisLabels()) EXPECT_GE(label.X, 0) << label.Text << " fits its strip";
    }
}

TEST_F(PanesTest, ANewWindowTakesMostOfTheAreaCentred) {
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    auto* sub = area.addSubWindow(MakeWindow({TenSeconds()}).release());
    sub->show();
    QApplication::processEvents();
    const QSize room = area.viewport()->size();
    // The new sub-window takes 80% of the viewport in each direction, centred, within 2 px. Its
    // title is the recording's file name.
    EXPECT_NEAR(sub->width(), room.width() * 0.8, 2);
    EXPECT_NEAR(sub->height(), room.height() * 0.8, 2);
    EXPECT_NEAR(sub->x(), (room.width() - sub->width()) / 2, 2);
    EXPECT_NEAR(sub->y(), (room.height() - sub->height()) / 2, 2);
    EXPECT_EQ(sub->windowTitle(), "event.tst");
}
