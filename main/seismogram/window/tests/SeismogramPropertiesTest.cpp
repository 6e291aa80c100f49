// The seismogram properties dialog as the window fills it, runs it and writes it back.
#include "main/seismogram/window/tests/SeismogramWindowTesting.h"

#include "main/core/platform/ShellServices.h"
#include "main/core/testing/ShownText.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/NumberEdit.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Tavo;
using namespace Tavo::DocumentTesting;
using namespace Tavo::WindowTesting;

namespace {

// Two channels with the same samples; BETA has component N, matching the BETA entry that
// WriteNetwork writes.
std::vector<TestChannel> TwoChannels() {
    TestChannel a;
    a.Name = "ALPHA";
    a.Samples = Sine(500, 40, 10);
    TestChannel b = a;
    b.Name = "BETA";
    b.Component = "N";
    return {a, b};
}

class PropertiesDialogTest : public SeismogramWindowTest {
protected:
    // Network files are looked for in the test folder. SetUp points the shell services there, and
    // TearDown clears the path before the base teardown.
    void SetUp() override { DefaultShellServices().Network = Dir.Path().string(); }
    void TearDown() override {
        DefaultShellServices().Network.clear();
        SeismogramWindowTest::TearDown();
    }

    // A network file of the folder with the given operator and channels named after the recording.
    std::string WriteNetwork(const std::string& AName, const std::string& AOperator) {
        // ALPHA as component Z and BETA as N, matching the recording's channel names. The file is
        // saved in the test folder and its path returned.
        NetFileInfo network;
        network.Operator = AOperator;
        network.Description = "test network";
        network.AddChannel("ALPHA", 1, "Z", 100, 200, 0, 2.0, true, 100);
        network.AddChannel("BETA", 2, "N", 300, 400, 0, 3.0, true, 100);
        network.Save(Dir.File(AName));
        return Dir.File(AName);
    }

    // Answers the dialog by pressing OK once; the answer is what the dialog then holds.
    static void AnswerByPressingOK() {
        // The result is set to Rejected first. A refused OK then leaves it Rejected, and only an
        // accepted OK turns it into Accepted.
        InstallSeismogramPropertiesRunner([](TfmSeismogramProperties& ADialog) {
            ADialog.setResult(QDialog::Rejected);
            ADialog.ButtonOK->click();
            return ADialog.result();
        });
    }

    // The one dialog shared by all windows; each FillPropertiesDialog overwrites what the previous
    // window put in it.
    TfmSeismogramProperties& Dialog = SeismogramPropertiesDialog();
};

} // namespace

TEST_F(PropertiesDialogTest, FillShowsTheDefinitionAndADefaultDescriptionLine) {
    auto described = MakeWindow(TwoChannels(), "[Info]\r\nX=1234.5678\r\nOperator=Anna\r\nReversePolarization=1\r\n"
                                               "[Description]\r\n0=first line\r\n1=second line\r\n");
    // Description lines come from the numbered keys of the Description section, joined with
    // newlines. X shows three decimals, so 1234.5678 becomes 1234.568.
    described->FillPropertiesDialog();
    EXPECT_EQ(Dialog.Description->toPlainText(), "first line\nsecond line");
    EXPECT_EQ(Dialog.X->text(), "1234.568");
    EXPECT_EQ(Dialog.Operator->text(), "Anna");
    EXPECT_TRUE(Dialog.Polarization->isChecked());
    EXPECT_EQ(Dialog.MBIFile->text(), "event.tst");
    EXPECT_TRUE(Dialog.windowTitle().startsWith("Signal properties [event.tst, "));
    EXPECT_TRUE(Dialog.X->isEnabled());

    // With no Description section, the field gets one line: the default operator from preferences,
    // which is also used as the operator.
    DefaultPreferences().Set("DefaultOperator", "Night shift");
    auto plain = MakeWindow(TwoChannels());
    plain->FillPropertiesDialog();
    EXPECT_EQ(Dialog.Description->toPlainText(), "Night shift") << "one line, whatever the last window had";
    EXPECT_EQ(Dialog.Operator->text(), "Night shift");
    // A window with stations in its container has a network at once. The dialog shows the station
    // list page with both channels, and OK is enabled.
    EXPECT_TRUE(plain->NetworkLoaded);
    EXPECT_EQ(Dialog.NetworkLists->currentWidget(), Dialog.Lista);
    EXPECT_EQ(Dialog.Lista->topLevelItemCount(), 2);
    EXPECT_TRUE(Dialog.ButtonOK->isEnabled());
}

