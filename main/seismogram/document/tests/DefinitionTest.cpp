/*
 * Tests how a signal document keeps its definition file: the order, encoding and content of a
 * first save, the names of marker and channel sections, reading numbers with a decimal comma and
 * refusing values that are no finite number, and how saves behave when they fail, go through a
 * link or meet a read-only file. Further cases cover markers imported from the waveform reader,
 * the change callback, numbered section lists, and how definition and waveform file names are
 * derived from each other. Documents come from the fixture's MakeDocument, given the channels and
 * optionally the definition's starting text.
 */
#include "main/seismogram/document/DocumentFiles.h"
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/platform/Numbers.h"
#include "main/core/testing/ExceptionText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace Tavo;
using namespace Tavo::DocumentTesting;
using Tavo::Testing::MessageOf;
using Tavo::Testing::ReadText;
using Tavo::Testing::WriteText;

namespace {

// Collects the names of '[...]' header lines, splitting only at CRLF, so it suits files written
// with Windows line ends.
std::vector<std::string> SectionHeaders(const std::string& AText) {
    std::vector<std::string> headers;
    std::size_t start = 0;
    while (start < AText.size()) {
        std::size_t end = AText.find("\r\n", start);
        if (end == std::string::npos) end = AText.size();
        if (AText[start] == '[') headers.push_back(AText.substr(start + 1, AText.find(']', start) - start - 1));
        // Skips the two-character line end; on the last line this steps past the text's end and
        // ends the loop.
        start = end + 2;
    }
    return headers;
}

class DefinitionTest : public DocumentTest {};

} // namespace

TEST_F(DefinitionTest, FirstSaveWritesSectionsInCreationOrderInWindows1250) {
    auto doc = MakeDocument({TestChannel{.Samples = Constant(10, 1)}});
    doc->WriteString("Info", "Operator", "Łukasz");
    doc->WriteFloat("Info", "X", 1250.5);
    doc->WriteFloat("Additional", "AmplificationFactor", 2);
    doc->WriteMarker(0, "Po", 0.25);
    doc->WriteChannelBool(0, "Checked", true);
    // Sections keep the order in which they were first written; WriteDefinition then adds
    // FileInfo, SourceFile and Processing after them.
    doc->WriteDefinition();

    const std::string text = ReadText(DefinitionPath());
    EXPECT_EQ(SectionHeaders(text), (std::vector<std::string>{"Info", "Additional", "00", "Chnl000", "FileInfo",
                                                              "SourceFile", "Processing"}));
    EXPECT_NE(text.find("Operator=\xA3ukasz\r\n"), std::string::npos) << "Windows-1250 on disk";
    EXPECT_NE(text.find("[FileInfo]\r\nGenerator=Tavo 3.9.3\r\nVersion=3.9.3\r\nMajorVersion=3\r\nMinorVersion=9\r\n"
                        "Release=3\r\nQCIVersion=1.1\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Filename=event.tst\r\nDirectory=" + Dir.Path().string() + "/\r\nFileShort=event.tst\r\n"),
              std::string::npos);
    // With no processing set, the defaults are saved: all steps off, both filters two-pass with
    // order 2, corners 2 and 60, window 5.
    EXPECT_NE(text.find("[Processing]\r\nRemoveMean=0\r\nRemoveTrend=0\r\nMovingAverageFilter=0\r\n"
                        "MovingAverageFilterLength=5\r\nHPFilter=0\r\nHPTwoPass=1\r\nHPCutoff=2\r\nHPOrder=2\r\n"
                        "LPFilter=0\r\nLPTwoPass=1\r\nLPCutoff=60\r\nLPOrder=2\r\nDefaultAmplificationFactor=1\r\n"),
              std::string::npos);

    // Read back through the opener's path: the same values, the Polish text in UTF-8.
    const auto reread = OpenDefinition(DefinitionPath());
    EXPECT_EQ(reread->ReadString("Info", "Operator", ""), "Łukasz");
    EXPECT_EQ(reread->ReadString("SourceFile", "FileShort", ""), "event.tst");
}

