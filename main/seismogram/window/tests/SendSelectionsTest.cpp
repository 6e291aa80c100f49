// The seismogram window's "Send selection..." command on a document with written markers: the
// dialog answered as a user answers it, and what reaches the spectral module checked.
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/sendselection/TfmSendSelection.h"
#include "main/spectral/SelectionSink.h"
#include "plugins/readers/common/ReaderModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Tavo;
using namespace Tavo::DocumentTesting;

namespace {

// Records every progress title and information line; clicks Cancel once a chosen title was shown.
class SendReporter : public HeadlessReporter {
public:
    void SetProgressText(const std::string& AInfo, const std::string& ATitle) override {
        HeadlessReporter::SetProgressText(AInfo, ATitle);
        Titles.push_back(ATitle);
        Infos.push_back(AInfo);
        if (ATitle == CancelAfter) ClickCancel();
    }
    std::vector<std::string> Texts(Kind AKind) const {
        std::vector<std::string> texts;
        for (const Message& m : Messages())
            if (m.MessageKind == AKind) texts.push_back(m.Text);
        return texts;
    }
    std::vector<std::string> Titles, Infos;
    std::string CancelAfter;
};

// 11 channels of 2 s at 100 Hz (a sine, so every window has a trace).
std::vector<TestChannel> Channels() {
    std::vector<double> samples(200);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.3 * double(i));
    return std::vector<TestChannel>(11, TestChannel{.Rate = 100, .Samples = samples});
}

std::string Section(unsigned AChannel, const std::string& AKeys) {
    return "[" + SignalFile::MarkerSection(AChannel) + "]\r\n" + AKeys;
}

class SendSelections : public DocumentTest {
protected:
    void SetUp() override {
        GlobalGeneralData.FeatureSpectralAnalysis = true;
        FPreviousReporter = InstallReporter(&Reporter);
        FPreviousSink = SetSelectionSink([this](std::unique_ptr<Selection> ASelection) {
            Received.push_back(std::move(ASelection));
        });
    }
    void TearDown() override {
        Window.reset();
        SetSelectionSink(std::move(FPreviousSink));
        InstallReporter(FPreviousReporter);
        DocumentTest::TearDown();
    }

    // The window over the test channels with the definition's markers, on the given channel.
    void Open(const std::string& AQciText, int AChannel) {
        auto definition = std::make_unique<IniFile>();
        definition->SetText(AQciText);
        definition->SetFileName(DefinitionPath());
        Window = std::make_unique<TfmMBI>(nullptr, 1, std::move(definition),
                                          AdoptSignal(new TestSignal(WaveformPath(), Channels())));
        Window->Document.SetMarkerDefinitions(&Markers.Get());
        // The network of the recording's stations: the window steps only to channels it knows.
        Window->Document.CreateNetworkFromSignal(false, false);
        Window->GoToChannel(AChannel);
    }

    // Runs the command; AAnswer acts on the dialog as the user does (it is not called when no
    // dialog comes). True when the dialog came.
    bool Send(std::function<void(TfmSendSelection&)> AAnswer) {
        // The answer outlives this call should no dialog come before it ends.
        auto shown = std::make_shared<bool>(false);
        QTimer::singleShot(0, Window.get(), [shown, AAnswer] {
            auto* dialog = qobject_cast<TfmSendSelection*>(QApplication::activeModalWidget());
            if (!dialog) return;
            *shown = true;
            AAnswer(*dialog);
        });
        Window->SendSelections();
        QApplication::processEvents();
        return *shown;
    }

    static std::vector<std::string> Column(const QTreeWidget* AList, int AColumn) {
        std::vector<std::string> texts;
        for (int i = 0; i < AList->topLevelItemCount(); ++i)
            texts.push_back(AList->topLevelItem(i)->text(AColumn).toStdString());
        return texts;
    }

    SendReporter Reporter;
    std::vector<std::unique_ptr<Selection>> Received;
    std::unique_ptr<TfmMBI> Window;

private:
    Tavo::Reporter* FPreviousReporter = nullptr;
    SelectionSink FPreviousSink;
};

} // namespace

