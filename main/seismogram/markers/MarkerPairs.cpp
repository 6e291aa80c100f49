/*
 * Builds and parses the "begin / end" texts that marker pairs are listed under. It also collects
 * the active block pairs, or the pair a shortcut names, from a MarkerBaseClass list, and refuses
 * names that IsStorableKeyName rejects.
 */
#include "main/seismogram/markers/MarkerPairs.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/IniFile.h"

namespace Tavo {

namespace {
// The longest end name a pair text gives.
constexpr std::size_t MaxPairPartLength = 1000;
} // namespace

std::string MarkerPairText(const std::string& ABegin, const std::string& AEnd) {
    return ABegin + MarkerPairSeparator + AEnd;
}

MarkerPairNames SplitMarkerPair(const std::string& AText) {
    const std::size_t slash = AText.find('/');
    // Without a slash, the whole text is the end name and the begin stays empty. On both paths
    // only the end part is cut to MaxPairPartLength characters.
    if (slash == std::string::npos) return {std::string(), Trim(AText.substr(0, MaxPairPartLength))};
    // Example: "Po / Pe" has its slash at 3, so "Po " and " Pe" go through Trim and give Po and
    // Pe. A second slash stays in the end name.
    return {Trim(AText.substr(0, slash)), Trim(AText.substr(slash + 1, MaxPairPartLength))};
}

std::vector<BlockMarkerPair> ActiveBlockMarkerPairs(const MarkerBaseClass& AMarkers) {
    std::vector<BlockMarkerPair> pairs;
    for (int i = 0; i < AMarkers.GetCount(); ++i) {
        const MarkerDescription& begin = AMarkers.Get(i);
        if (begin.MarkerType != mtBlockBegin || !begin.Active) continue;
        MarkerDescription end;
        // The partner is whatever GetRelated returns for the begin's name. A failed lookup or an
        // inactive end drops the pair, and BeginIndex records i.
        if (!AMarkers.GetRelated(begin.Name, &end, true) || !end.Active) continue;
        pairs.push_back({i, begin.Name, end.Name});
    }
    return pairs;
}

bool ShortcutMarkerPair(const MarkerBaseClass& AMarkers, char AShortcut, MarkerPairNames& APair) {
    for (int i = 0; i < AMarkers.GetCount(); ++i) {
        const MarkerDescription& definition = AMarkers.Get(i);
        // Only the first definition with this shortcut counts; if it is neither block type, the
        // search ends false even when a later one would match.
        if (definition.Shortcut != AShortcut) continue;
        if (definition.MarkerType == mtBlockBegin) APair = {definition.Name, definition.RelatedName};
        else if (definition.MarkerType == mtBlockEnd) APair = {definition.RelatedName, definition.Name};
        else return false;
        return true;
    }
    return false;
}

void CheckMarkerNames(const std::vector<std::string>& ANames) {
    // The first name refused is named in the message, shortened by ShortenedForMessage.
    for (const std::string& name : ANames)
        if (!IsStorableKeyName(name))
            throw Orvanda::OrvEWrongOperation(("The marker name '" + ShortenedForMessage(name) +
                                               "' cannot be stored in the signal definition. Rename the marker "
                                               "definition in the preferences.")
                                                  .c_str());
}

} // namespace Tavo
