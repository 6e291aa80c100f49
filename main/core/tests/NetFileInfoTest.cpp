/*
 * Tests the channel table: adding channels by ident, looking them up by ident, row or name, the
 * out-of-range messages, distances, Assign, and building from a signal. Orientation switches the
 * global ReverseOrientation for one scope, Network builds tables whose values scale with each
 * ident, and FakeStation and FakeSignal provide only the calls CreateFromSignal makes, with one
 * channel able to throw. Channels are found by ident, and with duplicate idents the first row
 * wins.
 */
#include "main/core/OrvException.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/testing/ExceptionText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavo;
using Tavo::Testing::MessageOf;

namespace {

// Sets the process-wide orientation flag for one test and puts the old value back.
class Orientation {
public:
    // The old value is saved before the global is overwritten; the destructor restores it even
    // when a failing ASSERT returns early from the test.
    explicit Orientation(bool AReverse) : FKept(ReverseOrientation) { ReverseOrientation = AReverse; }
    ~Orientation() { ReverseOrientation = FKept; }

private:
    bool FKept;
};

// Ident id gives name "S<id>", X 100*id, Y 200*id, Z 10*id, coefficient 0.5, active and rate 500,
// e.g. ident 3 has X 300 and Y 600.
NetFileInfo Network(const std::vector<std::int32_t>& AIdents) {
    NetFileInfo net;
    for (std::int32_t id : AIdents)
        net.AddChannel("S" + std::to_string(id), id, "ZZ", 100.0 * id, 200.0 * id, 10.0 * id, 0.5, true, 500);
    return net;
}

// A stand-in for the signal container with the operations the network reads.
struct FakeStation {
    std::string Name, Component;
    double X = 0, Y = 0, Z = 0;
    unsigned SamplingRate = 0;
};
struct FakeSignal {
    std::vector<FakeStation> stations;
    std::vector<bool> exists, active;
    std::vector<double> recounter;
    // -1 means no channel throws; otherwise GetRecounter throws for the channel with this index.
    int throwAt = -1;
    unsigned GetChannelCount() const { return static_cast<unsigned>(stations.size()); }
    // at() makes a bad index throw std::out_of_range rather than read past the vectors.
    const FakeStation* GetStationInfo(unsigned i) const { return &stations.at(i); }
    bool GetChannelExists(unsigned i) const { return exists.at(i); }
    bool GetChannelActive(unsigned i) const { return active.at(i); }
    double GetRecounter(unsigned i) const {
        if (static_cast<int>(i) == throwAt) throw Orvanda::OrvEWrongOperation("no magnification");
        return recounter.at(i);
    }
};

} // namespace

TEST(NetFileInfo, NewNetworkDefaults) {
    NetFileInfo net;
    EXPECT_EQ(net.NCFVersion, "1.1");
    EXPECT_TRUE(net.ById);
    EXPECT_EQ(net.GetCount(), 0);
    NetChannel c;
    EXPECT_EQ(c.Ident, 0);
    EXPECT_FALSE(c.Active);
}

TEST(NetFileInfo, FreeIdentIsTheSmallestUnused) {
    struct Case { std::vector<std::int32_t> idents; std::int32_t free; };
    // The free ident is the smallest positive unused one: {1,2,4} gives 3, duplicates count once,
    // and {-1,0} gives 1 because idents below 1 fill no slot.
    const Case cases[] = {{{}, 1}, {{2, 1}, 3}, {{1, 2, 4}, 3}, {{3, 2}, 1}, {{1, 1, 3, 2, 5}, 4}, {{-1, 0}, 1}};
    for (const Case& c : cases) EXPECT_EQ(Network(c.idents).GetFreeIdent(), c.free);
}

// With ident 4 twice, lookups reach the first row; each delete removes the first match, so the
// second row then answers, and a third delete finds none and returns false.
TEST(NetFileInfo, DuplicateIdentsActOnTheFirstRow) {
    NetFileInfo net = Network({4, 7});
    net.AddChannel("Second", 4, "EW", 1, 2, 3, 9, false, 100);
    EXPECT_EQ(net.GetChannelName(4), "S4");
    EXPECT_EQ(net.GetRowByIdent(4), 0);
    EXPECT_TRUE(net.DeleteChannel(4));
    EXPECT_EQ(net.GetChannelName(4), "Second");
    EXPECT_EQ(net.GetNameByRow(0), "S7");
    EXPECT_TRUE(net.DeleteChannel(4));
    EXPECT_FALSE(net.DeleteChannel(4));
    EXPECT_EQ(net.GetCount(), 1);
}