// The recording's name is shown as it is, also when it looks like markup.
TEST_F(PropertiesDialogTest, AFileNameThatLooksLikeMarkupIsShownAsItIs) {
    const std::string name = "<font color=red size=7>BIG";
    auto window = MakeWindow(TwoChannels(), "[Info]\r\nX=1\r\n", true, name);
    window->FillPropertiesDialog();
    // ShownText gives what the label displays, which must be the literal name plus its .tst
    // extension.
    EXPECT_EQ(Tavo::Testing::ShownText(*Dialog.MBIFile), QString::fromStdString(name + ".tst"));
}

TEST_F(PropertiesDialogTest, AForcedContainerLocationIsShownDisabledAndWrittenBack) {
    DefaultPreferences().SetChecked("ForceReadLoc", true);
    auto window = MakeWindow(TwoChannels(), "[Info]\r\nX=1\r\nY=2\r\nZ=3\r\n");
    // With ForceReadLoc set, the container's location replaces the definition's, and the edits are
    // shown disabled.
    Container(*window).LocationExists = true;
    Container(*window).X = 100.12345;
    Container(*window).Y = -20;
    Container(*window).Z = 3000;
    window->FillPropertiesDialog();
    for (QLineEdit* edit : {Dialog.X, Dialog.Y, Dialog.Z}) EXPECT_FALSE(edit->isEnabled());
    // 100.12345 shows as 100.123, and Apply writes that shown value back rather than the
    // container's full value. Z takes 3000 from the container, not 3 from the definition.
    EXPECT_EQ(Dialog.X->text(), "100.123");
    window->ApplyPropertiesDialog();
    EXPECT_EQ(window->Document.ReadFloat("Info", "X", 0), 100.123);
    EXPECT_EQ(window->Document.ReadFloat("Info", "Z", 0), 3000);
}

TEST_F(PropertiesDialogTest, ApplyKeepsExistingChannelStatesAndSetsMissingOnes) {
    auto window = MakeWindow(TwoChannels(), "[Chnl000]\r\nChecked=0\r\nPolarity=-1\r\n");
    // Applying twice must give the same states. Channel 0 keeps Checked 0 and Polarity −1 from its
    // section; channel 1 gets Checked true and Polarity 1 on the first apply and keeps them.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(window->EditProperties(false));
        EXPECT_FALSE(window->Document.ReadChannelBool(0, "Checked", true));
        EXPECT_EQ(window->Document.ReadChannelInt(0, "Polarity", 0), -1);
        EXPECT_TRUE(window->Document.ReadChannelBool(1, "Checked", false));
        EXPECT_EQ(window->Document.ReadChannelInt(1, "Polarity", 0), 1);
    }
    EXPECT_TRUE(window->Modified);
    EXPECT_EQ(window->NetList->topLevelItemCount(), 2) << "the station list is refilled";
}

TEST_F(PropertiesDialogTest, AZeziRecorderGetsItsMeasuringRange) {
    auto window = MakeWindow(TwoChannels());
    Container(*window).FileType = "MBI ZEZI";
    ASSERT_TRUE(window->EditProperties(false));
    // The range is 5000 times the float 0.001f widened to double. It equals 5 only to within the
    // float's rounding, hence the two checks.
    EXPECT_DOUBLE_EQ(Container(*window).VoltageRange, 5000 * double(0.001f));
    EXPECT_NEAR(Container(*window).VoltageRange, 5.0, 1e-6);
}

