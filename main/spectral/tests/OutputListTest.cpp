// The result list's rows, filters, sort order and statistics.
#include "main/spectral/SpectralOutputList.h"

#include "main/core/messages/HeadlessReporter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Tavo;

namespace {

using Texts = std::vector<std::string>;

// Only Final is filled. Scale 1 gives row A and scale 3 gives row B; k and Mw are the same in
// both.
std::unique_ptr<Selection> WithResults(std::int32_t ASerial, std::int32_t AChannel, double AScale) {
    auto s = std::make_unique<Selection>();
    s->Serial = ASerial;
    s->Channel = AChannel;
    SourceParameters& f = s->Final;
    // A = scale 1, B = scale 3 for the values that differ.
    f.j = 1e-10 * AScale;
    f.k = 2e-12;
    f.spectral_level = AScale == 1 ? 3e-7 : 5e-7;
    f.seismic_moment = 1e13 * AScale;
    f.corner_frequency = AScale == 1 ? 5 : 7;
    f.moment_magnitude = 2.6;
    f.radius = 100 * AScale;
    f.energy = 1e6 * AScale;
    f.stress_drop = AScale == 1 ? 2e5 : 4e5;
    f.apparent_stress = AScale == 1 ? 3e3 : 5e3;
    f.average_displacement = AScale == 1 ? 4e-3 : 6e-3;
    return s;
}

// Serial 1 on channel 1 and serial 2 on channel 3.
std::vector<std::unique_ptr<Selection>> Pair() {
    std::vector<std::unique_ptr<Selection>> v;
    v.push_back(WithResults(1, 1, 1));
    v.push_back(WithResults(2, 3, 3));
    return v;
}

// Cells are channel, ID, then J to Di. Rows write Omega with one exponent digit ("3.00E-7"), while
// the statistics write two ("4.00E-07").
const Texts RowA = {"1", "1", "1.00E-10", "2.00E-12", "3.00E-7", "1.00E+13", "5.00", "2.60", "100.0",
                    "1.00E+06", "2.00E+05", "3.00E+03", "4.00E-03"};
const Texts RowB = {"3", "2", "3.00E-10", "2.00E-12", "5.00E-7", "3.00E+13", "7.00", "2.60", "300.0",
                    "3.00E+06", "4.00E+05", "5.00E+03", "6.00E-03"};
const Texts Mean = {"-", "MEAN", "2.00E-10", "2.00E-12", "4.00E-07", "2.00E+13", "6.00", "2.60", "200.0",
                    "2.00E+06", "3.00E+05", "4.00E+03", "5.00E-03"};
// The spread divides by n - 1: for 1e-10 and 3e-10 the mean is 2e-10, the squared deviations add
// up to 2e-20, and sqrt(2e-20 / 1) = 1.41e-10.
const Texts Std = {"-", "STD", "1.41E-10", "0.00E+00", "1.41E-07", "1.41E+13", "1.41", "0.00", "141.4",
                   "1.41E+06", "1.41E+05", "1.41E+03", "1.41E-03"};
// Spread over mean in percent, rounded: J 1.41/2 gives 71, Fo 1.41/6 gives 24, Sd 1.41/3 gives 47;
// a zero spread gives "-".
const Texts Err = {"-", "%ERR", "71", "-", "35", "71", "24", "-", "71", "71", "47", "35", "28"};

std::string Joined(const Texts& ACells) {
    std::string line;
    for (const std::string& cell : ACells) line += (line.empty() ? "" : ";") + cell;
    return line;
}

std::vector<Texts> RowTexts(const std::vector<OutputRow>& ARows) {
    std::vector<Texts> t;
    for (const OutputRow& r : ARows) t.push_back(r.Texts);
    return t;
}

} // namespace

TEST(OutputList, RowsAndStatistics) {
    ScopedHeadlessReporter reporter;
    SpectralOutputList list;
    list.Rebuild(Pair(), OutputFilter());
    EXPECT_EQ(RowTexts(list.Rows), (std::vector<Texts>{RowA, RowB}));
    EXPECT_EQ(list.Rows[1].Serial, 2);
    EXPECT_EQ(RowTexts(list.Statistics), (std::vector<Texts>{Mean, Std, Err}));
    for (const OutputRow& r : list.Statistics) EXPECT_EQ(r.Serial, -1);
    // ColumnMean and ColumnSpread index only the value columns (J is 0), so 4 is Fo and 6 is Ro.
    EXPECT_DOUBLE_EQ(list.ColumnMean[4], 6.0);  // Fo
    EXPECT_NEAR(list.ColumnSpread[6], 141.42, 0.01); // Ro
    EXPECT_EQ(list.ColumnSpread[5], 0);          // Mw
    EXPECT_TRUE(reporter->Messages().empty());

    // Header, rows, then statistics, each line ending in CR LF.
    std::string expected = "Channel;ID;J;K;Omega;Mo;Fo;Mw;Ro;Eo;Sd;As;Di\r\n";
    for (const Texts& t : {RowA, RowB, Mean, Std, Err}) expected += Joined(t) + "\r\n";
    EXPECT_EQ(list.Text(), expected);
}