TEST_F(SendSelections, UsablePairsAreListedAndTheChosenRowsSentInTurn) {
    Open(Section(0, "Sb=0.5\r\nSe=0.9\r\nPo=0.2\r\nPe=0.3\r\n") + // the inversion pair is no candidate
             Section(1, "Sb=0.25\r\nSe=0.75\r\n") + Section(2, "Sb=0\r\nSe=0.5\r\n") + // a start at 0
             Section(9, "Sb=1.0\r\nSe=1.5\r\n"),
         1);
    const std::int32_t serial = NextSelectionSerial();
    std::vector<std::string> channels, preselected;
    QElapsedTimer clock;
    const bool shown = Send([&](TfmSendSelection& ADialog) {
        QTreeWidget* list = ADialog.SelectionList;
        // Sorted by channel twice: descending, then ascending, numerically.
        for (int click = 0; click < 2; ++click) {
            QHeaderView* header = list->header();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, header->height() / 2));
        }
        channels = Column(list, 0);
        for (QTreeWidgetItem* item : ADialog.SelectedRows()) preselected.push_back(item->text(0).toStdString());
        ASSERT_EQ(ADialog.Modules->count(), 1);
        EXPECT_EQ(ADialog.Modules->item(0)->text(), QStringLiteral("Spectral analysis module"));
        QTest::mouseClick(ADialog.Button1, Qt::LeftButton);
        clock.start();
        QTest::mouseClick(ADialog.buSend, Qt::LeftButton);
    });
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(shown);
    EXPECT_EQ(channels, (std::vector<std::string>{"1", "2", "10"}));
    EXPECT_EQ(preselected, std::vector<std::string>{"2"});

    ASSERT_EQ(Received.size(), 3u);
    const std::int32_t channelOf[] = {1, 2, 10};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Received[i]->Channel, channelOf[i]);
        EXPECT_EQ(Received[i]->Serial, serial + std::int32_t(i));
        EXPECT_EQ(Received[i]->StartMarker.Name, "Sb");
        EXPECT_EQ(Received[i]->EndMarker.Name, "Se");
    }
    EXPECT_EQ(Received[0]->Length, 41u);
    EXPECT_EQ(Received[0]->StartTime, 0.5);
    auto two = [](std::int32_t AValue) { return (AValue < 10 ? "0" : "") + std::to_string(AValue); };
    EXPECT_EQ(Received[0]->Name, "Selection01:" + two(serial + 1));
    EXPECT_EQ(Received[1]->Name, "Selection02:" + two(serial + 2));
    EXPECT_EQ(Reporter.Titles,
              (std::vector<std::string>{"Total progress: 1/3", "Total progress: 2/3", "Total progress: 3/3"}));
    EXPECT_EQ(Reporter.Infos.front(), "Sending selection between markers: Sb - Se");
    EXPECT_EQ(Reporter.Progress().Caption, "Sending selection(s)");
    EXPECT_EQ(Reporter.Progress().Range.Maximum, 3);
    EXPECT_FALSE(Reporter.Progress().Visible);
    // A pause after each row for the module.
    EXPECT_GE(elapsed, 600);
    EXPECT_EQ(Window->CurrentChannel, 1);
    EXPECT_TRUE(Reporter.Texts(HeadlessReporter::Kind::Warning).empty());
}

TEST_F(SendSelections, ThirtyTwoSamplesAreRefusedAndThirtyThreeSent) {
    Open(Section(0, "Sb=0.50\r\nSe=0.81\r\n") + Section(1, "Sb=0.50\r\nSe=0.82\r\n"), 0);
    ASSERT_TRUE(Send([](TfmSendSelection& ADialog) {
        ADialog.SetAllSelected(true);
        ADialog.buSend->click();
    }));
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0]->Channel, 2);
    EXPECT_EQ(Received[0]->Length, 33u);
    EXPECT_EQ(Reporter.Texts(HeadlessReporter::Kind::Warning),
              std::vector<std::string>{"Selection must be longer then 32 samples."});
}

TEST_F(SendSelections, WithoutTheModuleOrAPairOnlyAWarning) {
    Open(Section(0, "Sb=0.5\r\nSe=0.9\r\n"), 0);
    GlobalGeneralData.FeatureSpectralAnalysis = false;
    EXPECT_FALSE(Send([](TfmSendSelection& ADialog) { ADialog.reject(); }));
    GlobalGeneralData.FeatureSpectralAnalysis = true;
    Markers.Get().Clear();
    EXPECT_FALSE(Send([](TfmSendSelection& ADialog) { ADialog.reject(); }));
    EXPECT_EQ(Reporter.Texts(HeadlessReporter::Kind::Warning),
              (std::vector<std::string>{
                  "There is no active target module to send selection(s) to it.",
                  "There is no active selection. No marker definition pairs an active start marker, not picked "
                  "for the moment tensor inversion, with an active end marker: define such a pair on the Markers "
                  "page of the preferences, then set both markers on a channel."}));
    EXPECT_TRUE(Received.empty());
}

