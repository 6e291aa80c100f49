/*
 * Holds one pugixml tree under a root `tavo` element, together with two handles into it: the
 * section parent and the cursor. The constructor always builds a fresh tree first. Open then
 * reads, decodes and parses a file into a separate document, checks `tavo`, `data` and the
 * section, and only after that swaps it in. ToText wraps the tree, from the root down, in a
 * byte-order mark and a declaration using XMLAppendElement. Save and SaveOrThrow write that text
 * with WriteFileAtomically. AddSection and AddContents add elements under the section parent or
 * the header.
 */
#include "main/core/xml/XMLExporter.h"

#include "main/core/OrvException.h"
#include "main/core/xml/XMLTreeText.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/TextCodec.h"

#include <filesystem>
#include <system_error>

namespace Tavo {

namespace {

const char* const KByteOrderMark = "\xEF\xBB\xBF";
const char* const KDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

[[noreturn]] void ThrowWrong(const std::string& AText) {
    throw Orvanda::OrvEWrongOperation(AText.c_str());
}

// Matches only element children, ignoring case, and returns the first hit. Returns a null node
// when nothing matches, and callers test that with `!`.
pugi::xml_node FirstChildNamed(pugi::xml_node AParent, const std::string& AName) {
    for (pugi::xml_node child : AParent.children())
        if (child.type() == pugi::node_element && SameText(child.name(), AName)) return child;
    return pugi::xml_node();
}

bool FileExists(const std::string& AFileName) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    // An empty name and a directory are also false.
    return !AFileName.empty() && std::filesystem::is_regular_file(AFileName, ec);
}

} // namespace

XMLExporter::XMLExporter(const std::string& AFileName, const std::string& ASection) {
    // The fresh tree is built first, so an empty section or a missing file still leaves a usable
    // document with the root as both section parent and cursor.
    NewDocument();
    if (!ASection.empty() && FileExists(AFileName)) Open(AFileName, ASection);
}

XMLExporter::~XMLExporter() = default;

void XMLExporter::NewDocument() {
    // Resetting the unique_ptr destroys any previous tree, so every XMLNode handle into it,
    // including copies owners kept, dangles afterwards.
    FDocument = std::make_unique<pugi::xml_document>();
    FRoot = FDocument->append_child("tavo");
    FSectionParent = FRoot;
    CurrentNode = FRoot;
}

bool XMLExporter::Open(const std::string& AFileName, const std::string& ASection) {
    if (!FileExists(AFileName)) return false;
    const char* const topMissing =
        "Top node <tavo> does not exist. This is probably not a valid XML file for TAVO.";

    std::string text;
    try {
        // A read or decode failure is reported with the same message as a missing root.
        text = DecodeText(ReadWholeFile(AFileName));
    } catch (const Orvanda::OrvException&) {
        ThrowWrong(topMissing);
    }

    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_trim_pcdata, pugi::encoding_utf8);
    if (!parsed) ThrowWrong(topMissing);

    const pugi::xml_node root = FirstChildNamed(*document, "tavo");
    if (!root) ThrowWrong(topMissing);
    const pugi::xml_node data = FirstChildNamed(root, "data");
    if (!data) ThrowWrong("Node <data> does not exist. This is probably not a valid XML file for TAVO.");
    // The section is searched only among the direct children of `data`.
    const pugi::xml_node section = FirstChildNamed(data, ASection);
    if (!section) ThrowWrong("Node <" + ASection + "> does not exist.");

    // Nothing is assigned until every check has passed, so a throw above leaves the old tree and
    // handles intact. From here on, handles into the old tree dangle.
    FDocument = std::move(document);
    FRoot = root;
    // After Open, AddSection appends under `data`; in a new document it appends under the root.
    FSectionParent = data;
    CurrentNode = section;
    return true;
}

std::string XMLExporter::ToText() const {
    std::string out = KByteOrderMark;
    out += KDeclaration;
    // Depth 0: the root starts at the left margin and each nesting level adds one tab.
    XMLAppendElement(out, FRoot, 0);
    return out;
}

bool XMLExporter::Save(const std::string& AFileName, std::string* AError) const {
    try {
        SaveOrThrow(AFileName);
        return true;
    } catch (const Orvanda::OrvException& e) {
        // Only OrvException is turned into false; any other exception still propagates.
        if (AError) *AError = e.Message();
        return false;
    }
}

// The whole text is built before the file is touched.
void XMLExporter::SaveOrThrow(const std::string& AFileName) const { WriteFileAtomically(AFileName, ToText()); }

XMLNode XMLExporter::AddSection(const std::string& AName) {
    CurrentNode = FSectionParent.append_child(AName.c_str());
    return CurrentNode;
}

void XMLExporter::AddContents(const std::string& AText) {
    // Only direct children of the root are searched, so a header added elsewhere is not found.
    const pugi::xml_node header = FirstChildNamed(FRoot, "header");
    if (!header) ThrowWrong("Node <header> does not exist.");
    // The cursor is saved and restored because XMLAddTextParam always appends to the cursor.
    const XMLNode kept = CurrentNode;
    CurrentNode = header;
    XMLAddTextParam(*this, "contents", AText);
    CurrentNode = kept;
}

} // namespace Tavo
