#pragma once
// Marker pairs as menus and dialogs show them ("Po / Pe": the begin marker, " / ", the end
// marker), and the checks a marker name passes before it is written into a signal definition.
#include <string>
#include <vector>

namespace Tavo {

class MarkerBaseClass;

inline constexpr const char* MarkerPairSeparator = " / ";

struct MarkerPairNames {
    std::string Begin;
    std::string End;
};

// "begin / end".
std::string MarkerPairText(const std::string& ABegin, const std::string& AEnd);
// The text before the first "/" and the text after it (at most 1000 characters), each trimmed;
// a text without "/" gives an empty begin and the whole text, trimmed, as the end.
MarkerPairNames SplitMarkerPair(const std::string& AText);

// A block pair of the menus: an active block_begin definition whose partner is an active
// block_end definition.
struct BlockMarkerPair {
    int BeginIndex = 0; // the begin definition's index in the list
    std::string Begin;
    std::string End;
};
std::vector<BlockMarkerPair> ActiveBlockMarkerPairs(const MarkerBaseClass& AMarkers);

// The pair a shortcut letter places: the first definition with that shortcut (compared exactly),
// when it is a block_begin (itself and its partner) or a block_end (its partner and itself).
// False for no definition or one of another type.
bool ShortcutMarkerPair(const MarkerBaseClass& AMarkers, char AShortcut, MarkerPairNames& APair);

// Throws OrvEWrongOperation, naming the first name that cannot be a marker key of a signal
// definition (empty, a line break, "=", a blank at either end, a leading "[" or ";"). Callers
// check every name of a write before the first one, so a refused pair leaves nothing half-written.
void CheckMarkerNames(const std::vector<std::string>& ANames);

} // namespace Tavo
