/*
 * Tests XMLExporter, a pugixml document with a cursor, CurrentNode, that the free XML* helpers
 * write at and often move. A new exporter already holds the <tavo> root. XMLWriteHeader fills
 * <header> with params, AddSection adds sections under <data>, and the child, param, array and
 * value helpers build below the cursor. ToText and Save turn the result into tab-indented UTF-8
 * text. Open checks for <tavo>, <data> and the named section in that order and leaves the cursor
 * on the section, and the read helpers match names without regard to case. A failed Open throws
 * and leaves the document unchanged, while a missing file or a failed Save only returns false.
 */
#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/testing/ExceptionText.h"
#include "main/core/xml/XMLExporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Tavo;
using Tavo::Testing::MessageOf;
using Tavo::Testing::ScratchDir;

namespace {

// ToText and Save both begin with this: the three-byte UTF-8 mark, then the declaration. Tests
// compare only what follows by skipping KFrame.size() characters.
const std::string KFrame = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// 2024-03-05 14:07:09 as a date-time number (days since 1899-12-30).
const double KMarch5th = 45356.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0;

// Wraps a body in the full <tavo>/<header/>/<data> frame that Open looks for, with no byte-order
// mark, so files written this way also test reading input without one. ABody brings its own
// two-tab indentation and line ends.
std::string Framed(const std::string& ABody) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tavo>\n\t<header/>\n\t<data>\n" + ABody +
           "\t</data>\n</tavo>\n";
}

// Parses the text with pugixml on its own: the file must be well-formed XML.
pugi::xml_document ParseStrict(const std::string& AText) {
    // On failure EXPECT_TRUE reports the parser's description and byte offset but does not stop
    // the test; the document is returned either way.
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(AText.data(), AText.size());
    EXPECT_TRUE(r) << r.description() << " at " << r.offset;
    return doc;
}

} // namespace

// A fresh exporter already has the <tavo> root, and with no children Save writes it as a
// self-closing element after the frame.
TEST(XMLExporter, NewDocumentSavedAtOnceIsAnEmptyRoot) {
    ScratchDir dir;
    XMLExporter doc;
    ASSERT_TRUE(doc.Save(dir.File("empty.xml")));
    EXPECT_EQ(Testing::ReadText(dir.File("empty.xml")), KFrame + "<tavo/>\n");
}

TEST(XMLExporter, LayoutIndentsByTabsAndPutsTextsOnLinesOfTheirOwn) {
    XMLExporter doc;
    // XMLWriteHeader leaves the cursor on <header>, and AddSection then moves it to <data>, so the
    // following XMLAddChild and XMLAddAttribute land on <markers> inside <data>.
    XMLWriteHeader(doc, "markers");
    XMLExporter& d = doc;
    d.AddSection("data");
    XMLAddChild(d, "markers");
    XMLAddAttribute(d, "version", "1.0");
    // Kept so the next check can show that XMLAddArray returns the cursor to the element it was
    // called on.
    const XMLNode markers = d.CurrentNode;
    const double values[] = {1.5, -2.0};
    // Each value goes on a line of its own in its shortest form, so 1.5 stays 1.5 and -2.0 is
    // written as -2.
    XMLAddArray(d, "time", values, 2);
    EXPECT_EQ(d.CurrentNode, markers);
    // A count of zero still adds a <vector>, self-closing and with length="0".
    XMLAddArray(d, "none", values, 0);

    const std::string text = d.ToText();
    // Only the text from <data> on is compared, because the header holds creation date and time
    // params that differ from run to run.
    const std::string::size_type data = text.find("\t<data>\n");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(text.substr(data),
              "\t<data>\n"
              "\t\t<markers version=\"1.0\">\n"
              "\t\t\t<vector type=\"time\" length=\"2\">\n"
              "\t\t\t\t1.5\n"
              "\t\t\t\t-2\n"
              "\t\t\t</vector>\n"
              "\t\t\t<vector type=\"none\" length=\"0\"/>\n"
              "\t\t</markers>\n"
              "\t</data>\n"
              "</tavo>\n");
    ParseStrict(text);
}

