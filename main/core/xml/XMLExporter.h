#pragma once
// The document layer through which every XML file of the program is written and read.
//
// A file is: UTF-8 byte-order mark, the declaration line, the root element `tavo` holding a
// `header` (writer's version, date, contents) and a `data` element with one content element per
// owner. Owners move the cursor (`CurrentNode`) with the routines below as they write or read
// their elements; element names, attribute names and param names are matched without regard to letter case.
//
// Handles (`XMLNode`) point into the tree owned by the XMLExporter; they stay valid while that
// object lives. Texts are UTF-8 inside the program; files of earlier builds written in
// Windows-1250 are accepted when opened.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavo {

using XMLNode = pugi::xml_node;

class XMLExporter {
public:
    // A new empty document, unless AFileName exists and ASection is not empty: then the file is
    // opened (see Open; its exceptions pass to the caller).
    explicit XMLExporter(const std::string& AFileName = std::string(),
                         const std::string& ASection = std::string());
    ~XMLExporter();
    XMLExporter(const XMLExporter&) = delete;
    XMLExporter& operator=(const XMLExporter&) = delete;

    // False, with nothing changed, when the file does not exist. Otherwise parses it: root = its
    // `tavo` element, section parent = the root's `data` child, cursor = the `data` child named
    // ASection. A file that does not parse, or lacks one of these elements, throws
    // OrvEWrongOperation and leaves this object as it was.
    bool Open(const std::string& AFileName, const std::string& ASection);

    // Writes the whole document (from the root) in the file frame. The file is replaced only
    // after everything was written; on failure the old file stays, the result is false and AError,
    // when given, says why (a read-only file, a missing folder).
    bool Save(const std::string& AFileName, std::string* AError = nullptr) const;
    // Save that throws OrvEIOError with that reason.
    void SaveOrThrow(const std::string& AFileName) const;

    // The document as the bytes Save writes.
    std::string ToText() const;

    // Adds an element at the end of the section parent and moves the cursor to it.
    XMLNode AddSection(const std::string& AName);

    // One more `contents` text param at the end of the root's `header` (which must exist:
    // OrvEWrongOperation otherwise).
    void AddContents(const std::string& AText);

    XMLNode Root() const { return FRoot; }
    XMLNode SectionParent() const { return FSectionParent; }

    // The cursor: owners keep a copy to return to where they were.
    XMLNode CurrentNode;

private:
    void NewDocument();

    std::unique_ptr<pugi::xml_document> FDocument;
    XMLNode FSectionParent;
    XMLNode FRoot;
};

// ---- writers ---------------------------------------------------------------------------------

// Adds `header` (version "1.0") under the cursor with the creator, version, date, time and, when
// AContents is not empty, contents params. The cursor stays on the new `header`.
XMLNode XMLWriteHeader(XMLExporter& ADoc, const std::string& AContents);

// Adds an element at the end of AParent (the cursor when null); the cursor moves to it.
XMLNode XMLAddChild(XMLExporter& ADoc, const std::string& AName, XMLNode AParent = XMLNode());

// Appends an attribute to AElement (the cursor when null); the cursor does not move.
void XMLAddAttribute(XMLExporter& ADoc, const std::string& AName, const std::string& AValue,
                     XMLNode AElement = XMLNode());

// The first child of AParent (the cursor when null) named AName whose attribute AAttrName equals
// AAttrValue (ignoring case), added with that one attribute when missing; the cursor moves to it.
XMLNode XMLFindOrAddChild(XMLExporter& ADoc, const std::string& AName,
                          const std::string& AAttrName, const std::string& AAttrValue,
                          XMLNode AParent = XMLNode());

// `param` elements (name, value, type[, format]) at the end of the cursor; the cursor stays.
XMLNode XMLAddTextParam(XMLExporter& ADoc, const std::string& AName, const std::string& AValue);
XMLNode XMLAddIntegerParam(XMLExporter& ADoc, const std::string& AName, std::int32_t AValue);
XMLNode XMLAddFloatParam(XMLExporter& ADoc, const std::string& AName, double AValue);
XMLNode XMLAddBoolParam(XMLExporter& ADoc, const std::string& AName, bool AValue);
// ADateTime is a date-time number (days since 1899-12-30, fraction = time of day).
XMLNode XMLAddDateParam(XMLExporter& ADoc, const std::string& AName, double ADateTime);
XMLNode XMLAddTimeParam(XMLExporter& ADoc, const std::string& AName, double ADateTime);

// `vector` elements: attributes type and length, then one text line per value.
XMLNode XMLAddVector(XMLExporter& ADoc, const std::string& AType, const std::vector<double>& AValues,
                     XMLNode AParent = XMLNode());
XMLNode XMLAddArray(XMLExporter& ADoc, const std::string& AType, const double* AValues,
                    std::size_t ACount, XMLNode AParent = XMLNode());
void XMLAddValues(XMLExporter& ADoc, const double* AValues, std::size_t ACount,
                  XMLNode ATarget = XMLNode());

// ---- readers (they look at the cursor unless an element is given) ----------------------------

// The attribute's text, empty when missing; OrvEWrongOperation when there is no element.
std::string XMLGetAttribute(const XMLExporter& ADoc, const std::string& AName,
                            XMLNode AElement = XMLNode());
// The `version` attribute as a number (either decimal separator); 0 when missing.
double XMLReadVersion(const XMLExporter& ADoc, XMLNode AElement = XMLNode());
int XMLGetChildCount(const XMLExporter& ADoc, const std::string& AName, XMLNode AParent = XMLNode());
// The AIndex-th (0-based) child named AName; the cursor moves to it. OrvEWrongOperation
// "Node <name> does not exist." when there is none.
XMLNode XMLGetChild(XMLExporter& ADoc, const std::string& AName, int AIndex,
                    XMLNode AParent = XMLNode());

// The value of the cursor's first `param` child of that name. A missing param throws
// OrvEWrongOperation; a value that does not convert throws OrvEConversionError.
std::string XMLReadTextParam(const XMLExporter& ADoc, const std::string& AName,
                             XMLNode AElement = XMLNode());
double XMLReadFloatParam(const XMLExporter& ADoc, const std::string& AName,
                         XMLNode AElement = XMLNode());
std::int32_t XMLReadIntegerParam(const XMLExporter& ADoc, const std::string& AName,
                                 XMLNode AElement = XMLNode());
bool XMLReadBoolParam(const XMLExporter& ADoc, const std::string& AName,
                      XMLNode AElement = XMLNode());

} // namespace Tavo
