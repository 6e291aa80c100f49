#pragma once
// The text form of an element tree: one element per line, one tab per nesting level, childless
// elements in the short form, each text on a line of its own one level deeper than its element.
#include <pugixml.hpp>

#include <string>

namespace Tavo {

// The five XML entities (& < > " ') escaped; tab, line feed and carriage return as character
// references inside attribute values so that they read back unchanged; other control
// characters, which XML 1.0 cannot carry, are left out.
std::string XMLEscape(const std::string& AText, bool AInAttribute);

// Appends AElement and everything below it, indented by ADepth tabs.
void XMLAppendElement(std::string& AOut, pugi::xml_node AElement, int ADepth);

} // namespace Tavo