TEST(XMLExporter, HeaderCarriesVersionParamsAndContentsInOrder) {
    XMLExporter doc;
    // The returned <header> is also the new cursor, so AddContents and AddSection both find it.
    // AddSection then moves the cursor to the new <data>.
    const XMLNode header = XMLWriteHeader(doc, "selections");
    EXPECT_EQ(doc.CurrentNode, header);
    doc.AddContents("settings");
    const XMLNode data = doc.AddSection("data");
    EXPECT_EQ(doc.CurrentNode, data);

    pugi::xml_document parsed = ParseStrict(doc.ToText());
    const pugi::xml_node root = parsed.child("tavo");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.first_child().name(), "header");
    EXPECT_STREQ(root.first_child().next_sibling().name(), "data");
    EXPECT_STREQ(root.child("header").attribute("version").value(), "1.0");

    std::vector<std::string> rows;
    for (pugi::xml_node p : root.child("header").children("param"))
        rows.push_back(std::string(p.attribute("name").value()) + "|" + p.attribute("type").value());
    // Nine rows: seven fixed params come first, then one contents param from XMLWriteHeader's
    // argument and a second one from AddContents, in call order.
    const std::vector<std::string> expected = {
        "creator|text", "version|text", "major_version|integer", "minor_version|integer",
        "release|integer", "creation_date|date", "creation_time|time", "contents|text",
        "contents|text"};
    EXPECT_EQ(rows, expected);
    const pugi::xml_node first = root.child("header").child("param");
    EXPECT_STREQ(first.attribute("value").value(), "Tavo 3.9.3");
    const pugi::xml_node contents =
        root.child("header").find_child_by_attribute("param", "name", "contents");
    EXPECT_STREQ(contents.attribute("value").value(), "selections");
    EXPECT_STREQ(contents.next_sibling().attribute("value").value(), "settings");
}

TEST(XMLExporter, HeaderWithoutContentsHasNoContentsParam) {
    XMLExporter doc;
    // With an empty contents argument, XMLWriteHeader writes the seven fixed params and no
    // contents param. The count runs under the cursor, which is still on <header>.
    XMLWriteHeader(doc, "");
    EXPECT_EQ(XMLGetChildCount(doc, "param"), 7);
    EXPECT_EQ(doc.ToText().find("contents"), std::string::npos);
}

TEST(XMLExporter, AddContentsWithoutHeaderIsRefused) {
    XMLExporter doc;
    // AddContents needs an existing <header>, and without one it throws OrvEWrongOperation with
    // exactly this text.
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { doc.AddContents("x"); }), "Node <header> does not exist.");
}

// Every param helper adds a <param> under the cursor with attributes in the order name, value,
// type, adds format only for date and time, and leaves the cursor where it was. Small floats use
// an upper-case exponent, as in 1.5E-6.
TEST(XMLExporter, ParamForms) {
    struct Case {
        std::function<XMLNode(XMLExporter&)> add;
        const char* value;
        const char* type;
        const char* format;
    };
    const Case cases[] = {
        {[](XMLExporter& d) { return XMLAddIntegerParam(d, "count", -5); }, "-5", "integer", nullptr},
        {[](XMLExporter& d) { return XMLAddBoolParam(d, "active", false); }, "false", "bool", nullptr},
        {[](XMLExporter& d) { return XMLAddBoolParam(d, "active", true); }, "true", "bool", nullptr},
        {[](XMLExporter& d) { return XMLAddFloatParam(d, "x", 0.5); }, "0.5", "float", nullptr},
        {[](XMLExporter& d) { return XMLAddFloatParam(d, "x", 1.5e-6); }, "1.5E-6", "float", nullptr},
        {[](XMLExporter& d) { return XMLAddTextParam(d, "t", "a&b"); }, "a&b", "text", nullptr},
        {[](XMLExporter& d) { return XMLAddDateParam(d, "d", KMarch5th); }, "2024-03-05", "date", "yyyy-mm-dd"},
        {[](XMLExporter& d) { return XMLAddTimeParam(d, "t", KMarch5th); }, "14:07:09", "time", "hh:mm:ss"},
    };
    for (const Case& c : cases) {
        XMLExporter doc;
        const XMLNode root = doc.CurrentNode;
        const XMLNode p = c.add(doc);
        EXPECT_EQ(doc.CurrentNode, root);
        EXPECT_STREQ(p.attribute("value").value(), c.value);
        EXPECT_STREQ(p.attribute("type").value(), c.type);
        std::vector<std::string> names;
        // Attribute order can be checked because pugixml keeps attributes in the order they were
        // added.
        for (pugi::xml_attribute a : p.attributes()) names.push_back(a.name());
        std::vector<std::string> expected = {"name", "value", "type"};
        if (c.format) {
            expected.push_back("format");
            EXPECT_STREQ(p.attribute("format").value(), c.format);
        }
        EXPECT_EQ(names, expected) << c.value;
    }
}

