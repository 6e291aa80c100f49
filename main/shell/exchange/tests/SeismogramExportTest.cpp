// The export command on a seismogram window over the example event.
#include "main/core/helpers/TextHelpers.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/core/platform/Numbers.h"
#include "main/shell/exchange/ExportCommand.h"
#include "main/shell/exchange/TfmExport.h"
#include "main/shell/exchange/tests/ExchangeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <filesystem>

using namespace ExchangeTest;
using Kind = Tavo::HeadlessReporter::Kind;
using Tavo::Testing::ReadText;

namespace {

// The example event copied into the test's folder (the exports may change its signal file).
class SeismogramExport : public SeismogramWindowTest {
protected:
    void SetUp() override {
        for (const char* name : {"example.qsf", "example.qci"})
            std::filesystem::copy_file(ExampleEvent::Get().File(name), Window.File(name));
        Open("example.qsf");
    }

    // Runs the export command with the radio button chosen (and whatever else AChoose sets).
    void Export(std::function<QRadioButton*(TfmExport&)> AChoice, std::function<void(TfmExport&)> AChoose = {},
                bool AConfirm = true) {
        // The choice is clicked before AChoose runs, so AChoose's settings are the last ones made.
        // The returned button decides how the options dialog ends: ButtonExport when AConfirm is
        // true, otherwise ButtonCancel.
        RunDialogCommand<TfmExport>("mExport", [=](TfmExport& ADialog) -> QAbstractButton* {
            ClickButton(AChoice(ADialog));
            if (AChoose) AChoose(ADialog);
            return AConfirm ? ADialog.ButtonExport : ADialog.ButtonCancel;
        });
    }
};

} // namespace

// The dialog for the window: the signal pages, the marker pairs of the definitions, and what the
// window's state enables.
TEST_F(SeismogramExport, TheDialogFollowsTheWindow) {
    // Set inside the callback so that a dialog that never appears fails the test instead of
    // passing silently.
    bool checked = false;
    WhenShown<TfmExport>([&](TfmExport& ADialog) {
        checked = true;
        EXPECT_EQ(ADialog.PageControl->currentWidget(), ADialog.TabSignalData);
        // ASSERT rather than EXPECT, because itemText(1) below needs at least two items.
        ASSERT_EQ(ADialog.MarkerType->count(), 2);
        EXPECT_EQ(ADialog.MarkerType->currentText(), QStringLiteral("Po/Pe"));
        EXPECT_EQ(ADialog.MarkerType->itemText(1), QStringLiteral("Sb/Se"));
        EXPECT_TRUE(ADialog.ExportNetConfig->isEnabled());
        EXPECT_TRUE(ADialog.ExportMarkers->isEnabled());
        QTest::mouseClick(ADialog.ButtonCancel, Qt::LeftButton);
    });
    Window.Trigger("mExport");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Dialogs.Shown.empty());
}