TEST_F(DefinitionTest, ChannelSectionsAreNamedByTheIndex) {
    // 124 channels, so that index 123 exists and needs three digits.
    std::vector<TestChannel> channels(124, TestChannel{.Samples = Constant(4, 0)});
    auto doc = MakeDocument(channels);
    doc->WriteMarker(123, "Po", 1.5);
    doc->WriteChannelInt(123, "Polarity", -1);
    doc->WriteMarker(7, "Po", 0.5);
    doc->WriteChannelBool(7, "Checked", false);
    // Marker sections are named by the index with at least two digits, channel sections by Chnl
    // and three digits.
    EXPECT_EQ(doc->Definition().ReadString("123", "Po", ""), "1.5");
    EXPECT_EQ(doc->Definition().ReadString("Chnl123", "Polarity", ""), "-1");
    EXPECT_EQ(doc->Definition().ReadString("07", "Po", ""), "0.5");
    EXPECT_EQ(doc->Definition().ReadString("Chnl007", "Checked", ""), "0");
    EXPECT_TRUE(doc->HasMarkerSection(123));
    // Section 123 does not make 12 count as present.
    EXPECT_FALSE(doc->HasMarkerSection(12));
    EXPECT_EQ(doc->ReadMarker(12, "Po", -7), -7) << "no section: the caller's default";
    EXPECT_EQ(doc->ReadMarkerNames(123), std::vector<std::string>{"Po"});
}

TEST_F(DefinitionTest, NumbersWithADecimalCommaAreRead) {
    auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}}, "[00]\r\nPo=1,234\r\nPe=\r\n[Info]\r\nZ=-8,5E2\r\n");
    EXPECT_DOUBLE_EQ(doc->ReadMarker(0, "Po", -1), 1.234);
    EXPECT_EQ(doc->ReadMarker(0, "Pe", -1), 0) << "an empty text is 0";
    EXPECT_DOUBLE_EQ(doc->ReadFloat("Info", "Z", 0), -850);
    double start = 0, end = 0;
    // GetMarkerPair returns end minus start: Pe=0 and Po=1.234 give -1.234.
    EXPECT_DOUBLE_EQ(doc->GetMarkerPair(0, "Po", "Pe", start, end), -1.234);
    // A missing end key leaves end at -1, so the result is -1 - 1.234.
    EXPECT_EQ(doc->GetMarkerPair(0, "Po", "Sx", start, end), -1 - 1.234);
    EXPECT_EQ(end, -1);
}

TEST_F(DefinitionTest, ValuesThatAreNoFiniteNumberAreRefusedNamingSectionAndKey) {
    // 1e397 written with a long mantissa and a negative exponent is as much too large as 1e999.
    // The message says which of the two it is, and quotes a long value shortened in its middle.
    const std::string e397 = "1" + std::string(400, '0') + "e-3";
    // Each case pairs a value with the end of its expected message; nan and inf, which strtod
    // accepts, count as no number, and a long value with trailing text is reported as no number
    // rather than too large.
    const struct {
        std::string Text;
        std::string Ending;
    } cases[] = {
        {"abc", "'abc' of key Po in section [03] is not a number."},
        {"nan", "'nan' of key Po in section [03] is not a number."},
        {"inf", "'inf' of key Po in section [03] is not a number."},
        {"1.5.2", "'1.5.2' of key Po in section [03] is not a number."},
        {"1e999", "'1e999' of key Po in section [03] is too large."},
        {"1e397", "'1e397' of key Po in section [03] is too large."},
        {e397, "'1000000000000000000...000000000000000e-3' of key Po in section [03] is too large."},
        {"-" + e397, "'-100000000000000000...000000000000000e-3' of key Po in section [03] is too large."},
        {e397 + "x", "'1000000000000000000...00000000000000e-3x' of key Po in section [03] is not a number."},
    };
    // Each value gets a fresh document with just section [03], read as channel 3's Po marker.
    for (const auto& c : cases) {
        auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}}, "[03]\r\nPo=" + c.Text + "\r\n");
        const std::string message = MessageOf<Orvanda::OrvEConversionError>([&] { doc->ReadMarker(3, "Po", -1); });
        // The full message begins with the definition's file name.
        const std::string whole = "Signal definition " + doc->Definition().FileName() + ": the value " + c.Ending;
        EXPECT_EQ(message, whole);
    }
}

