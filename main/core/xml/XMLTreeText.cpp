/*
 * Turns an element tree into indented text. XMLEscape makes each name's value safe for either text
 * content or attribute values. XMLAppendElement walks the tree with an explicit stack rather than
 * recursion, writing opening tags, texts and closing tags in document order.
 */
#include "main/core/xml/XMLTreeText.h"

#include <vector>

namespace Tavo {

std::string XMLEscape(const std::string& AText, bool AInAttribute) {
    std::string out;
    // Reserves about 1/8 extra for entity expansion.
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
        // A carriage return is always written as a reference, because an XML parser normalises a
        // literal CR or CRLF to LF.
        case '\r': out += "&#13;"; break;
        default:
            // Bytes at 0x80 and above pass through, so multi-byte UTF-8 sequences are kept whole.
            // Only bytes below 0x20 are dropped.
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

// Iterative, so that a deeply nested document opened from a file cannot exhaust the stack.
void XMLAppendElement(std::string& AOut, pugi::xml_node AElement, int ADepth) {
    struct Step {
        pugi::xml_node Node;
        int Depth;
        bool Closing;
    };
    // Each step is either an opening visit or a closing tag, so one stack replaces recursion.
    std::vector<Step> steps{{AElement, ADepth, false}};
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        Indent(AOut, step.Depth);
        if (step.Closing) {
            AOut += "</";
            AOut += step.Node.name();
            AOut += ">\n";
            continue;
        }
        if (IsText(step.Node)) {
            AOut += XMLEscape(step.Node.value(), false);
            AOut += '\n';
            continue;
        }
        AOut += '<';
        AOut += step.Node.name();
        for (pugi::xml_attribute a : step.Node.attributes()) {
            AOut += ' ';
            AOut += a.name();
            AOut += "=\"";
            AOut += XMLEscape(a.value(), true);
            AOut += '"';
        }
        const std::size_t before = steps.size();
        // The closing step is pushed before the children so that it pops only after all of them.
        steps.push_back({step.Node, step.Depth, true});
        // Children are pushed last-to-first so they pop in document order. Only elements and texts
        // are pushed; comments and other node kinds are not written.
        for (pugi::xml_node child = step.Node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element || IsText(child)) steps.push_back({child, step.Depth + 1, false});
        // If no child was pushed, the closing step is dropped and the short form is used. For
        // example, <a><b/>x</a> comes out as "<a>", "\t<b/>", "\tx", "</a>", one per line.
        if (steps.size() == before + 1) {
            steps.pop_back();
            AOut += "/>\n";
        } else {
            AOut += ">\n";
        }
    }
}

} // namespace Tavo
