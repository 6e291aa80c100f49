/*
 * Builds the texts of the result list and its statistics rows, and joins them into the export
 * text. Rebuild filters the analysed selections into Rows through RowOf and reapplies any stored
 * sort. It then reads every value cell back from the texts to fill ColumnMean and ColumnSpread,
 * and makes the statistics rows from those arrays through StatisticsRows. Sort stores its column
 * and direction so that ApplySort repeats them on each Rebuild.
 */
#include "main/spectral/SpectralOutputList.h"

#include "main/core/dsp/SignalProcessing.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Numbers.h"

#include <algorithm>

namespace Tavo {

// An index into this array is the same column index Texts and Sort use.
const char* const OutputColumnCaptions[OutputColumnCount] = {"Channel", "ID", "J",  "K",  "Omega", "Mo", "Fo",
                                                             "Mw",      "Ro", "Eo", "Sd", "As",    "Di"};

namespace {

// Formats of the value columns J .. Di in the rows and in the statistics.
const char* const RowFormats[OutputValueColumnCount] = {"0.00E+0", "0.00E+0", "0.00E+0",  "0.00E+0",
                                                        "0.00",    "0.00",    "0.0",      "0.00E+00",
                                                        "0.00E+00", "0.00E+00", "0.00E+00"};
const char* const StatisticsFormats[OutputValueColumnCount] = {"0.00E+00", "0.00E+00", "0.00E+00", "0.00E+00",
                                                               "0.00",     "0.00",     "0.0",      "0.00E+00",
                                                               "0.00E+00", "0.00E+00", "0.00E+00"};

// Sorting goes through this, so a cell such as "-" counts as 0 instead of throwing.
double CellNumber(const std::string& AText) {
    double value = 0;
    return TryStrToFloat(AText, value) ? value : 0.0;
}

} // namespace

OutputRow SpectralOutputList::RowOf(const Selection& ASelection) {
    const SourceParameters& p = ASelection.Final;
    // In the order of the captions J .. Di, so values[c] lands in column c + 2 and uses
    // RowFormats[c].
    const double values[OutputValueColumnCount] = {p.j,
                                                   p.k,
                                                   p.spectral_level,
                                                   p.seismic_moment,
                                                   p.corner_frequency,
                                                   p.moment_magnitude,
                                                   p.radius,
                                                   p.energy,
                                                   p.stress_drop,
                                                   p.apparent_stress,
                                                   p.average_displacement};
    OutputRow row;
    row.Serial = ASelection.Serial;
    // Channel and serial come first, making columns 0 and 1.
    row.Texts.push_back(IntToStr(ASelection.Channel));
    row.Texts.push_back(IntToStr(ASelection.Serial));
    for (int c = 0; c < OutputValueColumnCount; ++c) row.Texts.push_back(FormatFloat(RowFormats[c], values[c]));
    return row;
}

std::vector<OutputRow> SpectralOutputList::StatisticsRows(const std::array<double, 20>& AMean,
                                                          const std::array<double, 20>& ASpread) {
    // Serial keeps its default of -1 on each statistics row.
    std::vector<OutputRow> rows(3);
    const char* const names[3] = {"MEAN", "STD", "%ERR"};
    for (int r = 0; r < 3; ++r) {
        // "-" fills the channel column and the row's name the ID column.
        rows[r].Texts = {"-", names[r]};
        for (int c = 0; c < OutputValueColumnCount; ++c) {
            // Example for %ERR: mean 2.0 and spread 0.5 give 100 * 0.5 / 2.0 = 25, written as
            // "25".
            const double m = AMean[c], s = ASpread[c];
            if (r == 0) rows[r].Texts.push_back(FormatFloat(StatisticsFormats[c], m));
            if (r == 1) rows[r].Texts.push_back(FormatFloat(StatisticsFormats[c], s));
            // A relative error needs a spread and a mean to relate it to.
            if (r == 2) rows[r].Texts.push_back(s == 0 || m == 0 ? "-" : FormatFloat("0", 100.0 * s / m));
        }
    }
    return rows;
}

void SpectralOutputList::Rebuild(const std::vector<std::unique_ptr<Selection>>& AProcessed,
                                 const OutputFilter& AFilter) {
    // A filter that is on must pass; with all filters off, every processed selection is listed.
    Rows.clear();
    for (const auto& s : AProcessed) {
        if (AFilter.CheckedOnly && !s->Checked) continue;
        if (AFilter.CurrentOnly && s->Channel != AFilter.CurrentChannel) continue;
        if (AFilter.LockedOnly && !s->Locked) continue;
        Rows.push_back(RowOf(*s));
    }
    // A sort chosen earlier is reapplied, so a rebuild keeps the chosen order.
    if (FSorted) ApplySort();

    try {
        std::vector<double> column(Rows.size());
        for (int c = 0; c < OutputValueColumnCount; ++c) {
            // Values are read back from the formatted cells, skipping channel and ID. A cell that
            // does not convert throws, which ends the loop at that column and leaves the later
            // columns' means and spreads as before.
            for (std::size_t r = 0; r < Rows.size(); ++r) column[r] = StrToFloat(Rows[r].Texts[c + 2]);
            const unsigned n = unsigned(column.size());
            // A single row gives its own value as mean and a spread of 0; no rows give 0 for both.
            ColumnMean[c] = n >= 1 ? Orvanda::mean(column.data(), n) : 0.0;
            ColumnSpread[c] = n >= 2 ? Orvanda::std(column.data(), n) : 0.0;
        }
    } catch (...) {
        ShowError("Error in TaskUpdateOutputList(.) routine.");
    }

    Statistics.clear();
    // The arrays are filled for a single row too, but the statistics rows appear only from two
    // rows on.
    if (Rows.size() >= 2) Statistics = StatisticsRows(ColumnMean, ColumnSpread);
}

void SpectralOutputList::Sort(int AColumn, bool AAscending) {
    FSorted = true;
    // Out-of-range columns are clamped, e.g. 20 becomes 12 (Di) and -1 becomes 0 (Channel).
    FSortColumn = std::clamp(AColumn, 0, OutputColumnCount - 1);
    FSortAscending = AAscending;
    ApplySort();
}

void SpectralOutputList::ApplySort() {
    const int c = FSortColumn;
    const bool ascending = FSortAscending;
    // stable_sort keeps rows with equal numbers in their previous order.
    std::stable_sort(Rows.begin(), Rows.end(), [c, ascending](const OutputRow& A, const OutputRow& B) {
        const double a = CellNumber(A.Texts[c]), b = CellNumber(B.Texts[c]);
        return ascending ? a < b : a > b;
    });
}

std::string SpectralOutputList::Text() const {
    std::string text;
    auto line = [&text](const std::vector<std::string>& ACells) {
        for (std::size_t i = 0; i < ACells.size(); ++i) {
            if (i) text += ';';
            text += ACells[i];
        }
        text += "\r\n";
    };
    // The captions line is written even when Rows is empty.
    line(std::vector<std::string>(OutputColumnCaptions, OutputColumnCaptions + OutputColumnCount));
    for (const OutputRow& row : Rows) line(row.Texts);
    for (const OutputRow& row : Statistics) line(row.Texts);
    return text;
}

} // namespace Tavo