TEST_F(DefinitionTest, TruncatedOrBinaryDefinitionsOpenWithoutHarm) {
    const std::string truncated = "[Info]\r\nX=12\r\nY";
    std::string binary;
    // 512 bytes made by a fixed formula, as a definition that is not text.
    for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    // The third text has an unclosed header, an empty key, an empty header and a key without '='.
    for (const std::string& text : {truncated, binary, std::string("[00\r\n=\r\n[]\r\nPo")}) {
        auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}}, text);
        EXPECT_NO_THROW(doc->ReadMarkerNames(0));
        EXPECT_NO_THROW(doc->UpdateSMTInput());
    }
}

TEST_F(DefinitionTest, MarkerNamesThatCannotBeKeysAreRefused) {
    auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}});
    // Names that would break a key line: empty, containing '=' or a line break, with outer spaces,
    // or starting with '[' or ';'.
    for (const std::string name : {"", "a=b", " Po", "Po ", "[x", ";x", "P\no"})
        EXPECT_THROW(doc->WriteMarker(0, name, 1.0), Orvanda::OrvEWrongOperation) << name;
    EXPECT_TRUE(doc->ReadMarkerNames(0).empty());
}

TEST_F(DefinitionTest, WaveformFolderIsStoredInFullWhenTheDefinitionLiesElsewhere) {
    auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}});
    Testing::ScratchDir other;
    // The definition is put in a different scratch directory than the waveform.
    auto definition = std::make_unique<IniFile>(other.File("moved.qci"), IniEncoding::Windows1250);
    SignalFile moved(AdoptSignal(new TestSignal(WaveformPath(), {TestChannel{.Samples = Constant(4, 0)}})),
                     std::move(definition), &Markers.Get());
    moved.WriteDefinition();
    const auto stored = OpenDefinition(other.File("moved.qci"));
    // Filename then holds the waveform's full path, Directory its folder with a trailing slash,
    // and FileShort the bare name.
    EXPECT_EQ(stored->ReadString("SourceFile", "Filename", ""), WaveformPath());
    EXPECT_EQ(stored->ReadString("SourceFile", "Directory", ""), Dir.Path().string() + "/");
    EXPECT_EQ(stored->ReadString("SourceFile", "FileShort", ""), "event.tst");
}

TEST_F(DefinitionTest, AnUnsavedDocumentLeavesTheFileByteIdentical) {
    // LF line ends and a decimal comma, so any rewrite would change the bytes.
    const std::string original = "[Info]\nX=1\n[00]\nPo=0,5\n";
    WriteText(DefinitionPath(), original);
    {
        SignalFile doc(AdoptSignal(new TestSignal(WaveformPath(), {TestChannel{.Samples = Constant(4, 0)}})),
                       OpenDefinition(DefinitionPath()), &Markers.Get());
        doc.WriteMarker(0, "Pe", 0.75);
        doc.WriteFloat("Info", "X", 99);
        EXPECT_TRUE(doc.DeleteMarker(0, "Po"));
    }
    // The document is destroyed without WriteDefinition, so none of the edits reach the file.
    EXPECT_EQ(ReadText(DefinitionPath()), original);
}

TEST_F(DefinitionTest, AFailedSaveLeavesTheOldFile) {
    WriteText(DefinitionPath(), "[Info]\r\nX=1\r\n");
    auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}}, "[Info]\r\nX=2\r\n");
    Testing::WithFileSizeLimit(64, [&] { EXPECT_THROW(doc->WriteDefinition(), Orvanda::OrvEIOError); });
    EXPECT_EQ(ReadText(DefinitionPath()), "[Info]\r\nX=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1) << "no temporary file left";
}