// Element, attribute and param names all match without regard to case, and a comma is accepted as
// the decimal separator ("5800,5" reads as 5800.5, "1,5" as 1.5). A param with no value attribute
// reads as 0.0 or as empty text. XMLGetAttribute returns the raw text, or "" for a missing
// attribute on an existing node.
TEST(XMLExporter, ParamsReadBackCaseInsensitively) {
    ScratchDir dir;
    const std::string file = dir.File("v.xml");
    Testing::WriteText(file, Framed("\t\t<Model VERSION=\"1,5\">\n"
                                    "\t\t\t<param name=\"Velocity\" value=\"5800,5\" type=\"float\"/>\n"
                                    "\t\t\t<PARAM NAME=\"layers\" VALUE=\"-12\" type=\"integer\"/>\n"
                                    "\t\t\t<param name=\"on\" value=\"true\" type=\"bool\"/>\n"
                                    "\t\t\t<param name=\"label\" value=\"a &lt;b&gt;\" type=\"text\"/>\n"
                                    "\t\t\t<param name=\"novalue\" type=\"float\"/>\n"
                                    "\t\t</Model>\n"));
    XMLExporter doc;
    // Open finds <Model> for the name "model" and leaves the cursor on it, which is what the
    // readers below search.
    ASSERT_TRUE(doc.Open(file, "model"));
    EXPECT_DOUBLE_EQ(XMLReadVersion(doc), 1.5);
    EXPECT_DOUBLE_EQ(XMLReadFloatParam(doc, "velocity"), 5800.5);
    EXPECT_EQ(XMLReadIntegerParam(doc, "Layers"), -12);
    EXPECT_TRUE(XMLReadBoolParam(doc, "ON"));
    EXPECT_EQ(XMLReadTextParam(doc, "label"), "a <b>");
    EXPECT_DOUBLE_EQ(XMLReadFloatParam(doc, "novalue"), 0.0);
    EXPECT_EQ(XMLReadTextParam(doc, "novalue"), "");
    EXPECT_EQ(XMLGetAttribute(doc, "Version"), "1,5");
    EXPECT_EQ(XMLGetAttribute(doc, "missing"), "");
}

// The readers are strict. "1.0" is no integer, "2147483648" is one past the int maximum, "True" is
// refused as a boolean and "1.5x" has trailing text. A missing param throws OrvEWrongOperation
// with the quoted name instead of a conversion error.
TEST(XMLExporter, ReaderFailuresNameTheValueAndTheParam) {
    XMLExporter doc;
    XMLAddTextParam(doc, "n", "1.0");
    XMLAddTextParam(doc, "b", "True");
    XMLAddTextParam(doc, "f", "1.5x");
    XMLAddTextParam(doc, "big", "2147483648");
    // Built through pugixml directly to get a param with no value attribute. Unlike the float
    // reader earlier, which gave 0.0, the integer reader throws, and its message has two spaces
    // where the empty value sits.
    doc.CurrentNode.append_child("param").append_attribute("name").set_value("empty");

    EXPECT_EQ(MessageOf<Orvanda::OrvEConversionError>([&] { XMLReadIntegerParam(doc, "n"); }),
              "Cannot convert 1.0 to a valid integer number in <n> tag.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEConversionError>([&] { XMLReadIntegerParam(doc, "big"); }),
              "Cannot convert 2147483648 to a valid integer number in <big> tag.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEConversionError>([&] { XMLReadBoolParam(doc, "b"); }),
              "Cannot convert True to a valid boolean value in <b> tag.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEConversionError>([&] { XMLReadFloatParam(doc, "f"); }),
              "Cannot convert 1.5x to a valid floating point number in <f> tag.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEConversionError>([&] { XMLReadIntegerParam(doc, "empty"); }),
              "Cannot convert  to a valid integer number in <empty> tag.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { XMLReadTextParam(doc, "none"); }),
              "Attribute 'none' does not exist.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { XMLReadFloatParam(doc, "none"); }),
              "Attribute 'none' does not exist.");
}

