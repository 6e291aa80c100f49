/*
 * Compares list rows for sorting. Each comparator reads the sort column of both rows through Cell
 * and compares it as text, as a number, or as a number with a unit. It hands the sign to Ordered,
 * which applies the direction and, on a tie, falls to TieLess. The tie order ignores the
 * direction, so equal cells keep ascending ID order either way.
 */
#include "main/seismogram/processing/ListRowOrder.h"

#include "main/core/helpers/TextHelpers.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Tavo {

namespace {

// The static empty string lets a missing or negative column be returned by reference like a real
// cell.
const std::string& Cell(const ListRowTexts& ARow, int AColumn) {
    static const std::string empty;
    return AColumn >= 0 && static_cast<std::size_t>(AColumn) < ARow.size() ? ARow[static_cast<std::size_t>(AColumn)]
                                                                             : empty;
}

int Sign(double AValue) { return (AValue > 0) - (AValue < 0); }

// Numbers by value (either decimal separator); a cell that is no number comes first.
int CompareNumbers(const std::string& A, const std::string& B, bool AAbsolute) {
    double a = 0, b = 0;
    const bool na = TryStrToFloatAnySeparator(A, a), nb = TryStrToFloatAnySeparator(B, b);
    // When exactly one side is a number, the number sorts after, so a number in A answers 1.
    if (na != nb) return na ? 1 : -1;
    if (!na) return Sign(CompareText(A, B));
    // With AAbsolute, -3.000E-03 sorts after 2.000E-03, since 0.003 > 0.002.
    return AAbsolute ? Sign(std::fabs(a) - std::fabs(b)) : Sign(a - b);
}

// Numbers with a two-character unit ("12.5ms", "0.103s "); a cell that is no such number first.
int CompareUnitNumbers(const std::string& A, const std::string& B) {
    auto number = [](const std::string& AText) {
        double v = 0;
        // The last two characters are dropped as the unit: "12.5ms" is read as 12.5 and "0.103s "
        // as 0.103.
        return AText.size() >= 2 && TryStrToFloat(AText.substr(0, AText.size() - 2), v);
    };
    const bool na = number(A), nb = number(B);
    if (na != nb) return na ? 1 : -1;
    if (!na) return Sign(CompareText(A, B));
    return CompareNumberTexts(A, B);
}

// The tie order: channel ident, then every cell from the caption on.
bool TieLess(const ListRowTexts& A, const ListRowTexts& B, int AIdColumn) {
    const int id = CompareNumbers(Cell(A, AIdColumn), Cell(B, AIdColumn), false);
    if (id != 0) return id < 0;
    // The whole-row comparison breaks ties between rows with one ID, so only identical rows are
    // equal.
    return A < B;
}

bool Ordered(int APrimary, const ListRowTexts& A, const ListRowTexts& B, const ListSortState& ASort, int AIdColumn) {
    // The direction applies only to the sort column.
    if (APrimary != 0) return ASort.Ascending ? APrimary < 0 : APrimary > 0;
    return TieLess(A, B, AIdColumn);
}

} // namespace

void ListSortState::Click(int AColumn, bool AResetDirection) {
    if (AColumn == Column) {
        Ascending = !Ascending;
        return;
    }
    Column = AColumn;
    if (AResetDirection) Ascending = true;
}

bool StationRowLess(const ListRowTexts& A, const ListRowTexts& B, const ListSortState& ASort) {
    const int c = ASort.Column;
    const std::string &a = Cell(A, c), &b = Cell(B, c);
    // Column 7 (active) compares as text, like 0, 2 and 8.
    const int primary = c == 0 || c == StationColumns::Type || c == 7 || c == StationColumns::Polarity
                            ? Sign(CompareText(a, b))
                            : CompareNumbers(a, b, false);
    return Ordered(primary, A, B, ASort, StationColumns::Id);
}

bool InputRowLess(const ListRowTexts& A, const ListRowTexts& B, const ListSortState& ASort) {
    const int c = ASort.Column;
    const std::string &a = Cell(A, c), &b = Cell(B, c);
    int primary = 0;
    if (c == 0 || c == InputColumns::Type || c == InputColumns::Wave)
        primary = Sign(CompareText(a, b));
    else if (c >= InputColumns::Start && c <= InputColumns::Duration)
        primary = CompareUnitNumbers(a, b);
    else
        primary = CompareNumbers(a, b, c == InputColumns::Omega);
    return Ordered(primary, A, B, ASort, InputColumns::Id);
}

} // namespace Tavo
