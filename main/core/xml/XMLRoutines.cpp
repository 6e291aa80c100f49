// The writers and readers that owners call on an XMLExporter.
#include "main/core/xml/XMLExporter.h"

#include "main/core/BuildInfo.h"
#include "main/core/OrvException.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <string>

namespace Tavo {

namespace {

// A default-constructed XMLNode is null and tests false, so passing nothing selects the cursor.
XMLNode Target(const XMLExporter& ADoc, XMLNode AGiven) { return AGiven ? AGiven : ADoc.CurrentNode; }

// A null node has type node_null, so this is also false for it.
bool IsElement(XMLNode ANode) { return ANode.type() == pugi::node_element; }

// Name comparison ignores case. When nothing matches, the null attribute it returns has an empty
// value().
pugi::xml_attribute FindAttribute(XMLNode AElement, const std::string& AName) {
    for (pugi::xml_attribute a : AElement.attributes())
        if (SameText(a.name(), AName)) return a;
    return pugi::xml_attribute();
}

// Sets an attribute, appending it when the element does not have it yet: an element never
// carries a name twice, which would make the file ill-formed.
void SetAttribute(XMLNode AElement, const char* AName, const char* AValue) {
    // pugixml's attribute() matches the name exactly, case included, unlike FindAttribute.
    pugi::xml_attribute a = AElement.attribute(AName);
    if (!a) a = AElement.append_attribute(AName);
    a.set_value(AValue);
}

XMLNode AddParam(XMLExporter& ADoc, const std::string& AName, const std::string& AValue,
                 const char* AType) {
    // Attributes are written in appending order, so files always show name, value, type (then
    // format for dates and times).
    XMLNode param = ADoc.CurrentNode.append_child("param");
    param.append_attribute("name").set_value(AName.c_str());
    param.append_attribute("value").set_value(AValue.c_str());
    param.append_attribute("type").set_value(AType);
    return param;
}

// The `value` text of the element's first param named AName.
std::string ParamValue(const XMLExporter& ADoc, const std::string& AName, XMLNode AElement) {
    const XMLNode element = Target(ADoc, AElement);
    if (IsElement(element)) {
        // The first matching param wins. A param without a `value` attribute yields an empty
        // string rather than an error.
        for (XMLNode child : element.children()) {
            if (!IsElement(child) || !SameText(child.name(), "param")) continue;
            const pugi::xml_attribute name = FindAttribute(child, "name");
            if (name && SameText(name.value(), AName))
                return FindAttribute(child, "value").value();
        }
    }
    // Also reached when the target is null or not an element.
    throw Orvanda::OrvEWrongOperation(("Attribute '" + AName + "' does not exist.").c_str());
}

[[noreturn]] void ThrowConversion(const std::string& AValue, const char* AWhat,
                                  const std::string& AName) {
    const std::string text =
        "Cannot convert " + AValue + " to a valid " + AWhat + " in <" + AName + "> tag.";
    throw Orvanda::OrvEConversionError(text.c_str());
}

} // namespace

XMLNode XMLWriteHeader(XMLExporter& ADoc, const std::string& AContents) {
    // XMLAddChild moves the cursor onto the new header, which is why the following attribute and
    // params land inside it.
    const XMLNode header = XMLAddChild(ADoc, "header");
    XMLAddAttribute(ADoc, "version", "1.0");
    // Now is read once, so the date and time params describe the same instant.
    const double now = Now();
    XMLAddTextParam(ADoc, "creator", BuildInfo::Generator);
    XMLAddTextParam(ADoc, "version", BuildInfo::VersionText);
    XMLAddIntegerParam(ADoc, "major_version", BuildInfo::MajorVersion);
    XMLAddIntegerParam(ADoc, "minor_version", BuildInfo::MinorVersion);
    XMLAddIntegerParam(ADoc, "release", BuildInfo::Release);
    XMLAddDateParam(ADoc, "creation_date", now);
    XMLAddTimeParam(ADoc, "creation_time", now);
    if (!AContents.empty()) XMLAddTextParam(ADoc, "contents", AContents);
    return header;
}

XMLNode XMLAddChild(XMLExporter& ADoc, const std::string& AName, XMLNode AParent) {
    // Unlike XMLAddArray, this moves the cursor to the new element.
    ADoc.CurrentNode = Target(ADoc, AParent).append_child(AName.c_str());
    return ADoc.CurrentNode;
}

void XMLAddAttribute(XMLExporter& ADoc, const std::string& AName, const std::string& AValue,
                     XMLNode AElement) {
    SetAttribute(Target(ADoc, AElement), AName.c_str(), AValue.c_str());
}

XMLNode XMLFindOrAddChild(XMLExporter& ADoc, const std::string& AName,
                          const std::string& AAttrName, const std::string& AAttrValue,
                          XMLNode AParent) {
    const XMLNode parent = Target(ADoc, AParent);
    for (XMLNode child : parent.children()) {
        if (!IsElement(child) || !SameText(child.name(), AName)) continue;
        const pugi::xml_attribute a = FindAttribute(child, AAttrName);
        // Both the element name and the attribute value compare without regard to case. For
        // example, an existing <layer id="A"> is returned for ("layer", "id", "a").
        if (a && SameText(a.value(), AAttrValue)) {
            ADoc.CurrentNode = child;
            return child;
        }
    }
    const XMLNode added = XMLAddChild(ADoc, AName, parent);
    // The new element carries only this one attribute, and the cursor is already on it from
    // XMLAddChild.
    XMLAddAttribute(ADoc, AAttrName, AAttrValue, added);
    return added;
}

XMLNode XMLAddTextParam(XMLExporter& ADoc, const std::string& AName, const std::string& AValue) {
    return AddParam(ADoc, AName, AValue, "text");
}

XMLNode XMLAddIntegerParam(XMLExporter& ADoc, const std::string& AName, std::int32_t AValue) {
    return AddParam(ADoc, AName, std::to_string(AValue), "integer");
}

XMLNode XMLAddFloatParam(XMLExporter& ADoc, const std::string& AName, double AValue) {
    return AddParam(ADoc, AName, FloatToStr(AValue), "float");
}

XMLNode XMLAddBoolParam(XMLExporter& ADoc, const std::string& AName, bool AValue) {
    // Exactly these lowercase words are what XMLReadBoolParam accepts back.
    return AddParam(ADoc, AName, AValue ? "true" : "false", "bool");
}

XMLNode XMLAddDateParam(XMLExporter& ADoc, const std::string& AName, double ADateTime) {
    XMLNode param = AddParam(ADoc, AName, FormatDateTime("yyyy-mm-dd", ADateTime), "date");
    param.append_attribute("format").set_value("yyyy-mm-dd");
    return param;
}

XMLNode XMLAddTimeParam(XMLExporter& ADoc, const std::string& AName, double ADateTime) {
    XMLNode param = AddParam(ADoc, AName, FormatDateTime("hh:nn:ss", ADateTime), "time");
    param.append_attribute("format").set_value("hh:mm:ss");
    return param;
}

XMLNode XMLAddVector(XMLExporter& ADoc, const std::string& AType, const std::vector<double>& AValues,
                     XMLNode AParent) {
    return XMLAddArray(ADoc, AType, AValues.data(), AValues.size(), AParent);
}

XMLNode XMLAddArray(XMLExporter& ADoc, const std::string& AType, const double* AValues,
                    std::size_t ACount, XMLNode AParent) {
    // The cursor does not move here; the new vector is reached only through the returned handle.
    XMLNode vector = Target(ADoc, AParent).append_child("vector");
    vector.append_attribute("type").set_value(AType.c_str());
    XMLAddValues(ADoc, AValues, ACount, vector);
    return vector;
}

void XMLAddValues(XMLExporter& ADoc, const double* AValues, std::size_t ACount, XMLNode ATarget) {
    XMLNode target = Target(ADoc, ATarget);
    // SetAttribute replaces an existing length rather than adding a second one. With ACount 0 the
    // element gets length "0" and no texts, and is written in the short form.
    SetAttribute(target, "length", std::to_string(ACount).c_str());
    for (std::size_t i = 0; i < ACount; ++i)
        target.append_child(pugi::node_pcdata).set_value(FloatToStr(AValues[i]).c_str());
}

std::string XMLGetAttribute(const XMLExporter& ADoc, const std::string& AName, XMLNode AElement) {
    const XMLNode element = Target(ADoc, AElement);
    if (!IsElement(element))
        throw Orvanda::OrvEWrongOperation(("Attribute " + AName + " does not exist.").c_str());
    // A missing attribute gives an empty string rather than an exception.
    return FindAttribute(element, AName).value();
}

double XMLReadVersion(const XMLExporter& ADoc, XMLNode AElement) {
    // This call comes first so that a null element throws before the presence check.
    const std::string text = XMLGetAttribute(ADoc, "version", AElement);
    // A missing attribute gives 0 instead of converting empty text.
    if (!FindAttribute(Target(ADoc, AElement), "version")) return 0.0;
    return StrToFloatAnySeparator(text);
}

int XMLGetChildCount(const XMLExporter& ADoc, const std::string& AName, XMLNode AParent) {
    const XMLNode parent = Target(ADoc, AParent);
    // A null or non-element parent counts as zero children, whereas XMLGetChild throws in that
    // case.
    if (!IsElement(parent)) return 0;
    int count = 0;
    for (XMLNode child : parent.children())
        if (IsElement(child) && SameText(child.name(), AName)) ++count;
    return count;
}

XMLNode XMLGetChild(XMLExporter& ADoc, const std::string& AName, int AIndex, XMLNode AParent) {
    const XMLNode parent = Target(ADoc, AParent);
    if (IsElement(parent) && AIndex >= 0) {
        int seen = 0;
        for (XMLNode child : parent.children()) {
            if (!IsElement(child) || !SameText(child.name(), AName)) continue;
            // The post-increment compares the number of matches seen before this child. With three
            // matching children, index 2 returns the third, and index 3 falls through to the
            // throw.
            if (seen++ == AIndex) {
                ADoc.CurrentNode = child;
                return child;
            }
        }
    }
    throw Orvanda::OrvEWrongOperation(("Node <" + AName + "> does not exist.").c_str());
}

std::string XMLReadTextParam(const XMLExporter& ADoc, const std::string& AName, XMLNode AElement) {
    return ParamValue(ADoc, AName, AElement);
}

double XMLReadFloatParam(const XMLExporter& ADoc, const std::string& AName, XMLNode AElement) {
    // ParamValue runs outside the try block, so its OrvEWrongOperation passes through unchanged.
    // Only conversion failures are rewrapped.
    const std::string value = ParamValue(ADoc, AName, AElement);
    try {
        return StrToFloatAnySeparator(value);
    } catch (...) {
        ThrowConversion(value, "floating point number", AName);
    }
}

std::int32_t XMLReadIntegerParam(const XMLExporter& ADoc, const std::string& AName,
                                 XMLNode AElement) {
    const std::string value = ParamValue(ADoc, AName, AElement);
    int result = 0;
    if (!TryStrToInt(value, result)) ThrowConversion(value, "integer number", AName);
    return result;
}

bool XMLReadBoolParam(const XMLExporter& ADoc, const std::string& AName, XMLNode AElement) {
    const std::string value = ParamValue(ADoc, AName, AElement);
    // The comparison is exact and case-sensitive: "True" or "1" throws.
    if (value == "true") return true;
    if (value == "false") return false;
    // ThrowConversion never returns, so control never reaches the end of the function without a
    // value.
    ThrowConversion(value, "boolean value", AName);
}

} // namespace Tavo
