// The worker's exports: the XML document with its grouping, the text table beside it and the text
// form of the result lists; failed writes leave old files as they were.
#include "main/spectral/SpectralExports.h"
#include "main/spectral/frameFFTSpectrumThread.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <sys/stat.h>

using namespace Tavo;
using namespace Tavo::SpectralTesting;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

// Members are built in declaration order, so the view exists before the worker that points at it,
// and the worker is destroyed before the view.
struct Fixture {
    ScopedHeadlessReporter Reporter;
    HeadlessSpectralView View;
    frameFFTSpectrumThread Worker{&View};
    ScratchDir Dir;
    // The worker copies the view's settings at the start of each RunCycle, so this exponent
    // applies to every analysis in the fixture.
    Fixture() { View.Settings.FFTLengthExponent = 8; }
    void Add(std::int32_t ASerial, const std::string& AFile, std::int32_t AChannel) {
        Worker.AddSelection(SmallSelection(ASerial, AChannel, AFile));
        // One pass pulls the settings and analyses at most one queued selection, so after each Add
        // the selection it queued has been analysed.
        Worker.RunCycle();
    }
};

pugi::xml_document Load(const std::string& AFile) {
    pugi::xml_document doc;
    // A failed load is reported, but the empty document is still returned; child lookups on it
    // give empty nodes and fail the later checks.
    EXPECT_TRUE(doc.load_file(AFile.c_str())) << AFile;
    return doc;
}

// Splits on CR LF. A last line without CR LF fails the test and is dropped, and an empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& AText) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < AText.size()) {
        const std::size_t end = AText.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        lines.push_back(AText.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace

TEST(SpectralExports, EmptyExport) {
    Fixture f;
    const std::string xml = f.Dir.File("out.xml");
    // The export succeeds even with no analysed selections.
    ASSERT_TRUE(f.Worker.ExportXML(xml));
    const auto doc = Load(xml);
    const pugi::xml_node tavo = doc.child("tavo");
    EXPECT_STREQ(tavo.child("header").find_child_by_attribute("param", "name", "contents").attribute("value").value(),
                 "selections");
    const pugi::xml_node selections = tavo.child("data").child("selections");
    std::vector<std::string> exported;
    // Each entry must have "section" as its first attribute; with default settings all five
    // sections are listed, in this order, as false.
    for (pugi::xml_node e : selections.children()) {
        EXPECT_STREQ(e.name(), "exported");
        EXPECT_STREQ(e.first_attribute().name(), "section");
        exported.push_back(std::string(e.attribute("section").value()) + "=" + e.attribute("exported").value());
    }
    EXPECT_EQ(exported, (std::vector<std::string>{"velocity_waveform_raw=false", "velocity_waveform=false",
                                                  "displacement_waveform=false", "velocity_spectrum=false",
                                                  "displacement_spectrum=false"}));
    // Without ExportSettings the document carries no settings element.
    EXPECT_FALSE(tavo.child("data").child("settings"));
    // The table file is still written, empty.
    EXPECT_EQ(ReadText(f.Dir.File("out-spekt.txt")), "");
}

TEST(SpectralExports, GroupsByFileAndChannel) {
    Fixture f;
    // Set on the view, so the snapshot taken by the next RunCycle carries them.
    f.View.Settings.ExportSettings = true;
    f.View.Settings.ExportVelocitySpectrum = true;
    f.Add(1, "b.mbi", 1);
    f.Add(2, "a.mbi", 2);
    f.Add(3, "b.mbi", 3);
    f.Add(4, "b.mbi", 1);
    f.Add(5, "A.mbi", 1);
    // Code 2 unchecks serial 4 and code 7 locks serial 3; both take effect in the RunCycle below.
    f.Worker.PostCommand(2, 4); // unchecked and locked selections are exported too
    f.Worker.PostCommand(7, 3);
    f.Worker.RunCycle();
    const std::string xml = f.Dir.File("event.xml");
    ASSERT_TRUE(f.Worker.ExportXML(xml));
    const auto doc = Load(xml);
    const pugi::xml_node data = doc.child("tavo").child("data");
    std::vector<std::string> contents;
    for (pugi::xml_node p : doc.child("tavo").child("header").children("param"))
        if (std::string(p.attribute("name").value()) == "contents") contents.push_back(p.attribute("value").value());
    EXPECT_EQ(contents, (std::vector<std::string>{"selections", "settings"}));
    EXPECT_STREQ(data.first_child().name(), "settings");
    EXPECT_STREQ(data.child("settings").attribute("module").value(), "spectral_analysis");

    // One `file` per exact name, in an order that ignores case; one group per channel; the
    // selections of a group in processing order.
    std::vector<std::string> layout;
    for (pugi::xml_node file : data.child("selections").children("file"))
        for (pugi::xml_node group : file.children("selectiongroup")) {
            std::string ids;
            for (pugi::xml_node sel : group.children("selection")) ids += std::string(" ") + sel.attribute("id").value();
            layout.push_back(std::string(file.attribute("name").value()) + "/" + group.attribute("channel").value() +
                             ":" + ids);
        }
    // Names that differ only in case stay separate files but sort next to each other; b.mbi
    // channel 1 holds 1 then 4 in processing order.
    EXPECT_EQ(layout, (std::vector<std::string>{"A.mbi/1: 5", "a.mbi/2: 2", "b.mbi/1: 1 4", "b.mbi/3: 3"}));
    const pugi::xml_node first = data.child("selections").child("file").child("selectiongroup").child("selection");
    // With only the velocity spectrum asked for, a selection carries a spectrum element and no
    // waveform element.
    EXPECT_TRUE(first.child("spectrum"));
    EXPECT_FALSE(first.child("waveform"));

    // The table goes file by file, in processing order within a file, with the file's position as id.
    const std::vector<std::string> lines = Lines(ReadText(f.Dir.File("event-spekt.txt")));
    // The header plus one line for each of the five selections.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], SpectralTableHeader);
    std::vector<std::string> ids;
    // find(';', 2) finds the second separator when the first field has one character, e.g.
    // "3;1;..." gives "3;1": the file's position and the channel.
    for (std::size_t i = 1; i < lines.size(); ++i) ids.push_back(lines[i].substr(0, lines[i].find(';', 2)));
    EXPECT_EQ(ids, (std::vector<std::string>{"1;1", "2;2", "3;1", "3;3", "3;1"}));
    // The first line belongs to selection 5 in A.mbi, the first file, with id 1.
    EXPECT_EQ(lines[1], SpectralTableLine(*f.Worker.Find(5), 1));
}

TEST(SpectralExports, TableLine) {
    Selection s;
    s.Channel = 12;
    s.Distance = 5234.6;
    s.VelocityInSource = 4800;
    s.PathQualityFactor = 412.5;
    s.StartMarker.WaveType = wtPrimary;
    s.BeforeCorrection = {5.7311e-10, 5.8096e-13, 2.7201e-7, 4.96, 0, -100, 0, 0, 0, 0, 0};
    s.Final = {6.2e-10, 6.1e-13, 2.8e-7, 5.04, 1.0049e13, 2.6014, 2.346e6, 177.85, 7.7734e5, 4988.1, 4.7328e-3};
    // Distance 5234.6 is written as 5235 and the quality factor 412.5 as 413. The
    // before-correction values come first, with k ahead of j, then the final ones in the same
    // order, then the wave letter and the final source values from the moment on.
    EXPECT_EQ(SpectralTableLine(s, 3), "3;12;5235;4800;413;5.81E-13;5.73E-10;2.72E-07;5.0;6.10E-13;6.20E-10;"
                                       "2.80E-07;5.0;P;1.00E+13;2.60E+00;2.35E+06;1.78E+02;7.77E+05;4.99E+03");
    s.StartMarker.WaveType = wtDefault;
    // A default wave type is written as "S".
    EXPECT_NE(SpectralTableLine(s, 3).find(";S;"), std::string::npos);
}

TEST(SpectralExports, TableFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"/out/event.xml", "/out/event-spekt.txt"},
        {"/out/a.xml.xml", "/out/a-spekt.txt"},
        {"/out/event.XML", "/out/event.XML-spekt.txt"},
        {"/data.xml/event", "/data.xml/event-spekt.txt"},
        {"event", "event-spekt.txt"},
    };
    // The cut is made at the first ".xml" in the file name, never in a directory; ".XML" does not
    // match, so the whole name is kept.
    for (const auto& [xml, table] : cases) EXPECT_EQ(frameFFTSpectrumThread::TableFileName(xml), table) << xml;
}