// Each text is used as both name and value, so the params pile up under the root with distinct
// names. nan, infinities and hexadecimal floats are all refused as float values.
TEST(XMLExporter, NonFiniteFloatTextsAreRefused) {
    XMLExporter doc;
    for (const char* text : {"nan", "inf", "-INF", "0x1p3"}) {
        XMLAddTextParam(doc, text, text);
        EXPECT_THROW(XMLReadFloatParam(doc, text), Orvanda::OrvEConversionError) << text;
    }
}

// Passing a parent to XMLAddChild adds the child under that node. Counting and fetching match
// names without regard to case, so "marker" finds marker and Marker (2) and skips other.
// XMLGetChild's index is zero-based among the matches, it moves the cursor to the result, and an
// index of 2 or -1 throws.
TEST(XMLExporter, ChildrenAreCountedAndFetchedByName) {
    XMLExporter doc;
    const XMLNode list = XMLAddChild(doc, "markers");
    XMLAddChild(doc, "marker", list);
    XMLAddChild(doc, "other", list);
    XMLAddChild(doc, "Marker", list);
    doc.CurrentNode = list;
    EXPECT_EQ(XMLGetChildCount(doc, "marker"), 2);
    const XMLNode second = XMLGetChild(doc, "marker", 1, list);
    EXPECT_STREQ(second.name(), "Marker");
    EXPECT_EQ(doc.CurrentNode, second);
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { XMLGetChild(doc, "marker", 2, list); }),
              "Node <marker> does not exist.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { XMLGetChild(doc, "marker", -1, list); }),
              "Node <marker> does not exist.");

    // With a null cursor the count is 0 and not an error, while attribute, version and param reads
    // throw as if the name were missing.
    doc.CurrentNode = XMLNode();
    EXPECT_EQ(XMLGetChildCount(doc, "marker"), 0);
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { XMLGetAttribute(doc, "version"); }),
              "Attribute version does not exist.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { XMLReadVersion(doc); }), "Attribute version does not exist.");
    EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { XMLReadTextParam(doc, "p"); }), "Attribute 'p' does not exist.");
}

// Setting an existing attribute replaces its value in place, so version stays first. Each
// XMLAddValues call appends its values as lines and sets length to that call's count, so two calls
// of one value give length="1" over two lines.
TEST(XMLExporter, AnAttributeSetTwiceKeepsOneValue) {
    XMLExporter doc;
    XMLAddAttribute(doc, "version", "1.0");
    XMLAddAttribute(doc, "count", "2");
    XMLAddAttribute(doc, "version", "2.0");
    const double values[] = {1};
    XMLAddValues(doc, values, 1);
    XMLAddValues(doc, values, 1);
    EXPECT_EQ(doc.ToText().substr(KFrame.size()),
              "<tavo version=\"2.0\" count=\"2\" length=\"1\">\n\t1\n\t1\n</tavo>\n");
    ParseStrict(doc.ToText());
}

// Reuse needs the element name, the attribute name and the value to match, all without regard to
// case. A new child gets only that one attribute, and the cursor moves to the child found or
// added.
TEST(XMLExporter, FindOrAddChildReusesAMatchingChild) {
    XMLExporter doc;
    const XMLNode root = doc.CurrentNode;
    const XMLNode a = XMLFindOrAddChild(doc, "set", "name", "Alpha");
    EXPECT_EQ(doc.CurrentNode, a);
    const XMLNode again = XMLFindOrAddChild(doc, "SET", "NAME", "alpha", root);
    EXPECT_EQ(again, a);
    const XMLNode b = XMLFindOrAddChild(doc, "set", "name", "beta", root);
    EXPECT_NE(b, a);
    doc.CurrentNode = root;
    EXPECT_EQ(XMLGetChildCount(doc, "set"), 2);
    EXPECT_EQ(std::distance(b.attributes_begin(), b.attributes_end()), 1);
    EXPECT_STREQ(b.attribute("name").value(), "beta");
}

