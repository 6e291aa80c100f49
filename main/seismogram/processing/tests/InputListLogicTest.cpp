// The processing list's automatic filters and the row orders of both lists, without a window.
#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/seismogram/processing/AutoFilters.h"
#include "main/seismogram/processing/ListRowOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tavo;

namespace {

// A processing-list row of a channel at a distance (the other cells as the document writes them).
ListRowTexts InputRow(int AId, const std::string& ADistance, const std::string& AOmega = "1.000E-03",
                      const std::string& AWave = "Po/Pe") {
    // The cells follow InputColumns: caption, ID, type, wave, then start, end and duration with
    // units, omega, then incidence, azimuth, take-off, velocity, and distance at 12.
    return {"ST" + std::to_string(AId), std::to_string(AId), "Z", AWave, "500.0ms", "600.0ms", "100.0ms", AOmega,
            "20.0", "45.0", "160.0", "5000", ADistance};
}

std::vector<ListRowTexts> TenRows() {
    std::vector<ListRowTexts> rows;
    // Not in distance order, so that the filter has to sort.
    for (int id : {3, 10, 1, 7, 5, 2, 9, 4, 8, 6}) rows.push_back(InputRow(id, std::to_string(id * 1000)));
    return rows;
}

// The IDs of the checked rows, ascending.
std::vector<int> CheckedIds(const std::vector<ListRowTexts>& ARows, const std::vector<bool>& AChecks) {
    std::vector<int> ids;
    for (std::size_t r = 0; r < ARows.size(); ++r)
        if (AChecks[r]) ids.push_back(std::stoi(ARows[r][1]));
    // Sorted so that the result does not depend on the order of the rows.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Both ends are included: Range(1, 8) is 1 to 8.
std::vector<int> Range(int AFrom, int ATo) {
    std::vector<int> ids;
    for (int i = AFrom; i <= ATo; ++i) ids.push_back(i);
    return ids;
}

} // namespace

TEST(AutoFilters, ChecksByCountAndDistance) {
    GeneralData base;
    base.UseFilters = true;
    base.StationLimit = 8;
    base.DistanceStart = 3000;
    base.DistanceEnd = 7000;
    // The cases use limit 8 and the range 3000 to 7000. Nearest first, the count keeps 1000 to
    // 8000 m, and range 0 then keeps only 8000 (ID 8). Farthest first, the count keeps IDs 10 down
    // to 3, and strictly between leaves 4, 5 and 6.
    const struct {
        const char* Name;
        bool Count;
        bool Distance;
        int Range;
        int Farthest;
        std::vector<int> Checked;
    } cases[] = {
        {"count, nearest first", true, false, 0, 0, Range(1, 8)},
        {"count, farthest first", true, false, 0, 1, Range(3, 10)},
        {"no filter on: all checked", false, false, 0, 0, Range(1, 10)},
        {"range 0 keeps above the end", false, true, 0, 0, Range(8, 10)},
        {"range 1 keeps below the start", false, true, 1, 0, Range(1, 2)},
        {"range 2 keeps strictly between", false, true, 2, 0, Range(4, 6)},
        {"both: the nearest eight that pass", true, true, 0, 0, {8}},
        {"both, farthest first", true, true, 2, 1, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from base, so no switch of an earlier case carries over.
        GeneralData settings = base;
        settings.StationLimitEnabled = c.Count;
        settings.DistanceLimiter = c.Distance;
        settings.DistanceRange = c.Range;
        settings.SortDistance = c.Farthest;
        const auto rows = TenRows();
        const auto checks = AutoFilterChecks(rows, settings);
        ASSERT_TRUE(checks.has_value());
        EXPECT_EQ(CheckedIds(rows, *checks), c.Checked);
    }
}

TEST(AutoFilters, LimitsThemselvesAndTheSwitchedOffFilters) {
    GeneralData settings;
    settings.UseFilters = true;
    settings.DistanceLimiter = true;
    settings.DistanceStart = 3000;
    settings.DistanceEnd = 7000;
    const std::vector<ListRowTexts> rows = {InputRow(1, "7000"), InputRow(2, "7001"), InputRow(3, "3000"),
                                            InputRow(4, "7000,9")};
    // Range 0 keeps only 7001. "7000,9" reads as 7000.9 with the comma as separator but compares
    // as 7000, which is not above 7000.
    settings.DistanceRange = 0;
    EXPECT_EQ(*AutoFilterChecks(rows, settings), (std::vector<bool>{false, true, false, false}));
    // Range 2 is strict at both ends, so 3000 and 7000 both fail and nothing is kept.
    settings.DistanceRange = 2;
    EXPECT_EQ(*AutoFilterChecks(rows, settings), (std::vector<bool>{false, false, false, false}));
    settings.UseFilters = false;
    EXPECT_FALSE(AutoFilterChecks(rows, settings).has_value());
    EXPECT_EQ(PairKeyOf("Po/Pe"), "Po_Pe");
    // Only the first slash becomes an underscore.
    EXPECT_EQ(PairKeyOf("P/a/b"), "P_a/b");
}

TEST(AutoFilters, ATextThatIsNoNumberIsNamed) {
    GeneralData settings;
    settings.UseFilters = true;
    // 1e397 lies past the range of a double; the expected message shows the text shortened in the
    // middle.
    const std::string e397 = "1" + std::string(400, '0') + "e-3";
    // The third row has the ID "x" and no distance column, so its ID is refused first.
    const struct {
        ListRowTexts Row;
        const char* Says;
    } cases[] = {
        {InputRow(1, "12 km"), "is not a number"},
        {InputRow(1, "nan"), "is not a number"},
        {ListRowTexts{"ST", "x", "Z"}, "is not a number"},
        {InputRow(1, e397), "the distance '1000000000000000000...000000000000000e-3' of ST1 is too large."},
    };
    for (const auto& c : cases) {
        try {
            // A valid row comes first, so the failure is raised on the second row and named by
            // that row's caption.
            AutoFilterChecks({InputRow(2, "100"), c.Row}, settings);
            // Reached only when no exception was raised.
            ADD_FAILURE() << c.Says;
        } catch (const Orvanda::OrvEConversionError& e) {
            EXPECT_NE(std::string(e.Message()).find(c.Says), std::string::npos) << e.Message();
        }
    }
}

TEST(ListRowOrder, ColumnClicksSortBothLists) {
    // Omegas by absolute value: 5e-5 (ID 1), 1e-4 (9), 2e-3 (2), 3e-3 (4). Distances: 900 for IDs
    // 2 and 9, 2500 for 4, 12000 for 1.
    const std::vector<ListRowTexts> input = {InputRow(4, "2500", "-3.000E-03", "Po/Pe"), InputRow(2, "900", "2.000E-03"),
                                             InputRow(9, "900", "-1.000E-04"), InputRow(1, "12000", "5.000E-05")};
    // In the station case, clicks 8, 8, 3 without reset leave column 3 descending, so X values
    // 1000, 300, 120, -50 give IDs 1, 4, 9, 2. Clicking 0 reverses the name sort; b and B tie, so
    // ID 1 precedes 4.
    const struct {
        const char* Name;
        std::vector<std::pair<int, bool>> Clicks; // column, whether the list resets the direction
        bool Stations;
        std::vector<int> Order; // IDs top to bottom
    } cases[] = {
        {"omega by its absolute value", {{7, true}}, false, {1, 9, 2, 4}},
        {"omega again reverses", {{7, true}, {7, true}}, false, {4, 2, 9, 1}},
        {"another column starts ascending; ties by ID", {{7, true}, {7, true}, {12, true}}, false, {2, 9, 4, 1}},
        {"the station list keeps its direction", {{8, false}, {8, false}, {3, false}}, true, {1, 4, 9, 2}},
        // Column 0 is sorted from the start: the click reverses it; ties stay in ID order.
        {"names without regard to case", {{0, false}}, true, {2, 1, 4, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<ListRowTexts> rows = input;
        if (c.Stations) {
            // Station rows: name, ID, type, X, Y, Z, magnification, active, polarity.
            rows = {{"b", "4", "Z", "300", "0", "0", "1", "Yes", "+"},
                    {"C", "2", "Z", "-50", "0", "0", "1", "Yes", "+"},
                    {"a", "9", "Z", "120", "0", "0", "1", "Yes", "-"},
                    {"B", "1", "Z", "1000", "0", "0", "1", "Yes", "-"}};
        }
        ListSortState sort;
        // The clicks replay in order on a fresh state for each case.
        for (const auto& [column, reset] : c.Clicks) sort.Click(column, reset);
        std::stable_sort(rows.begin(), rows.end(), [&](const ListRowTexts& A, const ListRowTexts& B) {
            return c.Stations ? StationRowLess(A, B, sort) : InputRowLess(A, B, sort);
        });
        std::vector<int> ids;
        for (const ListRowTexts& row : rows) ids.push_back(std::stoi(row[1]));
        EXPECT_EQ(ids, c.Order);
        // A strict order: no row before itself, and never both ways.
        for (const ListRowTexts& a : rows)
            for (const ListRowTexts& b : rows) {
                const bool ab = c.Stations ? StationRowLess(a, b, sort) : InputRowLess(a, b, sort);
                const bool ba = c.Stations ? StationRowLess(b, a, sort) : InputRowLess(b, a, sort);
                // Asymmetry and irreflexivity are the rules std::stable_sort needs of a
                // comparator.
                EXPECT_FALSE(ab && ba);
                if (&a == &b) EXPECT_FALSE(ab);
            }
    }
}
