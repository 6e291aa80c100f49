/*
 * Exercises NetFileInfo storage: the CRLF INI-style .ncf file with its save, load and round trip,
 * older version-1.0 files and their defaults, keys Save leaves alone, and malformed files refused
 * with an error naming the file and the bad value. It also covers the solution-file sections, the
 * delimited text export, the XML form and ConvertNetFile's import of the older
 * whitespace-separated net file. The helpers build one fixed three-channel network, compare
 * channels field by field, and count directory entries to prove that a failed write leaves no file
 * behind. Each test works in its own ScratchDir.
 */
#include "main/core/OrvException.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/TextCodec.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

// Builds three channels whose idents (3, 5, 9) differ from their rows (0, 1, 2), so the tests can
// tell row-indexed keys from ident-indexed ones. The arguments follow the saved key order: name,
// ident, component, X, Y, Z, coefficient, active, sample rate. Values such as 1e-7 and 2e20 force
// the exponent form of the number writer.
NetFileInfo ThreeChannels() {
    NetFileInfo net;
    net.Operator = "Jan";
    net.CreationDate = "2024-03-05";
    net.Description = "Test network";
    net.AddChannel("S3", 3, "ZZ", 1.5, -2.25, 300, 1e-7, true, 250);
    net.AddChannel("S5", 5, "NS", 12.5, 0, -7, 0.5, false, 500);
    net.AddChannel("S9", 9, "EW", 0.1, 2e20, 0, 3, true, 0);
    return net;
}

// ASSERT_EQ in a void helper returns only from this helper, so a count mismatch skips the row
// checks but the calling test goes on. EXPECT_EQ on doubles is exact, so a round trip has to
// reproduce every value bit for bit.
void ExpectSameChannels(const NetFileInfo& A, const NetFileInfo& B) {
    ASSERT_EQ(A.GetCount(), B.GetCount());
    for (int row = 0; row < A.GetCount(); ++row) {
        const NetChannel& a = A.Channels[static_cast<std::size_t>(row)];
        const NetChannel& b = B.Channels[static_cast<std::size_t>(row)];
        EXPECT_EQ(a.Name, b.Name) << row;
        EXPECT_EQ(a.Ident, b.Ident) << row;
        EXPECT_EQ(a.Component, b.Component) << row;
        EXPECT_EQ(a.X, b.X) << row;
        EXPECT_EQ(a.Y, b.Y) << row;
        EXPECT_EQ(a.Z, b.Z) << row;
        EXPECT_EQ(a.Coeff, b.Coeff) << row;
        EXPECT_EQ(a.Active, b.Active) << row;
        EXPECT_EQ(a.SampleRate, b.SampleRate) << row;
    }
}

// Counts only the direct entries of the directory, without recursing. The tests use it to show
// that a failed save or conversion leaves no temporary or partial file.
std::size_t EntriesIn(const std::filesystem::path& ADir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(ADir)) ++n;
    return n;
}

// A version-1.0 file as the older program wrote it: no NCFVersion, Coefficient instead of Active.
const char* const KOldFile =
    "[Info]\r\nStations=3\r\nOperator=Ann\r\nSampleRate=200\r\n"
    "[NetData]\r\n"
    "CH000Name=A\r\nCH000Ident=1\r\nCH000Sklad=ZZ\r\nCH000X=12,5\r\nCH000Y=12.5\r\nCH000Coefficient=1\r\n"
    "CH001Name=B\r\nCH001Ident=2\r\nCH001Active=0\r\nCH001Coefficient=0\r\nCH001SampleRate=100\r\n"
    "CH002Ident=3\r\nCH002Active=1\r\n";

} // namespace