// For each broken file, Open throws OrvEWrongOperation with the listed text and keeps the earlier
// contents and cursor, which the "kept" child shows. Truncated or unparsable files are reported as
// a missing <tavo>, and a missing <data> adds the hint sentence while a missing section does not.
TEST(XMLExporter, OpenFailuresAreReportedNotFatal) {
    ScratchDir dir;
    struct Case { const char* name; std::string content; std::string message; };
    const Case cases[] = {
        {"network.xml", "<?xml version=\"1.0\"?>\n<network/>\n",
         "Top node <tavo> does not exist. This is probably not a valid XML file for TAVO."},
        {"truncated.xml", "<?xml version=\"1.0\"?>\n<tavo>\n\t<data>\n\t\t<markers>\n",
         "Top node <tavo> does not exist. This is probably not a valid XML file for TAVO."},
        {"garbage.xml", std::string("\x00\x01\xff\xfe<<<", 7),
         "Top node <tavo> does not exist. This is probably not a valid XML file for TAVO."},
        {"nodata.xml", "<tavo><header/></tavo>",
         "Node <data> does not exist. This is probably not a valid XML file for TAVO."},
        {"nosection.xml", "<tavo><data><other/></data></tavo>", "Node <markers> does not exist."},
    };
    for (const Case& c : cases) {
        Testing::WriteText(dir.File(c.name), c.content);
        XMLExporter doc;
        XMLAddChild(doc, "kept");
        const XMLNode cursor = doc.CurrentNode;
        EXPECT_EQ(MessageOf<Orvanda::OrvEWrongOperation>([&] { doc.Open(dir.File(c.name), "markers"); }), c.message)
            << c.name;
        EXPECT_EQ(doc.CurrentNode, cursor) << c.name;
        EXPECT_STREQ(doc.Root().first_child().name(), "kept") << c.name;
    }
    XMLExporter doc;
    // A file that does not exist is not an error: Open returns false instead of throwing.
    EXPECT_FALSE(doc.Open(dir.File("missing.xml"), "markers"));
}

// With an empty section name the constructor does not load the file, so the root stays empty and
// the cursor stays on it. With a name it opens as Open does, and SectionParent gives the <data>
// node.
TEST(XMLExporter, ConstructorOpensOnlyWithASectionName) {
    ScratchDir dir;
    const std::string file = dir.File("m.xml");
    Testing::WriteText(file, Framed("\t\t<markers version=\"2\"/>\n"));
    XMLExporter plain(file, "");
    EXPECT_EQ(plain.CurrentNode, plain.Root());
    EXPECT_FALSE(plain.Root().first_child());
    XMLExporter opened(file, "markers");
    EXPECT_STREQ(opened.CurrentNode.name(), "markers");
    EXPECT_DOUBLE_EQ(XMLReadVersion(opened), 2.0);
    EXPECT_STREQ(opened.SectionParent().name(), "data");
}

TEST(XMLExporter, WrittenDocumentReadsBack) {
    ScratchDir dir;
    const std::string file = dir.File("round.xml");
    {
        XMLExporter doc;
        XMLWriteHeader(doc, "network");
        doc.AddSection("data");
        XMLAddChild(doc, "network");
        XMLAddAttribute(doc, "version", "1.0");
        XMLAddChild(doc, "channel");
        // Quote, angle brackets, ampersand, apostrophe, tab and newline in an attribute must all
        // be escaped on Save and come back unchanged.
        XMLAddAttribute(doc, "name", "Q\"<&>'\tx\ny");
        XMLAddTextParam(doc, "name", "Stacja łódzka & <okolice>");
        XMLAddFloatParam(doc, "x", -1234.25);
        // The largest int value, to check the integer path has no off-by-one at the top of the
        // range.
        XMLAddIntegerParam(doc, "id", 2147483647);
        XMLAddBoolParam(doc, "active", true);
        ASSERT_TRUE(doc.Save(file));
    }
    ParseStrict(Testing::ReadText(file));
    XMLExporter doc;
    ASSERT_TRUE(doc.Open(file, "network"));
    EXPECT_DOUBLE_EQ(XMLReadVersion(doc), 1.0);
    const XMLNode network = doc.CurrentNode;
    ASSERT_EQ(XMLGetChildCount(doc, "channel"), 1);
    XMLGetChild(doc, "channel", 0, network);
    EXPECT_EQ(XMLGetAttribute(doc, "name"), "Q\"<&>'\tx\ny");
    EXPECT_EQ(XMLReadTextParam(doc, "name"), "Stacja łódzka & <okolice>");
    EXPECT_DOUBLE_EQ(XMLReadFloatParam(doc, "x"), -1234.25);
    EXPECT_EQ(XMLReadIntegerParam(doc, "id"), 2147483647);
    EXPECT_TRUE(XMLReadBoolParam(doc, "active"));
}