// The network as text with the column separator, as a network configuration file that loads equal,
// and as XML; each in a save dialog of the export folder with the name the signal file gives
// (none for "example.qsf").
TEST_F(SeismogramExport, TheNetworkInThreeForms) {
    const Tavo::NetFileInfo& network = Seismogram->Document.GetNetwork();
    // The count of 12 is checked again in the XML export below, where each channel element must
    // match one network row.
    ASSERT_EQ(network.GetCount(), 12);

    struct Case {
        std::function<QRadioButton*(TfmExport&)> Choice;
        const char* File;
        const char* Title;
        const char* Suffix;
    };
    // The network text and NCF exports share the save title "Export file"; only the XML export has
    // its own title.
    const Case cases[] = {
        {[](TfmExport& d) { return d.ExportNetConfig; }, "net.txt", "Export file", "txt"},
        {[](TfmExport& d) { return d.ExportNCF; }, "net.ncf", "Export file", "ncf"},
        {[](TfmExport& d) { return d.ExportNetworkXML; }, "net.xml", "Export network configuration file", "xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // Sets the path that the next save dialog answers with, so the export writes into the
        // test's folder.
        Dialogs.Answer(Window.File(c.File));
        Export(c.Choice, [](TfmExport& ADialog) {
            ClickButton(ADialog.DefaultSeparator);
            ADialog.Separator->setEditText(QStringLiteral(";;"));
        });
        ASSERT_FALSE(Dialogs.Shown.empty());
        EXPECT_EQ(Dialogs.Shown.back().Title.toStdString(), c.Title);
        EXPECT_EQ(Dialogs.Shown.back().Folder.toStdString(), Window.ExportFolder());
        EXPECT_EQ(Dialogs.Shown.back().Suffix.toStdString(), c.Suffix);
        // The proposed file name is empty because "example.qsf" has no ".m" to cut before (see
        // SeismogramExportName below).
        EXPECT_EQ(Dialogs.Shown.back().FileName, QString());
    }
    // rfind(x, 0) == 0 is a starts-with test: it only tries a match at position 0. The expected
    // text also shows that the rows end with "\r\n".
    EXPECT_EQ(ReadText(Window.File("net.txt")).rfind("RUD01;;1;;Z;;300;;1200;;0;;1;;+\r\n", 0), 0u);
    Tavo::NetFileInfo saved;
    // The NCF file is loaded by an independent reader. On failure, its ErrorText is printed with
    // the assertion.
    ASSERT_TRUE(saved.Load(Window.File("net.ncf"))) << saved.ErrorText;
    ASSERT_EQ(saved.GetCount(), network.GetCount());
    for (int row = 0; row < network.GetCount(); ++row) {
        EXPECT_EQ(saved.GetNameByRow(row), network.GetNameByRow(row));
        EXPECT_EQ(saved.GetIdentByRow(row), network.GetIdentByRow(row));
        EXPECT_EQ(saved.GetXByRow(row), network.GetXByRow(row));
        EXPECT_EQ(saved.GetZByRow(row), network.GetZByRow(row));
    }
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(Window.File("net.xml").c_str()));
    // "//channel" matches channel elements at any depth, one per network row.
    EXPECT_EQ(xml.select_nodes("//channel").size(), 12u);
    EXPECT_TRUE(Window.Reporter->Messages().empty());
}

// The signal as a signal file that reads back equal, and the picks into the window's own signal
// file, read back from its marker slots.
TEST_F(SeismogramExport, TheSignalAndThePicksAsSignalFiles) {
    Dialogs.Answer(Window.File("copy.qsf"));
    Export([](TfmExport& d) { return d.ExportAsQSF; });
    EXPECT_EQ(Dialogs.Shown.back().Title, QStringLiteral("Export signal as QSF file"));
    // Exactly one Info message is expected, and it names the path that was written.
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Info),
              std::vector<std::string>{"File has been exported to: " + Window.File("copy.qsf")});
    // Two readers check the copy: TavoSignalFile compares channel names with the original file,
    // and OpenRecording compares sample values with the open document.
    Orvanda::TavoSignalFile original, copy;
    ASSERT_TRUE(original.Load(Window.File("example.qsf")));
    ASSERT_TRUE(copy.Load(Window.File("copy.qsf")));
    ASSERT_EQ(copy.ChannelCount(), original.ChannelCount());
    std::unique_ptr<Tavo::SignalFile> copied = OpenRecording(Window.File("copy.qsf"));
    ASSERT_NE(copied, nullptr);
    for (unsigned channel = 0; channel < 12; ++channel) {
        EXPECT_EQ(copy.GetChannel(int(channel)).Name, original.GetChannel(int(channel)).Name);
        ASSERT_EQ(copied->GetChannelLength(channel), Seismogram->Document.GetChannelLength(channel));
        // Only every 97th sample is compared, which keeps the test short while still reaching
        // across each channel's full length.
        for (unsigned k = 0; k < copied->GetChannelLength(channel); k += 97)
            EXPECT_DOUBLE_EQ(copied->GetSample(channel, k), Seismogram->Document.GetSample(channel, k));
    }

    // Cleared so that the checks below see only what the marker export produced.
    Window.Reporter->ClearMessages();
    Dialogs.Shown.clear();
    Export([](TfmExport& d) { return d.ExportMarkers; });
    // The picks go into the window's own signal file, so no save dialog is shown.
    EXPECT_TRUE(Dialogs.Shown.empty());
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Info), std::vector<std::string>{"Operation finished successfully."});
    Orvanda::TavoSignalFile marked;
    // Reloaded from disk, because the export changed "example.qsf" in the test's folder.
    ASSERT_TRUE(marked.Load(Window.File("example.qsf")));
    const Orvanda::QSFChannelInfo& first = marked.GetChannel(0);
    EXPECT_EQ(first.MarkerCodes[0], 11);
    // The first marker slot of channel 0 must hold the same time the document reads for "Po".
    EXPECT_DOUBLE_EQ(first.MarkerTimes[0], Seismogram->Document.ReadMarker(0, "Po", -1));
    EXPECT_EQ(first.MarkerCodes[1], 12);
}