// Picks that make no selection: the warning names the marker pairs a selection needs, so the user
// knows what to set. The P onset and end are the inversion's picks, never a selection.
TEST_F(SendSelections, WithoutAUsablePairTheWarningNamesThePairsASelectionNeeds) {
    const std::string needs = "There is no active selection. A selection is the window between the start and the "
                              "end marker of a pair, both set on one channel with the end after the start. Pairs: "
                              "Sb - Se.";
    const struct {
        const char* Markers;
    } cases[] = {{"Po=0.5\r\nPe=0.9\r\n"}, {"Sb=0.5\r\n"}, {"Sb=0.9\r\nSe=0.5\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Markers);
        Reporter.ClearMessages();
        Open(Section(0, c.Markers), 0);
        EXPECT_FALSE(Send([](TfmSendSelection& ADialog) { ADialog.reject(); }));
        EXPECT_EQ(Reporter.Texts(HeadlessReporter::Kind::Warning), std::vector<std::string>{needs});
    }
    EXPECT_TRUE(Received.empty());
}

TEST_F(SendSelections, CancelAndAnEmptyChoiceSendNothing) {
    Open(Section(0, "Sb=0.5\r\nSe=0.9\r\n") + Section(3, "Sb=0.5\r\nSe=0.9\r\n"), 3);
    EXPECT_TRUE(Send([](TfmSendSelection& ADialog) { QTest::mouseClick(ADialog.buCancel, Qt::LeftButton); }));
    EXPECT_TRUE(Send([](TfmSendSelection& ADialog) {
        QTest::mouseClick(ADialog.Button2, Qt::LeftButton);
        // "Send" waits for a row; Enter on the dialog still closes it with OK.
        EXPECT_FALSE(ADialog.buSend->isEnabled());
        ADialog.accept();
    }));
    EXPECT_TRUE(Received.empty());
    EXPECT_EQ(Reporter.Texts(HeadlessReporter::Kind::Info), std::vector<std::string>{"Nothing was selected!"});
    EXPECT_TRUE(Reporter.Titles.empty());
    EXPECT_EQ(Window->CurrentChannel, 3);
}

TEST_F(SendSelections, CancelOnTheProgressBoxStopsTheRemainingRows) {
    Open(Section(0, "Sb=0.5\r\nSe=0.9\r\n") + Section(1, "Sb=0.5\r\nSe=0.9\r\n") + Section(2, "Sb=0.5\r\nSe=0.9\r\n"),
         0);
    Reporter.CancelAfter = "Total progress: 1/3";
    ASSERT_TRUE(Send([](TfmSendSelection& ADialog) {
        ADialog.SetAllSelected(true);
        ADialog.buSend->click();
    }));
    EXPECT_EQ(Received.size(), 1u);
    EXPECT_EQ(Reporter.Titles, std::vector<std::string>{"Total progress: 1/3"});
    EXPECT_FALSE(Reporter.Progress().Visible);
    EXPECT_EQ(Window->CurrentChannel, 0);
}

TEST_F(SendSelections, ARowWhosePairIsGoneIsReportedAndTheOthersSent) {
    Open(Section(0, "Sb=0.5\r\nSe=0.9\r\nTb=0.5\r\nTe=0.9\r\n") + Section(1, "Sb=0.5\r\nSe=0.9\r\n"), 0);
    MarkerDescription begin = PickDefinition("Tb", mtBlockBegin, "Te", 41);
    begin.SMTInversion = false;
    Markers.Get().Add(begin);
    Markers.Get().Add(PickDefinition("Te", mtBlockEnd, "Tb", 42));
    ASSERT_TRUE(Send([this](TfmSendSelection& ADialog) {
        ASSERT_EQ(ADialog.SelectionList->topLevelItemCount(), 3);
        ADialog.SetAllSelected(true);
        // The definitions of one pair go while the dialog is open; a marker of another is unset.
        Markers.Get().Delete("Te");
        Window->Document.WriteMarker(1, "Se", -1);
        ADialog.buSend->click();
    }));
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0]->StartMarker.Name, "Sb");
    EXPECT_EQ(Received[0]->Channel, 1);
    EXPECT_EQ(Reporter.Texts(HeadlessReporter::Kind::Warning),
              (std::vector<std::string>{"Unable to send...", "Unable to send..."}));
}

TEST_F(SendSelections, ARowOfAChannelTheNavigationSkipsIsNotSent) {
    // Channel index 2 is switched off: the navigation passes it by, and its row would otherwise be
    // cut from the channel it lands on, which has a pair of the same names.
    Open(Section(0, "Sb=0.5\r\nSe=0.9\r\n") + Section(2, "Sb=0.25\r\nSe=0.75\r\n") +
             Section(3, "Sb=1.0\r\nSe=1.5\r\n") + "[" + SignalFile::ChannelSection(2) + "]\r\nChecked=0\r\n",
         0);
    ASSERT_TRUE(Send([](TfmSendSelection& ADialog) {
        ASSERT_EQ(ADialog.SelectionList->topLevelItemCount(), 3);
        ADialog.SetAllSelected(true);
        ADialog.buSend->click();
    }));
    ASSERT_EQ(Received.size(), 2u);
    EXPECT_EQ(Received[0]->Channel, 1);
    EXPECT_EQ(Received[1]->Channel, 4);
    EXPECT_EQ(Received[1]->StartTime, 1.0);
    EXPECT_EQ(Reporter.Texts(HeadlessReporter::Kind::Warning), std::vector<std::string>{"Unable to send..."});
    EXPECT_EQ(Reporter.Titles.size(), 3u);
    EXPECT_EQ(Window->CurrentChannel, 0);
}