// find(...) == 0 means the file begins exactly with this [Info] block, with nothing in front of
// it. Save writes NCFVersion=1.1 and ById=1, and channel keys carry the row number, so CH000 holds
// ident 3.
TEST(NetFileStorage, NcfRoundTripKeepsIdentsInRowOrder) {
    ScratchDir dir;
    const std::string file = dir.File("net.ncf");
    const NetFileInfo net = ThreeChannels();
    net.Save(file);
    const std::string text = ReadText(file);
    EXPECT_EQ(text.find("[Info]\r\nStations=3\r\nOperator=Jan\r\nCreationDate=2024-03-05\r\n"
                        "Description=Test network\r\nNCFVersion=1.1\r\nById=1\r\n"), 0u) << text;
    EXPECT_NE(text.find("CH000Name=S3\r\nCH000Ident=3\r\nCH000Sklad=ZZ\r\nCH000X=1.5\r\nCH000Y=-2.25\r\n"
                        "CH000Z=300\r\nCH000Coeff=1E-7\r\nCH000Active=1\r\nCH000SampleRate=250\r\n"),
              std::string::npos) << text;
    // Row 2 holds ident 9, which shows again that the key prefix is the row and not the ident.
    EXPECT_NE(text.find("CH002Ident=9"), std::string::npos);

    NetFileInfo back;
    ASSERT_TRUE(back.Load(file)) << back.ErrorText;
    ExpectSameChannels(back, net);
    EXPECT_EQ(back.Operator, "Jan");
    EXPECT_EQ(back.Description, "Test network");
    EXPECT_EQ(back.NCFVersion, "1.1");
    EXPECT_TRUE(back.ById);
}

// The network starts with three channels, ById false and an operator set. A missing file still
// loads successfully, and every field ends up at its default, so Load resets the state instead of
// merging into it.
TEST(NetFileStorage, MissingFileIsAnEmptyVersion10Network) {
    ScratchDir dir;
    NetFileInfo net = ThreeChannels();
    net.ById = false;
    ASSERT_TRUE(net.Load(dir.File("none.ncf")));
    EXPECT_EQ(net.GetCount(), 0);
    EXPECT_EQ(net.NCFVersion, "1.0");
    EXPECT_TRUE(net.ById);
    EXPECT_EQ(net.Operator, "");
}

// The old file writes X with a comma and Y with a point, and both read as 12.5. A row without
// SampleRate takes the [Info] value (200), while row 1 keeps its own 100. Row 2 has only Ident and
// Active, so its name and component read empty and its coefficient reads 0.
TEST(NetFileStorage, OlderFileReadsWithItsDefaults) {
    ScratchDir dir;
    WriteText(dir.File("old.ncf"), KOldFile);
    NetFileInfo net;
    ASSERT_TRUE(net.Load(dir.File("old.ncf"))) << net.ErrorText;
    EXPECT_EQ(net.NCFVersion, "1.0");
    EXPECT_TRUE(net.ById);
    ASSERT_EQ(net.GetCount(), 3);
    EXPECT_TRUE(net.GetActiveByRow(0));   // Coefficient 1, no Active key
    EXPECT_FALSE(net.GetActiveByRow(1));  // Active 0, Coefficient 0
    EXPECT_TRUE(net.GetActiveByRow(2));
    EXPECT_EQ(net.GetChannelByRow(0).X, 12.5);
    EXPECT_EQ(net.GetChannelByRow(0).Y, 12.5);
    EXPECT_EQ(net.GetSampleRateByRow(0), 200);
    EXPECT_EQ(net.GetSampleRateByRow(1), 100);
    EXPECT_EQ(net.GetNameByRow(2), "");
    EXPECT_EQ(net.GetComponentByRow(2), "");
    EXPECT_EQ(net.GetCoeffByRow(2), 0.0);
}

// Row 0 was active only through Coefficient=1 in the old file. After the flag is cleared and
// saved, the reload must read false, and row 2 must stay active, so the change stays on one row.
TEST(NetFileStorage, DeactivatedChannelStaysDeactivated) {
    ScratchDir dir;
    const std::string file = dir.File("old.ncf");
    WriteText(file, KOldFile);
    NetFileInfo net;
    ASSERT_TRUE(net.Load(file));
    ASSERT_TRUE(net.GetActiveByRow(0));
    net.GetChannelByRow(0).Active = false;
    net.Save(file);
    NetFileInfo back;
    ASSERT_TRUE(back.Load(file)) << back.ErrorText;
    EXPECT_FALSE(back.GetActiveByRow(0));
    EXPECT_TRUE(back.GetActiveByRow(2));
}

