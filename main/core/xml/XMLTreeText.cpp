#include "main/core/xml/XMLTreeText.h"

namespace Tavo {

std::string XMLEscape(const std::string& AText, bool AInAttribute) {
    std::string out;
    out.reserve(AText.size() + AText.size() / 8);
    for (const char c : AText) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t': out += AInAttribute ? "&#9;" : "\t"; break;
        case '\n': out += AInAttribute ? "&#10;" : "\n"; break;
        case '\r': out += "&#13;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\x7f') out += c;
            break;
        }
    }
    return out;
}

namespace {

void Indent(std::string& AOut, int ADepth) { AOut.append(static_cast<std::size_t>(ADepth), '\t'); }

bool IsText(pugi::xml_node ANode) {
    return ANode.type() == pugi::node_pcdata || ANode.type() == pugi::node_cdata;
}

} // namespace

void XMLAppendElement(std::string& AOut, pugi::xml_node AElement, int ADepth) {
    Indent(AOut, ADepth);
    AOut += '<';
    AOut += AElement.name();
    for (pugi::xml_attribute a : AElement.attributes()) {
        AOut += ' ';
        AOut += a.name();
        AOut += "=\"";
        AOut += XMLEscape(a.value(), true);
        AOut += '"';
    }
    bool hasContent = false;
    for (pugi::xml_node child : AElement.children())
        if (child.type() == pugi::node_element || IsText(child)) hasContent = true;
    if (!hasContent) {
        AOut += "/>\n";
        return;
    }
    AOut += ">\n";
    for (pugi::xml_node child : AElement.children()) {
        if (child.type() == pugi::node_element) {
            XMLAppendElement(AOut, child, ADepth + 1);
        } else if (IsText(child)) {
            Indent(AOut, ADepth + 1);
            AOut += XMLEscape(child.value(), false);
            AOut += '\n';
        }
    }
    Indent(AOut, ADepth);
    AOut += "</";
    AOut += AElement.name();
    AOut += ">\n";
}

} // namespace Tavo