TEST(SpectralExports, TextExportFollowsTheFilters) {
    Fixture f;
    f.Add(1, "a.mbi", 1);
    f.Add(2, "a.mbi", 1);
    f.Add(3, "a.mbi", 1);
    const std::string txt = f.Dir.File("result.txt");
    ASSERT_TRUE(f.Worker.ExportTXT(txt));
    EXPECT_EQ(ReadText(txt), f.Worker.OutputList().Text());
    // Header, three rows and the three statistics rows.
    EXPECT_EQ(Lines(ReadText(txt)).size(), 1u + 3u + 3u);

    f.View.Settings.CheckedOnly = true;
    f.Worker.PostCommand(2, 2);
    f.Worker.PostCommand(2, 3);
    // Code 10 rebuilds the lists in the same pass, which also picks up CheckedOnly from the new
    // snapshot.
    f.Worker.PostCommand(10);
    f.Worker.RunCycle();
    ASSERT_TRUE(f.Worker.ExportTXT(txt));
    const auto lines = Lines(ReadText(txt));
    // Only serial 1 is left; with fewer than two rows there are no statistics rows, so header plus
    // one line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 4), "1;1;");
}

TEST(SpectralExports, FailedWritesLeaveOldFilesIntact) {
    Fixture f;
    f.Add(1, "a.mbi", 1);
    const std::string missing = f.Dir.File("missing/out.xml");
    EXPECT_FALSE(f.Worker.ExportXML(missing));
    EXPECT_FALSE(f.Worker.ExportTXT(f.Dir.File("missing/out.txt")));
    // A failed export into a missing directory does not create that directory.
    EXPECT_FALSE(std::filesystem::exists(f.Dir.File("missing")));

    const struct {
        const char* Name;
        const char* Locked;
        bool Xml;
    } cases[] = {{"read-only XML", "old.xml", true}, {"read-only table", "old-spekt.txt", true},
                 {"read-only text", "old.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        const std::string locked = dir.File(c.Locked);
        WriteText(locked, "keep me");
        ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
        // In the read-only table case the XML name is old.xml, whose table is old-spekt.txt.
        EXPECT_FALSE(c.Xml ? f.Worker.ExportXML(dir.File("old.xml")) : f.Worker.ExportTXT(locked));
        EXPECT_EQ(ReadText(locked), "keep me");
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) (void)entry, ++files;
        // Any leftover temporary file raises the count; the table case allows one file besides the
        // locked table.
        EXPECT_EQ(files, std::string(c.Locked) == "old-spekt.txt" ? 2 : 1) << "no temporary file stays";
    }
}