// Save onto an existing file updates it in place. Keys it does not write (MinSamples, Density, Vp)
// and whole foreign sections survive the save.
TEST(NetFileStorage, SavingOverAFileKeepsKeysItDoesNotWrite) {
    ScratchDir dir;
    const std::string file = dir.File("imp.ncf");
    WriteText(file, "[Info]\r\nStations=1\r\nMinSamples=64\r\n[NetData]\r\nCH000Name=A\r\nCH000Density=5\r\n"
                    "CH000Vp=6000\r\n[FileInfo]\r\nGenerator=Tavo 3.9.3\r\n");
    NetFileInfo net;
    ASSERT_TRUE(net.Load(file));
    net.Save(file);
    const std::string text = ReadText(file);
    for (const char* kept : {"MinSamples=64", "CH000Density=5", "CH000Vp=6000", "[FileInfo]", "Generator=Tavo 3.9.3"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

// For each case Load must return false, and ErrorText must name the file and quote the offending
// part. channelsKept is the number of rows stored before the failure. In "gap" CH000 is read and
// loading stops at the missing CH001. Counts of 100000 or -2 keep nothing. The 400-zero mantissa
// with e-3 is still about 1e397, too large, and the message quotes it shortened in the middle. The
// unreadable bytes lack an [Info] section, so the error names that section.
TEST(NetFileStorage, BadFilesFailWithAClearError) {
    ScratchDir dir;
    struct Case { const char* name; std::string content; const char* says; int channelsKept; };
    const Case cases[] = {
        {"gap.ncf", "[Info]\r\nStations=3\r\n[NetData]\r\nCH000Ident=1\r\nCH002Ident=3\r\n", "CH001", 1},
        {"many.ncf", "[Info]\r\nStations=100000\r\n", "100000", 0},
        {"negative.ncf", "[Info]\r\nStations=-2\r\n", "-2", 0},
        {"nan.ncf", "[Info]\r\nStations=2\r\n[NetData]\r\nCH000X=1\r\nCH001X=nan\r\n", "nan", 1},
        {"letters.ncf", "[Info]\r\nStations=1\r\n[NetData]\r\nCH000Z=deep\r\n", "deep", 0},
        {"huge.ncf", "[Info]\r\nStations=1\r\n[NetData]\r\nCH000Y=1" + std::string(400, '0') + "e-3\r\n",
         "The value \"1000000000000000000...000000000000000e-3\" of NetData/CH000Y is too large.", 0},
        {"garbage.ncf", std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe", 10), "[Info]", 0},
    };
    // Each case gets a fresh NetFileInfo, so channelsKept counts only what this one load stored.
    for (const Case& c : cases) {
        WriteText(dir.File(c.name), c.content);
        NetFileInfo net;
        EXPECT_FALSE(net.Load(dir.File(c.name))) << c.name;
        EXPECT_NE(net.ErrorText.find(c.name), std::string::npos) << net.ErrorText;
        EXPECT_NE(net.ErrorText.find(c.says), std::string::npos) << net.ErrorText;
        EXPECT_EQ(net.GetCount(), c.channelsKept) << c.name;
    }
    // A missing file loads as an empty network, but a path that names a directory fails.
    NetFileInfo net;
    EXPECT_FALSE(net.Load(dir.Path().string()));
}

// Saving into a subdirectory that does not exist throws, and the scratch directory must stay empty
// afterwards.
TEST(NetFileStorage, FailedSaveLeavesNothingBehind) {
    ScratchDir dir;
    EXPECT_THROW(ThreeChannels().Save(dir.File("none/x.ncf")), Orvanda::OrvException);
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);
}

// WriteIni and ReadIni use their own layout, distinct from the .ncf file: one NetInfo section,
// then one ChnlNNN section per row with unprefixed keys in a fixed order.
TEST(NetFileStorage, SolutionFileSectionsRoundTrip) {
    const NetFileInfo net = ThreeChannels();
    IniFile ini;
    net.WriteIni(ini);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"NetInfo", "Chnl000", "Chnl001", "Chnl002"}));
    EXPECT_EQ(ini.ReadSection("Chnl001"), (std::vector<std::string>{"Name", "Ident", "Sklad", "X", "Y", "Z",
                                                                      "Coeff", "Active", "SampleRate"}));
    EXPECT_EQ(ini.ReadString("Chnl002", "Ident", ""), "9");
    NetFileInfo back;
    back.ReadIni(ini);
    ExpectSameChannels(back, net);
    EXPECT_EQ(back.Operator, "Jan");

    // Missing string keys read as "0" here, whereas Load gives "". Coefficient=1 without an Active
    // key leaves the channel inactive, and the sample rate falls back to NetInfo's 50.
    IniFile sparse;
    sparse.SetText("[NetInfo]\r\nStations=1\r\nSampleRate=50\r\n[Chnl000]\r\nIdent=4\r\nCoefficient=1\r\n");
    NetFileInfo s;
    s.ReadIni(sparse);
    EXPECT_EQ(s.CreationDate, "0");
    EXPECT_EQ(s.Description, "0");
    EXPECT_EQ(s.NCFVersion, "1.0");
    EXPECT_EQ(s.GetNameByRow(0), "0");
    EXPECT_FALSE(s.GetActiveByRow(0));
    EXPECT_EQ(s.GetSampleRateByRow(0), 50);

    // Stations=2 with only Chnl000 present makes ReadIni throw, where Load would return false.
    IniFile gap;
    gap.SetText("[NetInfo]\r\nStations=2\r\n[Chnl000]\r\nIdent=4\r\n");
    NetFileInfo g;
    EXPECT_THROW(g.ReadIni(gap), Orvanda::OrvException);
}