// A definition kept elsewhere behind a link is saved into the file the link names; one the user
// made read-only is refused with a message that says so and stays as it was.
TEST_F(DefinitionTest, SavingKeepsLinksAndRefusesReadOnlyDefinitions) {
    const std::string kept = Dir.File("kept/event.qci");
    std::filesystem::create_directories(Dir.Path() / "kept");
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        WriteText(kept, "[Info]\r\nX=1\r\n");
        // The file is written before its mode is set, so the read-only pass still gets its
        // starting content.
        std::filesystem::permissions(kept, readOnly ? std::filesystem::perms(0444) : std::filesystem::perms(0640));
        // The link from the previous pass is removed first, since create_symlink fails on an
        // existing path.
        std::filesystem::remove(DefinitionPath());
        // A relative link from the document's usual definition path into kept/.
        std::filesystem::create_symlink("kept/event.qci", DefinitionPath());
        auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}}, "[Info]\r\nX=2\r\n");
        if (readOnly) {
            EXPECT_EQ(MessageOf<Orvanda::OrvEIOError>([&] { doc->WriteDefinition(); }),
                      "The file " + DefinitionPath() + " is read-only and was left unchanged.");
            EXPECT_EQ(ReadText(kept), "[Info]\r\nX=1\r\n");
        } else {
            doc->WriteDefinition();
            EXPECT_NE(ReadText(kept).find("X=2"), std::string::npos);
        }
        // In both passes the path stays a link and the target keeps its mode.
        EXPECT_TRUE(std::filesystem::is_symlink(DefinitionPath()));
        EXPECT_EQ(std::filesystem::status(kept).permissions(),
                  readOnly ? std::filesystem::perms(0444) : std::filesystem::perms(0640));
    }
}

TEST_F(DefinitionTest, ReaderMarkersAreImportedWhereTheDefinitionHasNone) {
    // A marker description whose name starts with '[' and so cannot be a key, under ID 31.
    MarkerDescription odd = PickDefinition("[odd", mtSingle, "", 31);
    Markers.Get().Add(odd);
    TestChannel first{.Samples = Constant(4, 0)};
    // Reader markers are ID and time pairs; here ID 11 becomes Po and 12 becomes Pe, while 99
    // matches nothing.
    first.Markers = {{11, 0.5}, {12, 0.75}, {99, 0.1}, {31, 0.2}};
    TestChannel second{.Samples = Constant(4, 0)};
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The second channel has a NaN, a negative and an infinite time, plus ID 11 twice.
    second.Markers = {{11, 0.9}, {12, nan}, {21, -0.5}, {22, inf}, {11, 1.5}};
    // The definition already holds a Po pick for the second channel.
    auto doc = MakeDocument({first, second}, "[01]\r\nPo=0,25\r\n");
    EXPECT_EQ(doc->ReadMarkerNames(0), (std::vector<std::string>{"Po", "Pe"})) << "unknown IDs and keyless names skipped";
    EXPECT_EQ(doc->ReadMarker(0, "Po", -1), 0.5);
    EXPECT_EQ(doc->ReadMarker(0, "Pe", -1), 0.75);
    EXPECT_EQ(doc->ReadMarkerNames(1), std::vector<std::string>{"Po"}) << "negative and non-finite times skipped";
    EXPECT_EQ(doc->ReadMarker(1, "Po", -1), 0.25) << "the definition's pick wins";

    // Without station records nothing is imported.
    auto plain = MakeDocument({first}, "", false, "plain");
    EXPECT_FALSE(plain->HasMarkerSection(0));

    // A definition whose pick is no number stops the opening, naming the key.
    EXPECT_NE(MessageOf([&] { MakeDocument({first}, "[00]\r\nPo=abc\r\n", true, "bad"); }).find("Po"),
              std::string::npos);
}

TEST_F(DefinitionTest, EveryWriteCallsTheOwnersCallbackButSavingDoesNot) {
    auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}});
    int changes = 0;
    // Counts changes; each of the eight writes below adds one, the section list counting once.
    doc->SetChangeCallback([&] { ++changes; });
    doc->WriteString("Info", "Operator", "x");
    doc->WriteFloat("Info", "X", 1);
    doc->WriteBool("Info", "ReversePolarization", true);
    doc->WriteInteger("Info", "ZakresPomiarowy", 2000);
    doc->WriteMarker(0, "Po", 0.1);
    doc->WriteChannelBool(0, "Checked", true);
    doc->WriteChannelInt(0, "Polarity", 1);
    EXPECT_TRUE(doc->WriteSectionList({"a", "b"}, "Description"));
    EXPECT_EQ(changes, 8);
    EXPECT_FALSE(doc->DeleteMarker(0, "Pe"));
    EXPECT_EQ(changes, 8) << "nothing deleted, nothing changed";
    EXPECT_TRUE(doc->DeleteMarker(0, "Po"));
    EXPECT_EQ(changes, 9);
    doc->WriteDefinition();
    EXPECT_EQ(changes, 9);
}