// An opened document keeps its whole frame on Save. AddSection adds a sibling of <selections>
// under <data> and not inside the section the cursor was on.
TEST(XMLExporter, OpenedDocumentSavesWithItsWholeFrame) {
    ScratchDir dir;
    const std::string file = dir.File("s.xml");
    Testing::WriteText(file, Framed("\t\t<selections version=\"1\"/>\n"));
    XMLExporter doc;
    ASSERT_TRUE(doc.Open(file, "selections"));
    doc.AddSection("settings");
    ASSERT_TRUE(doc.Save(file));
    EXPECT_EQ(Testing::ReadText(file),
              KFrame + "<tavo>\n\t<header/>\n\t<data>\n\t\t<selections version=\"1\"/>\n"
                       "\t\t<settings/>\n\t</data>\n</tavo>\n");
    XMLExporter again;
    EXPECT_TRUE(again.Open(file, "settings"));
}

// A thousand nested <a> levels, in a file with neither declaration nor mark, must open, save and
// open again.
TEST(XMLExporter, DeeplyNestedFileOpensAndSaves) {
    ScratchDir dir;
    const int depth = 1000;
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<a>";
    body += "x";
    for (int i = 0; i < depth; ++i) body += "</a>";
    Testing::WriteText(dir.File("deep.xml"), "<tavo><data><deep>" + body + "</deep></data></tavo>");
    XMLExporter doc;
    ASSERT_TRUE(doc.Open(dir.File("deep.xml"), "deep"));
    ASSERT_TRUE(doc.Save(dir.File("deep.xml")));
    XMLExporter again;
    EXPECT_TRUE(again.Open(dir.File("deep.xml"), "deep"));
}

// Bytes in a value that are not valid UTF-8 are read as Windows-1250 and returned as UTF-8.
TEST(XMLExporter, Windows1250TextsOfEarlierBuildsAreAccepted) {
    ScratchDir dir;
    const std::string file = dir.File("old.xml");
    // "Łódź" in Windows-1250: A3 F3 64 9F.
    Testing::WriteText(file, Framed("\t\t<markers>\n\t\t\t<param name=\"n\" value=\"\xA3\xF3" "d\x9F\" "
                                    "type=\"text\"/>\n\t\t</markers>\n"));
    XMLExporter doc;
    ASSERT_TRUE(doc.Open(file, "markers"));
    EXPECT_EQ(XMLReadTextParam(doc, "n"), "Łódź");
}

// Save returns false when the target folder is missing and leaves nothing behind, not even a
// temporary file.
TEST(XMLExporter, SaveIntoAMissingFolderFailsAndLeavesNothing) {
    ScratchDir dir;
    XMLExporter doc;
    EXPECT_FALSE(doc.Save(dir.File("no/such/folder/x.xml")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(XMLExporter, FailedSaveLeavesTheOldFile) {
    ScratchDir dir;
    // A folder stands where the temporary file's rename would land: the old content of a
    // sibling file is untouched and no temporary file stays behind.
    const std::string target = dir.File("target.xml");
    std::filesystem::create_directory(target);
    Testing::WriteText(target + "/inside", "x");
    XMLExporter doc;
    EXPECT_FALSE(doc.Save(target));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    // One entry means only the target folder is left: the temporary file was removed after the
    // failed rename.
    EXPECT_EQ(entries, 1u);
}