// Each exported line holds name, ident, component, X, Y, Z and coefficient, then "+" or "-" for
// active, all joined by the given separator and ended with CRLF. The sample rate is not exported,
// and 1e20 prints as "1E20". On failure the function returns false and error starts with fixed
// text and the path, then a detail in braces ending "}.".
TEST(NetFileStorage, TextExportLines) {
    ScratchDir dir;
    NetFileInfo net;
    net.AddChannel("S1", 3, "ZZ", 1, 2, 3, 0.5, true, 0);
    net.AddChannel("S2", 4, "NS", -1.5, 0, 1e20, 2, false, 0);
    std::string error;
    ASSERT_TRUE(net.ExportText(dir.File("net.txt"), ";", error)) << error;
    EXPECT_EQ(ReadText(dir.File("net.txt")), "S1;3;ZZ;1;2;3;0.5;+\r\nS2;4;NS;-1.5;0;1E20;2;-\r\n");
    EXPECT_FALSE(net.ExportText(dir.File("none/net.txt"), ";", error));
    // rfind(prefix, 0) == 0 is a starts-with test.
    EXPECT_EQ(error.rfind("Error occured while exporting file " + dir.File("none/net.txt") + " {", 0), 0u) << error;
    EXPECT_EQ(error.substr(error.size() - 2), "}.");
}

// The export is Windows-1250 text; a first station whose name begins with the characters that the
// UTF-8 mark's bytes spell in the code page keeps them when the file is read back.
TEST(NetFileStorage, TextExportKeepsANameThatBeginsLikeTheMark) {
    ScratchDir dir;
    NetFileInfo net;
    net.AddChannel("ď»żS1", 3, "ZZ", 1, 2, 3, 0.5, true, 0);
    std::string error;
    ASSERT_TRUE(net.ExportText(dir.File("net.txt"), ";", error)) << error;
    // ReadText returns the raw bytes, and DecodeFileText converts them. The expected line shows
    // that no character is dropped from the start of the name.
    EXPECT_EQ(DecodeFileText(ReadText(dir.File("net.txt"))), "ď»żS1;3;ZZ;1;2;3;0.5;+\r\n");
}