// Reverse orientation swaps what the X and Y getters return, while the channel returned by
// GetChannel or GetChannelByRow keeps the stored X 100 and Y 200.
TEST(NetFileInfo, ReverseOrientationExchangesOnlyTheGetters) {
    NetFileInfo net;
    net.AddChannel("A", 1, "ZZ", 100, 200, 5, 1, true, 0);
    {
        Orientation o(true);
        EXPECT_EQ(net.GetChannelX(1), 200);
        EXPECT_EQ(net.GetChannelY(1), 100);
        EXPECT_EQ(net.GetXByRow(0), 200);
        EXPECT_EQ(net.GetYByRow(0), 100);
        EXPECT_EQ(net.GetChannel(1).X, 100);
        EXPECT_EQ(net.GetChannelByRow(0).Y, 200);
    }
    Orientation o(false);
    EXPECT_EQ(net.GetChannelX(1), 100);
    EXPECT_EQ(net.GetYByRow(0), 200);
}

// From (100,200,50) to (103,204,50) the offsets 3 and 4 give 5 in either orientation; with the
// last argument true, Z is ignored so Z 1000 still gives 5; otherwise Z alone gives 50 - 38 = 12.
TEST(NetFileInfo, DistanceDoesNotDependOnOrientation) {
    NetFileInfo net;
    net.AddChannel("A", 1, "ZZ", 100, 200, 50, 1, true, 0);
    double reversed = -1, plain = -1, flat = -1;
    {
        Orientation o(true);
        ASSERT_TRUE(net.GetDistance(1, 103, 204, 50, reversed, false));
    }
    Orientation o(false);
    ASSERT_TRUE(net.GetDistance(1, 103, 204, 50, plain, false));
    EXPECT_DOUBLE_EQ(reversed, 5.0);
    EXPECT_DOUBLE_EQ(plain, 5.0);
    ASSERT_TRUE(net.GetDistance(1, 103, 204, 1000, flat, true));
    EXPECT_DOUBLE_EQ(flat, 5.0);
    ASSERT_TRUE(net.GetDistance(1, 100, 200, 38, flat, false));
    EXPECT_DOUBLE_EQ(flat, 12.0);
    double untouched = 42;
    // An unknown ident makes GetDistance return false and leaves the output variable as it was.
    EXPECT_FALSE(net.GetDistance(2, 0, 0, 0, untouched, false));
    EXPECT_EQ(untouched, 42);
}

TEST(NetFileInfo, AssignKeepsTheTargetsVersionAndIdFlag) {
    NetFileInfo source = Network({3});
    source.Operator = "op";
    source.CreationDate = "yesterday";
    source.Description = "d";
    source.NCFVersion = "1.0";
    source.ById = false;
    NetFileInfo target = Network({8, 9});
    // Assign copies the descriptive fields and replaces the target's channels, 8 and 9 giving way
    // to 3, yet keeps the target's NCFVersion and ById; self-assignment keeps the single channel.
    target.Assign(source);
    EXPECT_EQ(target.NCFVersion, "1.1");
    EXPECT_TRUE(target.ById);
    EXPECT_EQ(target.Operator, "op");
    EXPECT_EQ(target.CreationDate, "yesterday");
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.GetIdentByRow(0), 3);
    target.Assign(target);
    EXPECT_EQ(target.GetCount(), 1);
}

TEST(NetFileInfo, LookupsByNameAndIdentList) {
    NetFileInfo net = Network({5, 2});
    EXPECT_EQ(net.GetRowByName("S2"), 1);
    // Name lookup is exact: case and trailing spaces must match.
    EXPECT_EQ(net.GetRowByName("s2"), -1);
    EXPECT_EQ(net.GetRowByName("S2 "), -1);
    std::vector<unsigned> idents = {99};
    // GetIdents appends in row order without clearing, so the 99 already in the vector stays
    // first.
    net.GetIdents(idents);
    EXPECT_EQ(idents, (std::vector<unsigned>{99, 5, 2}));
    EXPECT_EQ(GetChannelNameByRow(net, 1), "S2");
    EXPECT_EQ(GetChannelIdentByRow(net, 0), 5);
    EXPECT_EQ(net.GetChannelCoeff(5), 0.5);
    // For an unknown ident the coefficient and sample-rate getters return 0 instead of throwing.
    EXPECT_EQ(net.GetChannelCoeff(6), 0.0);
    EXPECT_EQ(net.GetChannelSampleRate(6), 0);
    EXPECT_FALSE(net.ChannelExists(6));
    EXPECT_EQ(net.GetRowByIdent(6), -1);
}

