/*
 * Turns the processing list's text rows into one check state per row. Every row's ID and distance
 * are parsed first, so a text that is no number raises OrvEConversionError even when the filters
 * are off. The rows are then stably ordered by distance and walked once, the count limit and the
 * distance test deciding each row, and each answer is stored at the row's list position. PairKeyOf
 * only rewrites a wave text and shares no state with the filter.
 */
#include "main/seismogram/processing/AutoFilters.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace Tavo {

namespace {

// One row of the filter: its list position and distance.
struct IndexDist {
    int Index;
    double Distance;
};

// A column past the row's end reads as empty text and so fails the parse. The message names the
// row by its caption, or "a row" for an empty row, and takes its reason from NumberRefusal.
double RowNumber(const ListRowTexts& ARow, int AColumn, const char* AWhat) {
    const std::string text = static_cast<std::size_t>(AColumn) < ARow.size() ? ARow[static_cast<std::size_t>(AColumn)]
                                                                              : std::string();
    double value = 0;
    if (!TryStrToFloatAnySeparator(text, value))
        throw Orvanda::OrvEConversionError(("Processing list: the " + std::string(AWhat) + " '" +
                                            ShortenedForMessage(text) + "' of " +
                                            (ARow.empty() ? std::string("a row") : ShortenedForMessage(ARow[0])) + " " +
                                            NumberRefusal(text) + ".")
                                               .c_str());
    return value;
}

} // namespace

std::string PairKeyOf(const std::string& AWave) {
    std::string key = AWave;
    const std::size_t slash = key.find('/');
    if (slash != std::string::npos) key[slash] = '_';
    return key;
}

std::optional<std::vector<bool>> AutoFilterChecks(const std::vector<ListRowTexts>& ARows, const GeneralData& ASettings) {
    std::vector<IndexDist> order;
    for (std::size_t r = 0; r < ARows.size(); ++r) {
        // The ID is parsed only so that a bad ID is refused; its value is not used.
        RowNumber(ARows[r], InputColumns::Id, "ID");
        order.push_back({static_cast<int>(r), RowNumber(ARows[r], InputColumns::Distance, "distance")});
    }
    if (!ASettings.UseFilters) return std::nullopt;
    const bool farthestFirst = ASettings.SortDistance != 0;
    std::stable_sort(order.begin(), order.end(), [&](const IndexDist& A, const IndexDist& B) {
        return farthestFirst ? A.Distance > B.Distance : A.Distance < B.Distance;
    });

    std::vector<bool> checks(ARows.size(), false);
    int counted = 0;
    bool passCount = true;
    for (const IndexDist& entry : order) {
        // Whole metres; a distance beyond the integers is compared as the nearest one.
        const double whole = std::trunc(entry.Distance);
        // The clamp keeps the cast within the range of long long, since converting a larger double
        // is undefined: 1e300 becomes 9e18.
        const long long d = whole > 9e18 ? static_cast<long long>(9e18) : whole < -9e18 ? static_cast<long long>(-9e18)
                                                                                         : static_cast<long long>(whole);
        if (ASettings.StationLimitEnabled) {
            // Once the count passes the limit it stays false for the rest of the walk: with a
            // limit of 8, the ninth row in distance order and every later one fail.
            if (++counted > ASettings.StationLimit) passCount = false;
        } else {
            passCount = true;
        }
        bool passDistance = true;
        if (ASettings.DistanceLimiter) {
            // Comparing the truncated value means 7000.9 counts as 7000, so range 0 with
            // DistanceEnd 7000 does not keep it.
            if (ASettings.DistanceRange == 0)
                passDistance = d > ASettings.DistanceEnd;
            else if (ASettings.DistanceRange == 1)
                passDistance = d < ASettings.DistanceStart;
            else
                passDistance = ASettings.DistanceStart < d && d < ASettings.DistanceEnd;
        }
        checks[static_cast<std::size_t>(entry.Index)] = passCount && passDistance;
    }
    return checks;
}

} // namespace Tavo