TEST_F(DefinitionTest, SectionLists) {
    auto doc = MakeDocument({TestChannel{.Samples = Constant(4, 0)}}, "[Description]\r\n0=old\r\n5=x=y\r\n");
    std::vector<std::string> lines = {"kept"};
    // A missing section returns false and leaves the caller's lines untouched.
    EXPECT_FALSE(doc->ReadSectionList(lines, "Missing"));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    EXPECT_TRUE(doc->ReadSectionList(lines, "Description"));
    // Keys are dropped and each value is taken after the first '=', so 5=x=y gives x=y.
    EXPECT_EQ(lines, (std::vector<std::string>{"old", "x=y"}));
    // An empty section name is refused.
    EXPECT_FALSE(doc->WriteSectionList({"a"}, ""));
    EXPECT_TRUE(doc->WriteSectionList({"first", "second"}, "Description"));
    // Writing replaces the old entries and numbers the new ones from 0.
    EXPECT_EQ(doc->Definition().ReadSectionValues("Description"), (std::vector<std::string>{"0=first", "1=second"}));
    // Unlike ReadSectionList, ReadSectionValues clears the vector when the section is missing.
    doc->ReadSectionValues("Missing", lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(DefinitionTest, DefinitionFileNamesAndTheirWaveforms) {
    // Only the last extension is replaced, by lower-case .qci; a name without one gets .qci
    // appended, and a dot in a folder name is not taken as an extension.
    EXPECT_EQ(DefinitionFileNameFor("/Data/Mine/EVENT.QSF"), "/Data/Mine/EVENT.qci");
    EXPECT_EQ(DefinitionFileNameFor("/data/a.b.mbi"), "/data/a.b.qci");
    EXPECT_EQ(DefinitionFileNameFor("/data.d/noext"), "/data.d/noext.qci");
    // A definition made where names were written in lower case is found when the kept-case one is missing.
    WriteText(Dir.File("event.qci"), "[SourceFile]\r\n");
    // With only event.qci present it is returned for Event.QSF; once Event.qci exists, that name
    // is returned.
    EXPECT_EQ(DefinitionFileNameFor(Dir.File("Event.QSF")), Dir.File("event.qci"));
    WriteText(Dir.File("Event.qci"), "[SourceFile]\r\n");
    EXPECT_EQ(DefinitionFileNameFor(Dir.File("Event.QSF")), Dir.File("Event.qci"));
    EXPECT_TRUE(IsDefinitionFileName("/x/y.QCI"));
    // The extension is matched in any case, and only that of the file name itself.
    EXPECT_FALSE(IsDefinitionFileName("/x.qci/y"));

    WriteText(Dir.File("wave.qsf"), "x");
    // FileShort must name an existing file beside the definition: parent paths, absolute paths, an
    // empty name and a missing file are refused.
    for (const auto& [name, ok] : std::vector<std::pair<std::string, bool>>{
             {"wave.qsf", true}, {"../x.qsf", false}, {"/etc/passwd", false}, {"", false}, {"missing.qsf", false}}) {
        IniFile definition(Dir.File("w.qci"));
        definition.WriteString("SourceFile", "FileShort", name);
        if (ok)
            EXPECT_EQ(WaveformOfDefinition(definition), Dir.File("wave.qsf"));
        else
            EXPECT_THROW(WaveformOfDefinition(definition), Orvanda::OrvEWrongOperation) << name;
    }
    IniFile definition(Dir.File("w.qci"));
    definition.WriteString("SourceFile", "FileShort", "missing.qsf");
    // The refusal for a missing file names its full path.
    EXPECT_EQ(MessageOf([&] { WaveformOfDefinition(definition); }),
              "Waveform file " + Dir.File("missing.qsf") + " does not exist. Operation aborted.");
}