// Each failure throws OrvEOutOfRange naming the method; row -1 fails like a row past the end, and
// the free helpers report GetNameByRow and GetIdentByRow.
TEST(NetFileInfo, MissingIdentsAndRowsNameTheMethod) {
    NetFileInfo net = Network({1});
    struct Case { std::function<void()> call; const char* text; };
    const Case cases[] = {
        {[&] { net.GetChannelName(2); }, "NetFileInfo::GetChannelName(): Channel does not exist."},
        {[&] { net.GetChannelComponent(2); }, "NetFileInfo::GetChannelComponent(): Channel does not exist."},
        {[&] { net.GetChannelIdent(2); }, "NetFileInfo::GetChannelIdent(): Channel does not exist."},
        {[&] { net.GetChannelX(2); }, "NetFileInfo::GetChannelX(): Channel does not exist."},
        {[&] { net.GetChannelY(2); }, "NetFileInfo::GetChannelY(): Channel does not exist."},
        {[&] { net.GetChannelZ(2); }, "NetFileInfo::GetChannelZ(): Channel does not exist."},
        {[&] { net.GetChannelActive(2); }, "NetFileInfo::GetChannelActive(): Channel does not exist."},
        {[&] { net.GetChannel(2); }, "NetFileInfo::GetChannel(): Channel does not exist."},
        {[&] { net.GetChannelByRow(1); }, "NetFileInfo::GetChannelByRow(): Row does not exist."},
        {[&] { net.GetChannelByRow(-1); }, "NetFileInfo::GetChannelByRow(): Row does not exist."},
        {[&] { net.GetXByRow(1); }, "NetFileInfo::GetXByRow(): Row does not exist."},
        {[&] { GetChannelNameByRow(net, 5); }, "NetFileInfo::GetNameByRow(): Row does not exist."},
        {[&] { GetChannelIdentByRow(net, 5); }, "NetFileInfo::GetIdentByRow(): Row does not exist."},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageOf<Orvanda::OrvEOutOfRange>(c.call), c.text);
    NetFileInfo empty;
    // Ident 0 in an empty table fails the same way.
    EXPECT_EQ(MessageOf<Orvanda::OrvEOutOfRange>([&] { empty.GetChannelName(0); }),
              "NetFileInfo::GetChannelName(): Channel does not exist.");
}

TEST(NetFileInfo, ChannelEditedInPlaceThroughItsReference) {
    NetFileInfo net = Network({1, 2});
    // GetChannel and GetChannelByRow return references, so assignments change the stored rows.
    net.GetChannel(2).Active = false;
    net.GetChannelByRow(0).Name = "Renamed";
    EXPECT_FALSE(net.GetChannelActive(2));
    EXPECT_EQ(net.GetChannelName(1), "Renamed");
    net.Clear();
    EXPECT_EQ(net.GetCount(), 0);
}

TEST(NetFileInfo, CreateFromSignalChoosesTheActiveFlag) {
    FakeSignal s;
    // Channel index i gets ident i + 1. The table shows existsOnly makes the exists flag the
    // active flag, activeOnly alone uses the signal's active flag, and neither set needs both
    // flags, e.g. B exists but is inactive, so it is active only when existsOnly is set.
    s.stations = {{"A", "ZZ", 1, 2, 3, 250}, {"B", "NS", 4, 5, 6, 500}, {"C", "EW", 7, 8, 9, 0}};
    s.exists = {true, true, false};
    s.active = {true, false, true};
    s.recounter = {1.5, 2.5, 3.5};
    struct Case { bool existsOnly, activeOnly; std::vector<bool> active; };
    const Case cases[] = {{true, false, {true, true, false}},
                          {false, true, {true, false, true}},
                          {true, true, {true, true, false}},
                          {false, false, {true, false, false}}};
    for (const Case& c : cases) {
        NetFileInfo net = Network({40});
        // Building replaces the earlier channel 40, leaving only the signal's three.
        ASSERT_TRUE(net.CreateFromSignal(s, c.existsOnly, c.activeOnly));
        ASSERT_EQ(net.GetCount(), 3);
        EXPECT_EQ(net.Operator, "Tavo 3.9.3");
        EXPECT_EQ(net.Description, "Created automatically");
        EXPECT_FALSE(net.CreationDate.empty());
        for (int row = 0; row < 3; ++row) EXPECT_EQ(net.GetActiveByRow(row), c.active[row]) << row;
        const NetChannel& b = net.GetChannelByRow(1);
        // B gets ident 2, its coefficient from GetRecounter, its rate from SamplingRate and Z from
        // the station.
        EXPECT_EQ(b.Ident, 2);
        EXPECT_EQ(b.Name, "B");
        EXPECT_EQ(b.Component, "NS");
        EXPECT_EQ(b.Coeff, 2.5);
        EXPECT_EQ(b.SampleRate, 500);
        EXPECT_EQ(b.Z, 6);
    }
    // GetRecounter now throws for the third channel; CreateFromSignal returns false but keeps the
    // two rows already added.
    s.throwAt = 2;
    NetFileInfo net;
    EXPECT_FALSE(net.CreateFromSignal(s, true, false));
    EXPECT_EQ(net.GetCount(), 2);
}