TEST_F(PropertiesDialogTest, StationRecordsNeverTouchTheNetworkFileKey) {
    WriteNetwork("net.ncf", "Ola");
    Link.Networks = {QString::fromStdString(Dir.File("net.ncf"))};
    // This recording has stations, so after OK the network file key already in the definition is
    // kept as it stands.
    auto window = MakeWindow(TwoChannels(), "[Info]\r\nNCFFile=net.ncf\r\n");
    AnswerByPressingOK();
    ASSERT_TRUE(window->EditProperties(true));
    EXPECT_EQ(window->Document.ReadString("Info", "NCFFile", "none"), "net.ncf");
    // A fresh window gets no NCFFile key. The channel at index 1 keeps a coefficient of 1.0 from
    // the container rather than any value from net.ncf.
    auto fresh = MakeWindow(TwoChannels());
    ASSERT_TRUE(fresh->EditProperties(true));
    EXPECT_FALSE(fresh->Document.Definition().ValueExists("Info", "NCFFile"));
    EXPECT_EQ(fresh->Document.GetNetwork().GetChannel(1).Coeff, 1.0) << "the network of the container";
}

TEST_F(PropertiesDialogTest, ARecordingWithoutStationsTakesTheChosenNetworkFile) {
    WriteNetwork("a.ncf", "Ola");
    WriteNetwork("b.ncf", "Ewa");
    // A network file whose station count is not a number; it sits between the two readable files
    // in the list.
    Testing::WriteText(Dir.File("broken.ncf"), "[NetInfo]\r\nStations=abc\r\n");
    Link.Networks = {QString::fromStdString(Dir.File("a.ncf")), QString::fromStdString(Dir.File("broken.ncf")),
                     QString::fromStdString(Dir.File("b.ncf"))};

    // Built with false, as the recording without stations. The remembered b.ncf is chosen and its
    // network loaded when the dialog is filled.
    auto window = MakeWindow(TwoChannels(), "[Info]\r\nNCFFile=b.ncf\r\n", false);
    window->FillPropertiesDialog();
    EXPECT_TRUE(window->NetworkLoaded);
    EXPECT_EQ(Dialog.NetworkLists->currentWidget(), Dialog.ListaPlikowNCF);
    ASSERT_EQ(Dialog.ListaPlikowNCF->topLevelItemCount(), 3);
    EXPECT_EQ(Dialog.ListaPlikowNCF->topLevelItem(0)->text(1), "Ola");
    // The broken file stays listed, with an empty operator column.
    EXPECT_EQ(Dialog.ListaPlikowNCF->topLevelItem(1)->text(1), "") << "an unreadable file shows empty texts";
    EXPECT_EQ(Dialog.ChosenNetworkFile(), "b.ncf");
    EXPECT_TRUE(Dialog.ButtonOK->isEnabled());

    // An unreadable choice is refused at OK: warning, dialog open, nothing written.
    InstallSeismogramPropertiesRunner([this](TfmSeismogramProperties& ADialog) {
        ADialog.ListaPlikowNCF->setCurrentItem(ADialog.ListaPlikowNCF->topLevelItem(1));
        ADialog.setResult(QDialog::Rejected);
        ADialog.ButtonOK->click();
        EXPECT_EQ(ADialog.result(), QDialog::Rejected);
        EXPECT_EQ(Reporter->Messages().size(), 1u);
        ADialog.ListaPlikowNCF->setCurrentItem(ADialog.ListaPlikowNCF->topLevelItem(0));
        ADialog.ButtonOK->click();
        return ADialog.result();
    });
    ASSERT_TRUE(window->EditProperties(true));
    const auto messages = Reporter->Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].Text.find("broken.ncf"), std::string::npos);
    // The accepted choice replaces b.ncf in the definition and loads a.ncf's network, whose
    // channels then fill the station list.
    EXPECT_EQ(window->Document.ReadString("Info", "NCFFile", ""), "a.ncf");
    EXPECT_EQ(window->Document.GetNetwork().Operator, "Ola");
    EXPECT_EQ(window->Document.GetNetwork().GetCount(), 2);
    EXPECT_EQ(Dialog.Lista->topLevelItemCount(), 2);

    // Without a remembered file nothing is chosen and OK waits for a choice.
    auto unknown = MakeWindow(TwoChannels(), "", false);
    // With no NCFFile key and no stations, no network is loaded, and OK stays disabled until a
    // file is selected.
    unknown->FillPropertiesDialog();
    EXPECT_FALSE(unknown->NetworkLoaded);
    EXPECT_FALSE(Dialog.ButtonOK->isEnabled());
    Dialog.ListaPlikowNCF->setCurrentItem(Dialog.ListaPlikowNCF->topLevelItem(2));
    EXPECT_TRUE(Dialog.ButtonOK->isEnabled());

    // No network files at all: the panel says so and OK stays off.
    Link.Networks.clear();
    unknown->FillPropertiesDialog();
    EXPECT_EQ(Dialog.NetworkLists->currentWidget(), static_cast<QWidget*>(Dialog.Panel3));
    EXPECT_FALSE(Dialog.ButtonOK->isEnabled());
}