// WriteXML returns the node it built and leaves the exporter's CurrentNode where it was. On an
// empty network that node has count="0" and no children.
TEST(NetFileStorage, XmlForms) {
    ScratchDir dir;
    XMLExporter doc;
    const XMLNode root = doc.CurrentNode;
    const XMLNode empty = NetFileInfo().WriteXML(doc);
    EXPECT_EQ(doc.CurrentNode, root);
    EXPECT_STREQ(empty.attribute("count").value(), "0");
    EXPECT_FALSE(empty.first_child());

    const std::string file = dir.File("net.xml");
    ThreeChannels().SaveXML(file);
    const std::string text = ReadText(file);
    pugi::xml_document parsed;
    // The first three bytes of the saved file come before the XML text, so parsing starts after
    // them.
    ASSERT_TRUE(parsed.load_string(text.c_str() + 3));
    const pugi::xml_node network = parsed.child("tavo").child("data").child("network");
    EXPECT_STREQ(network.attribute("version").value(), "1.0");
    EXPECT_STREQ(network.attribute("count").value(), "3");
    // The network element carries version 1.0 and each channel carries 1.1. The param names differ
    // from the .ncf keys: magnification for the coefficient, sampling_rate, and active written as
    // false or true.
    const pugi::xml_node second = network.child("channel").next_sibling("channel");
    EXPECT_STREQ(second.attribute("version").value(), "1.1");
    EXPECT_STREQ(second.attribute("id").value(), "5");
    EXPECT_STREQ(second.attribute("name").value(), "S5");
    std::vector<std::string> params;
    for (pugi::xml_node p : second.children("param"))
        params.push_back(std::string(p.attribute("name").value()) + "=" + p.attribute("value").value());
    EXPECT_EQ(params, (std::vector<std::string>{"name=S5", "id=5", "component=NS", "x=12.5", "y=0", "z=-7",
                                                "magnification=0.5", "active=false", "sampling_rate=500"}));
    const pugi::xml_node contents =
        parsed.child("tavo").child("header").find_child_by_attribute("param", "name", "contents");
    EXPECT_STREQ(contents.attribute("value").value(), "network");
    EXPECT_THROW(ThreeChannels().SaveXML(dir.File("none/x.xml")), Orvanda::OrvException);
}

