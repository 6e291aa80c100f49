#pragma once
// The spectral module's result lists as texts: one row of final source parameters per analysed
// selection that passes the filters, and, when two or more rows are listed, the rows "MEAN", "STD"
// and "%ERR" of the eleven value columns. The frame shows these texts as they are; the text export
// writes them; the per-column mean and spread drive the frame's deviation bars.
//
// The statistics are computed from the rounded texts as listed (not from the full values), so the
// two lists always agree with each other and with the export.
#include "main/spectral/Selection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavo {

// "Channel", "ID", "J", "K", "Omega", "Mo", "Fo", "Mw", "Ro", "Eo", "Sd", "As", "Di".
constexpr int OutputColumnCount = 13;
// Columns 2 .. 12 hold values; ColumnMean[c - 2] and ColumnSpread[c - 2] belong to column c.
constexpr int OutputValueColumnCount = 11;
extern const char* const OutputColumnCaptions[OutputColumnCount];

struct OutputRow {
    std::int32_t Serial = -1; // the selection's serial; -1 on the statistics rows
    std::vector<std::string> Texts; // OutputColumnCount cells, the first being the row's caption
};

// Which selections the result list shows.
struct OutputFilter {
    bool CheckedOnly = false;
    bool CurrentOnly = false;
    bool LockedOnly = false;
    std::int32_t CurrentChannel = 0;
};

class SpectralOutputList {
public:
    std::vector<OutputRow> Rows;       // in the list's current order
    std::vector<OutputRow> Statistics; // "MEAN", "STD", "%ERR", or empty for fewer than two rows
    std::array<double, 20> ColumnMean{};
    std::array<double, 20> ColumnSpread{};

    // Rebuilds both lists from the analysed selections (in their processing order, then in the
    // sort order once one was chosen). A value text that does not convert ends the statistics with
    // "Error in TaskUpdateOutputList(.) routine."; the statistics rows then show what was computed.
    void Rebuild(const std::vector<std::unique_ptr<Selection>>& AProcessed, const OutputFilter& AFilter);

    // Sorts Rows by a column's numbers (stable; texts that are not numbers count as 0) and keeps
    // that order for later rebuilds.
    void Sort(int AColumn, bool AAscending);
    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FSortAscending; }

    // The text export: the captions, the rows and the statistics rows, cells joined by ";",
    // CR LF after each line.
    std::string Text() const;

    // The texts of one selection's row.
    static OutputRow RowOf(const Selection& ASelection);
    // The three statistics rows of the given means and spreads.
    static std::vector<OutputRow> StatisticsRows(const std::array<double, 20>& AMean,
                                                 const std::array<double, 20>& ASpread);

private:
    void ApplySort();
    bool FSorted = false;
    int FSortColumn = 0;
    bool FSortAscending = true;
};

} // namespace Tavo