// Cancelling the options dialog or the save dialog writes nothing.
TEST_F(SeismogramExport, CancellingWritesNothing) {
    // AConfirm is false, so Cancel closes the options dialog before any save dialog appears.
    Export([](TfmExport& d) { return d.ExportAsQSF; }, {}, false);
    EXPECT_TRUE(Dialogs.Shown.empty());
    // The unary + turns each captureless lambda into a plain function pointer. This gives the
    // initializer list a single element type, which lambdas of distinct types would not share.
    for (auto choice : {+[](TfmExport& d) { return d.ExportAsQSF; }, +[](TfmExport& d) { return d.ExportNCF; },
                        +[](TfmExport& d) { return d.ExportNetworkXML; }, +[](TfmExport& d) { return d.ExportNetConfig; },
                        +[](TfmExport& d) { return d.ExportSignal; }, +[](TfmExport& d) { return d.ExportAllSignals; }}) {
        // An empty answer cancels the save dialog.
        Dialogs.Answer("");
        Export(choice);
    }
    // Each of the six choices reaches its save dialog once, and every one of them is cancelled.
    EXPECT_EQ(Dialogs.Shown.size(), 6u);
    EXPECT_TRUE(std::filesystem::is_empty(Window.ExportFolder()));
    EXPECT_TRUE(Window.Reporter->Messages().empty());
}