TEST(OutputList, FiltersAndTheSmallestLists) {
    auto selections = Pair();
    // Serial 2 is unchecked and serial 1 is locked.
    selections[1]->Checked = false;
    selections[0]->Locked = true;
    const struct {
        const char* Name;
        OutputFilter Filter;
        std::vector<Texts> Rows;
    } cases[] = {
        {"checked only", {true, false, false, 0}, {RowA}},
        {"current channel 3 only", {false, true, false, 3}, {RowB}},
        {"locked only", {false, false, true, 0}, {RowA}},
        {"current channel 2 only", {false, true, false, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SpectralOutputList list;
        list.Rebuild(selections, c.Filter);
        EXPECT_EQ(RowTexts(list.Rows), c.Rows);
        // Fewer than two rows: no statistics rows.
        EXPECT_TRUE(list.Statistics.empty());
        std::string expected = "Channel;ID;J;K;Omega;Mo;Fo;Mw;Ro;Eo;Sd;As;Di\r\n";
        for (const Texts& row : c.Rows) expected += Joined(row) + "\r\n";
        EXPECT_EQ(list.Text(), expected);
    }

    // Two equal rows: every relative error is "-".
    std::vector<std::unique_ptr<Selection>> equal;
    equal.push_back(WithResults(1, 1, 1));
    equal.push_back(WithResults(2, 1, 1));
    SpectralOutputList list;
    list.Rebuild(equal, OutputFilter());
    ASSERT_EQ(list.Statistics.size(), 3u);
    // Equal values give a zero spread in every column, so every relative error is "-".
    EXPECT_EQ(list.Statistics[2].Texts, Texts({"-", "%ERR", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
}

TEST(OutputList, SortOrderStaysForLaterRebuilds) {
    ScopedHeadlessReporter reporter;
    SpectralOutputList list;
    auto selections = Pair();
    list.Rebuild(selections, OutputFilter());
    // Sort counts the full row, channel and ID included, so 4 here is Omega, unlike the ColumnMean
    // index.
    list.Sort(4, false); // Omega, descending
    EXPECT_EQ(RowTexts(list.Rows), (std::vector<Texts>{RowB, RowA}));
    selections.push_back(WithResults(3, 2, 1));
    // The rebuild keeps the descending Omega order; serial 3 has Omega 3e-7 like serial 1 and
    // comes after it.
    list.Rebuild(selections, OutputFilter());
    EXPECT_EQ(list.Rows[0].Serial, 2);
    EXPECT_EQ(list.Rows[1].Serial, 1); // equal values keep the processing order
    EXPECT_EQ(list.Rows[2].Serial, 3);
    // By channel: serial 1 on 1, serial 3 on 2, serial 2 on 3.
    list.Sort(0, true); // channel
    EXPECT_EQ(list.Rows[0].Serial, 1);
    EXPECT_EQ(list.Rows[1].Serial, 3);
    EXPECT_EQ(list.Rows[2].Serial, 2);
}

TEST(OutputList, AValueThatIsNoNumberEndsTheStatisticsWithABox) {
    ScopedHeadlessReporter reporter;
    auto selections = Pair();
    // A NaN corner frequency is expected to raise exactly one message while the statistics rows
    // are still produced.
    selections[0]->Final.corner_frequency = std::numeric_limits<double>::quiet_NaN();
    SpectralOutputList list;
    list.Rebuild(selections, OutputFilter());
    ASSERT_EQ(reporter->Messages().size(), 1u);
    EXPECT_EQ(reporter->Messages()[0].Text, "Error in TaskUpdateOutputList(.) routine.");
    // The columns before Fo were computed; the statistics rows still stand.
    ASSERT_EQ(list.Statistics.size(), 3u);
    // The J column, which comes before Fo, still has its mean.
    EXPECT_EQ(list.Statistics[0].Texts[2], "2.00E-10");
}