// The header tokens map in order to Stations, SampleRate, MinSamples, Attenuation, BufferLength,
// Param1 and FileType, with tabs and newlines separating tokens like spaces. A station line holds
// name, ident followed by a component letter, X, Y, Z, density, Vp and coefficient. Z, E and N
// become ZZ, EW and NS, while Q is kept as it is. Density 0 makes the channel inactive, as in ST2,
// while 5 and 1 make it active. The coefficient accepts a comma and an exponent.
TEST(NetFileStorage, OlderProgramsNetFileIsImported) {
    ScratchDir dir;
    const std::string source = dir.File("MINE.NET");
    WriteText(source, "4 500 64\t3 1024\n0 1\n"
                      "ST1 12Z 100 200 -300 5 6000 1.5\n"
                      "ST2 7Q 1 2 3 0 6000 0,25\n"
                      "ST3 13E 1 2 3 1 6000 2\n"
                      "ST4 0N 1 2 3 1 6000 1e3\n");
    const std::string target = dir.File("mine.ncf");
    ASSERT_TRUE(ConvertNetFile(source, target, "Operator One"));
    const std::string text = ReadText(target);
    EXPECT_EQ(text.find("[Info]\r\nStations=4\r\nSampleRate=500\r\nMinSamples=64\r\nAttenuation=3\r\n"
                        "BufferLength=1024\r\nParam1=0\r\nFileType=1\r\nOperator=Operator One\r\n"
                        "Description=Imported from " + source + "\r\nCreationDate="), 0u) << text;
    EXPECT_NE(text.find("CH000Name=ST1\r\nCH000Ident=12\r\nCH000Sklad=ZZ\r\nCH000X=100\r\nCH000Y=200\r\n"
                        "CH000Z=-300\r\nCH000Density=5\r\nCH000Active=1\r\nCH000Vp=6000\r\nCH000Coeff=1.5\r\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("[FileInfo]\r\nGenerator=Tavo 3.9.3\r\nVersion=3.9.3\r\nMajorVersion=3\r\n"
                        "MinorVersion=9\r\nRelease=3\r\n"), std::string::npos) << text;

    // The converted file loads as version 1.1 with ById false. Ident 0 on the fourth line reads
    // back as 4, and row 0 takes the header rate of 500.
    NetFileInfo net;
    ASSERT_TRUE(net.Load(target)) << net.ErrorText;
    EXPECT_EQ(net.NCFVersion, "1.1");
    EXPECT_FALSE(net.ById);
    EXPECT_EQ(net.Operator, "Operator One");
    ASSERT_EQ(net.GetCount(), 4);
    EXPECT_EQ(net.GetChannelByRow(1).Component, "Q");
    EXPECT_FALSE(net.GetActiveByRow(1));
    EXPECT_EQ(net.GetCoeffByRow(1), 0.25);
    EXPECT_EQ(net.GetComponentByRow(2), "EW");
    EXPECT_TRUE(net.GetActiveByRow(2));
    EXPECT_EQ(net.GetIdentByRow(3), 4);
    EXPECT_EQ(net.GetComponentByRow(3), "NS");
    EXPECT_EQ(net.GetCoeffByRow(3), 1000);
    EXPECT_EQ(net.GetSampleRateByRow(0), 500);
}

// Each bad source must return false and leave the existing target byte for byte. The cases cover
// an empty file, a short header, a non-numeric header field, a short station line, an ident
// without digits or with a letter first, a non-numeric coefficient, a fractional X, a
// 256-character name, a negative count and a huge count.
TEST(NetFileStorage, BadNetFilesFailAndLeaveTheDestination) {
    ScratchDir dir;
    const std::string target = dir.File("keep.ncf");
    WriteText(target, "[Info]\r\nStations=0\r\n");
    const std::string longToken(256, 'x');
    const char* const header = "1 500 64 3 1024 0 1\n";
    const std::string cases[] = {
        "",
        "1 500 64",
        "1 500 64 3 1024 zero 1\n",
        std::string(header) + "ST1 12Z 100 200",
        std::string(header) + "ST1 Z 1 2 3 1 6000 1.5",
        std::string(header) + "ST1 xZ 1 2 3 1 6000 1.5",
        std::string(header) + "ST1 12Z 1 2 3 1 6000 many",
        std::string(header) + "ST1 12Z 1.5 2 3 1 6000 1",
        std::string(header) + longToken + " 12Z 1 2 3 1 6000 1.5",
        "-1 500 64 3 1024 0 1\n",
        "99999999 500 64 3 1024 0 1\n",
    };
    for (const std::string& c : cases) {
        WriteText(dir.File("bad.net"), c);
        EXPECT_FALSE(ConvertNetFile(dir.File("bad.net"), target, "op")) << c;
        EXPECT_EQ(ReadText(target), "[Info]\r\nStations=0\r\n") << c;
    }
    EXPECT_FALSE(ConvertNetFile(dir.File("missing.net"), target, "op"));
    // Only bad.net and keep.ncf remain, so no failed conversion left a temporary file.
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
    // A 255-character name converts, which puts the name limit between 255 and 256 characters.
    WriteText(dir.File("ok.net"), std::string(header) + std::string(255, 'n') + " 12Z 1 2 3 1 6000 1.5");
    EXPECT_TRUE(ConvertNetFile(dir.File("ok.net"), target, "op"));
}