// The default name of the seismogram exports: cut before the first ".m" of the file name.
TEST(SeismogramExportName, CutBeforeTheFirstDotM) {
    // Only the file name is searched, and the search is case-sensitive. "A.min.qsf" cuts to "A".
    // "/data.m/EVENT.MBI" gives "" because the folder's ".m" is not part of the name and ".M" does
    // not match. "event.m" still cuts to "event", and a name without ".m" gives "".
    const std::pair<const char*, const char*> cases[] = {
        {"/data/event.mbi", "event"}, {"/data/A.min.qsf", "A"},   {"/data/x.mbj", "x"},
        {"/data/example.qsf", ""},    {"/data.m/EVENT.MBI", ""},  {"event.m", "event"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(SeismogramExportName(path).toStdString(), name) << path;
}

// The processing table, once the processing tab lists the picks: one line per row, cells joined
// by the column separator.
TEST_F(SeismogramExport, TheProcessingTable) {
    // Switching to the processing tab and then processing events lets the tab fill INPList before
    // its rows are counted.
    Seismogram->PControl->setCurrentWidget(Seismogram->TabINP);
    QCoreApplication::processEvents();
    const int rows = Seismogram->INPList->topLevelItemCount();
    ASSERT_GT(rows, 0);
    Dialogs.Answer(Window.File("table.txt"));
    Export([](TfmExport& d) {
        // Checked inside the choice: the table export is only expected to be enabled once the tab
        // lists the picks.
        EXPECT_TRUE(d.ExportTable->isEnabled());
        return d.ExportTable;
    }, [](TfmExport& ADialog) {
        ClickButton(ADialog.DefaultSeparator);
        ADialog.Separator->setEditText(QStringLiteral(";"));
    });
    EXPECT_EQ(Dialogs.Shown.back().Title, QStringLiteral("Export file"));
    const std::vector<std::string> lines = Tavo::SplitTextLines(ReadText(Window.File("table.txt")));
    ASSERT_EQ(lines.size(), std::size_t(rows));
    for (int r = 0; r < rows; ++r)
        EXPECT_EQ(lines[std::size_t(r)].rfind(Seismogram->INPList->topLevelItem(r)->text(0).toStdString() + ";", 0), 0u)
            << lines[std::size_t(r)];
    EXPECT_TRUE(Window.Reporter->Messages().empty());
}

namespace {
std::vector<std::string> FileLines(const std::string& APath) { return Tavo::SplitTextLines(ReadText(APath)); }
} // namespace

// The current channel with a tab, ";" and a two-character separator, and the channels between the
// pair Po/Pe with and without their header.
TEST_F(SeismogramExport, TheChannelAndTheMarkerWindows) {
    // ExportSignal writes the current channel, so the expected lines come from this channel's
    // samples.
    const unsigned channel = static_cast<unsigned>(Seismogram->CurrentChannel);
    const unsigned length = Seismogram->Document.GetChannelLength(channel);
    struct Separator {
        const char* File;
        bool Default;
        const char* Text;
    };
    // The tab case keeps the default separator untouched. The other two click DefaultSeparator and
    // type their own text; "<>" checks a separator of more than one character.
    for (const Separator& s : {Separator{"tab.txt", true, "\t"}, Separator{"semi.txt", false, ";"},
                               Separator{"two.txt", false, "<>"}}) {
        SCOPED_TRACE(s.File);
        Dialogs.Answer(Window.File(s.File));
        Export([](TfmExport& d) { return d.ExportSignal; }, [&](TfmExport& ADialog) {
            if (s.Default) return;
            ClickButton(ADialog.DefaultSeparator);
            ADialog.Separator->setEditText(QString::fromLatin1(s.Text));
        });
        const std::vector<std::string> lines = FileLines(Window.File(s.File));
        // The file has one line per sample of the channel.
        ASSERT_EQ(lines.size(), length);
        for (unsigned i = 0; i < length; i += 101) {
            // The text after the first separator must equal FloatToStr of the sample, so the value
            // is the line's last field. Every 101st line is checked.
            const std::size_t at = lines[i].find(s.Text);
            ASSERT_NE(at, std::string::npos) << lines[i];
            EXPECT_EQ(lines[i].substr(at + std::strlen(s.Text)), Tavo::FloatToStr(Seismogram->Document.GetSample(channel, i)));
        }
    }

    for (const bool header : {false, true}) {
        const std::string file = Window.File(header ? "windows-header.txt" : "windows.txt");
        Dialogs.Answer(file);
        // The marker pair is expected to default to "Po/Pe", the first pair in the combo box. Only
        // the header case clicks ExportHeader.
        Export([](TfmExport& d) { return d.ExportAllSignals; }, [header](TfmExport& ADialog) {
            EXPECT_EQ(ADialog.MarkerType->currentText(), QStringLiteral("Po/Pe"));
            if (header) ClickButton(ADialog.ExportHeader);
        });
        const std::vector<std::string> lines = FileLines(file);
        ASSERT_EQ(lines.size(), 12u);
        // Both files have twelve lines. Only the start of the first line is compared, and it
        // differs between the forms with and without the header.
        EXPECT_EQ(lines[0].rfind(header ? "1\t1\tPo\t" : "13\t", 0), 0u) << lines[0];
    }

    EXPECT_TRUE(Window.Reporter->Messages().empty());
}