TEST_F(PropertiesDialogTest, ANumberFieldThatIsNoNumberKeepsTheDialogOpenAndWritesNothing) {
    auto window = MakeWindow(TwoChannels(), "[Info]\r\nOperator=Anna\r\n");
    // Y gets a comma decimal, which the OK test below shows is read as a number, so the refusal
    // comes from "abc". The runner then fixes the field but still returns Rejected.
    InstallSeismogramPropertiesRunner([](TfmSeismogramProperties& ADialog) {
        ADialog.Operator->setText("Bob");
        ADialog.Y->setText("12,5");
        ADialog.AmplificationFactor->setText("abc");
        ADialog.setResult(QDialog::Rejected);
        ADialog.ButtonOK->click();
        const int first = ADialog.result();
        ADialog.AmplificationFactor->setText("2");
        return first == QDialog::Rejected ? QDialog::Rejected : QDialog::Accepted;
    });
    QMdiArea area;
    auto* sub = area.addSubWindow(window.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TfmMBI> shown = static_cast<TfmMBI*>(sub->widget());
    // For this window, EditProperties(true) returning false closes it. Freeing is deferred, so
    // posted deletes are flushed before the QPointer and the area are checked.
    EXPECT_FALSE(shown->EditProperties(true)) << "the runner gave up after the refused OK";
    const auto messages = Reporter->Messages();
    // Only the not-a-number warning is reported.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, NotANumberWarning);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "Cancel closes and frees the new window";
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // As in an unchanged close, the waveform file is handed to the link for removal.
    EXPECT_EQ(Link.RemovedFiles, QStringList{QString::fromStdString(WaveformPath())});
}

TEST_F(PropertiesDialogTest, OKWritesTheDialogBack) {
    auto window = MakeWindow(TwoChannels());
    InstallSeismogramPropertiesRunner([](TfmSeismogramProperties& ADialog) {
        // Comma decimals are accepted: "10,5" is stored as 10.5.
        ADialog.X->setText("10,5");
        ADialog.Y->setText("-20");
        ADialog.Z->setText("300");
        ADialog.Operator->setText("Bob");
        ADialog.ModyficationDate->setText("2024-01-02");
        ADialog.Description->setPlainText("quarry blast\nsecond line");
        ADialog.AmplificationFactor->setText("2.5");
        ADialog.Polarization->setChecked(true);
        ADialog.ButtonOK->click();
        return ADialog.result();
    });
    ASSERT_TRUE(window->EditProperties(true));
    // The modification date goes to the Date key and the amplification factor to the Additional
    // section. The description's lines become the Description section's list, in order.
    const SignalFile& doc = window->Document;
    EXPECT_EQ(doc.ReadFloat("Info", "X", 0), 10.5);
    EXPECT_EQ(doc.ReadFloat("Info", "Y", 0), -20);
    EXPECT_EQ(doc.ReadString("Info", "Operator", ""), "Bob");
    EXPECT_EQ(doc.ReadString("Info", "Date", ""), "2024-01-02");
    EXPECT_TRUE(doc.ReadBool("Info", "ReversePolarization", false));
    EXPECT_EQ(doc.ReadFloat("Additional", "AmplificationFactor", 0), 2.5);
    std::vector<std::string> lines;
    ASSERT_TRUE(doc.ReadSectionList(lines, "Description"));
    EXPECT_EQ(lines, (std::vector<std::string>{"quarry blast", "second line"}));
}
