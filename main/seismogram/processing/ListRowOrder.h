#pragma once
// The row orders of the seismogram window's two lists (the station list of the network tab and the
// processing list), as plain text rows, so that they are tested without a window.
//
// Each order is strict: rows that are equal in the sort column keep the order of their channel
// ident (then of the rest of the row), ascending also when the sort column is descending, so that a
// list sorts the same way every time. A cell that should hold a number but does not sorts before
// every number, and such cells among themselves by their text.
#include <string>
#include <vector>

namespace Tavo {

// The texts of one list row: [0] the caption, [k] the text of column k.
using ListRowTexts = std::vector<std::string>;

// The sort state of a list: its column and direction, changed by clicks on the column captions.
struct ListSortState {
    int Column = 0;
    bool Ascending = true;
    // A click on the sorted column reverses the direction. On another column the station list keeps
    // its direction; the processing list starts ascending (AResetDirection).
    void Click(int AColumn, bool AResetDirection);
};

// The station list (network tab): 0 channel name, 1 ID, 2 type, 3-5 X, Y, Z, 6 magnification,
// 7 active, 8 polarity. Names and the texts of 2, 7 and 8 compare without regard to case, the rest
// as numbers.
bool StationRowLess(const ListRowTexts& A, const ListRowTexts& B, const ListSortState& ASort);

// The processing list: 0 channel name, 1 ID, 2 type, 3 wave, 4-6 start, end, duration (numbers with
// a unit), 7 omega (by its absolute value), 8-12 incidence, azimuth, take-off, velocity, distance.
bool InputRowLess(const ListRowTexts& A, const ListRowTexts& B, const ListSortState& ASort);

namespace StationColumns {
inline constexpr int Id = 1, Type = 2, Polarity = 8, Count = 9;
}
namespace InputColumns {
inline constexpr int Id = 1, Type = 2, Wave = 3, Start = 4, Duration = 6, Omega = 7, Distance = 12, Count = 13;
}

} // namespace Tavo
