// The seismogram window's marker-window export and the printing of its lists.
#include "main/seismogram/window/tests/PickingTesting.h"

#include "main/core/testing/TestFiles.h"
#include "main/core/ui/ListFillers.h"
#include "main/core/ui/PrintSupport.h"

#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::PickingTesting;
using Tavo::DocumentTesting::TestChannel;

namespace {

// Makes ACount channels named S1000, S1001, … at rate 10, with samples counting up from c*100, so
// channel 2 holds 200, 201, …. While ASamples stays at or below 100, each value tells which
// channel and which sample it is.
std::vector<TestChannel> CountingChannels(int ACount, int ASamples) {
    std::vector<TestChannel> channels;
    for (int c = 0; c < ACount; ++c) {
        TestChannel testChannel{.Name = "S" + std::to_string(1000 + c), .Rate = 10};
        for (int i = 0; i < ASamples; ++i) testChannel.Samples.push_back(c * 100 + i);
        channels.push_back(testChannel);
    }
    return channels;
}

TEST(UtilitiesWindow, ExportsTheMarkerWindowsOfEveryNetworkChannel) {
    // The marker text sets Po and Pe in section [00] and, in the other order, in section [02]; the
    // channel in between gets no markers.
    PickingWindow window(CountingChannels(3, 10), "[00]\r\nPo=0.2\r\nPe=0.5\r\n[02]\r\nPe=0.4\r\nPo=0.3\r\n");
    Testing::ScratchDir dir;
    window->ExportMarkerWindows(dir.File("plain.txt"), "Po / Pe", false, true);
    // At rate 10, Po=0.2 and Pe=0.5 on channel 0 fall on samples 2 and 5, giving a count of 4 and
    // then 2 3 4 5. On channel 2, 0.3 and 0.4 give 203 and 204. The marker-less channel writes no
    // row, and the order of the keys inside a section makes no difference.
    EXPECT_EQ(Testing::ReadText(dir.File("plain.txt")), "4\t2\t3\t4\t5\t\r\n2\t203\t204\t\r\n");
    // The pair text carries spaces here but the header holds the bare names. Only the first 22
    // characters, the start of the header, are compared.
    window->ExportMarkerWindows(dir.File("header.txt"), " Po/Pe ", true, true);
    EXPECT_EQ(Testing::ReadText(dir.File("header.txt")).substr(0, 22), "1\t1\tPo\t2\tPe\t5\t0\t0\t0\t4\t");

    // Only all channels are exported; a folder that is not there is reported.
    window->ExportMarkerWindows(dir.File("none.txt"), "Po/Pe", true, false);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.txt")));
    window->ExportMarkerWindows(dir.File("missing/x.txt"), "Po/Pe", true, true);
    const auto messages = window.Reporter().Messages();
    // The call with the last flag false adds no message, so after both calls exactly one is
    // reported: the missing-folder one.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Failed to export file: " + dir.File("missing/x.txt") +
                                    "\nCannot create a temporary file for " + dir.File("missing/x.txt") +
                                    ": No such file or directory");
}

// Prints to a PDF file instead of asking.
class PdfPrinting : public PrintDialogFactory {
public:
    explicit PdfPrinting(std::string AFile) : FFile(std::move(AFile)) {}
    // Points the printer at FFile as a PDF without showing anything and returns Answer. False
    // makes the caller treat the print as cancelled, as the missing file afterwards shows.
    bool ExecPrintDialog(QPrinter& APrinter, QWidget*) override {
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(QString::fromStdString(FFile));
        return Answer;
    }
    bool Answer = true;

private:
    std::string FFile;
};

TEST(UtilitiesWindow, PrintsTheStationListOverSeveralPagesWithItsHeader) {
    // 150 channels are enough to need more than one page, which the page-count assertion below
    // checks.
    PickingWindow window(CountingChannels(150, 5));
    window->NetList->setHeaderLabels({"Channel", "ID", "Type", "X", "Y", "Z", "Magnification", "Active", "Polarity"});
    FillStationList(window->Document.GetNetwork(), window->NetList);
    // The network tab is made current so that PrintList prints the station list and not another
    // list.
    window->PControl->setCurrentWidget(window->TabSiec);
    Testing::ScratchDir dir;
    PdfPrinting printing(dir.File("list.pdf"));
    // InstallPrintDialogs hands back the factory it replaces, which is put back once both prints
    // are done.
    PrintDialogFactory* previous = InstallPrintDialogs(&printing);
    printing.Answer = false;
    window->PrintList();
    EXPECT_FALSE(std::filesystem::exists(dir.File("list.pdf"))) << "cancelled";
    printing.Answer = true;
    window->PrintList();
    InstallPrintDialogs(previous);
    // The PDF file name and format that the fake dialog set are cleared from the program's
    // printer, so a later print does not go to this scratch file.
    ProgramPrinter().setOutputFileName(QString());
    ProgramPrinter().setOutputFormat(QPrinter::NativeFormat);

    // With -layout and the output "-", pdftotext writes the page text to standard output. The
    // program must be found on the PATH, and the wait is limited to 60 s.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(dir.File("list.pdf")),
                                                  QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    ASSERT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const std::string text = pdftotext.readAllStandardOutput().toStdString();
    std::vector<std::string> pages;
    // pdftotext ends each page with a form feed, so splitting on it gives one string per page. A
    // blank piece after the last one is dropped by the loop below.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\f', start);
        if (end == std::string::npos) end = text.size();
        pages.push_back(text.substr(start, end - start));
    }
    while (!pages.empty() && pages.back().find_first_not_of(" \r\n") == std::string::npos) pages.pop_back();
    ASSERT_GE(pages.size(), 2u) << text;
    // Every page, not just the first, must repeat the header captions.
    for (const std::string& page : pages)
        for (const char* caption : {"Channel", "Magnification", "Polarity"})
            EXPECT_NE(page.find(caption), std::string::npos) << caption << " on\n" << page;
    for (int c = 0; c < 150; ++c) EXPECT_NE(text.find("S" + std::to_string(1000 + c)), std::string::npos) << c;
}

} // namespace
