// Pair texts, the block pairs of the menus, shortcut pairs and the marker-name check.
#include "main/seismogram/markers/MarkerPairs.h"

#include "main/core/OrvException.h"
#include "main/core/testing/ExceptionText.h"
#include "main/seismogram/document/tests/DocumentTesting.h"

#include <gtest/gtest.h>

using namespace Tavo;
using namespace Tavo::DocumentTesting;

namespace {

// Only the first slash splits, so the rest of the text, slashes included, goes to End. Text
// without a slash is all End, and "/" gives two empty names.
TEST(SplitMarkerPair, SplitsAtTheFirstSlashAndTrims) {
    struct Case {
        const char* Text;
        const char* Begin;
        const char* End;
    };
    const Case cases[] = {
        {"Po / Pe", "Po", "Pe"},
        {"  Po/Pe  ", "Po", "Pe"},
        {"Po / Pe / X", "Po", "Pe / X"},
        {"Pe", "", "Pe"},
        {"", "", ""},
        {"/", "", ""},
    };
    for (const Case& c : cases) {
        const MarkerPairNames pair = SplitMarkerPair(c.Text);
        EXPECT_EQ(pair.Begin, c.Begin) << c.Text;
        EXPECT_EQ(pair.End, c.End) << c.Text;
    }
    // A long End is cut to 1000 characters: the 1500 x's come back as 1000.
    EXPECT_EQ(SplitMarkerPair("a/" + std::string(1500, 'x')).End.size(), 1000u);
    // MarkerPairText joins with a spaced slash, the form SplitMarkerPair reads back.
    EXPECT_EQ(MarkerPairText("Po", "Pe"), "Po / Pe");
}

// ScratchMarkers starts with Po, Pe, Sb and Se at indices 0 to 3, so the two pairs found are
// those, with BeginIndex the position of the begin definition.
TEST(ActiveBlockMarkerPairs, TakesActiveBeginsWithActiveEndPartners) {
    ScratchMarkers markers;
    MarkerBaseClass& list = markers.Get();
    // Po/Pe and Sb/Se are pairs; an inactive partner, a partner of the wrong type and an end
    // marker alone give none.
    list.Add(PickDefinition("Xb", mtBlockBegin, "Xe", 31));
    MarkerDescription xe = PickDefinition("Xe", mtBlockEnd, "Xb", 32);
    // Xb's partner Xe is inactive, so Xb gives no pair.
    xe.Active = false;
    list.Add(xe);
    // Ys is a single marker, not a block end, so Yb gives no pair.
    list.Add(PickDefinition("Yb", mtBlockBegin, "Ys", 41));
    list.Add(PickDefinition("Ys", mtSingle, "", 42));
    // Zb names an active end, Pe, but is itself inactive.
    MarkerDescription zb = PickDefinition("Zb", mtBlockBegin, "Pe", 51);
    zb.Active = false;
    list.Add(zb);
    const std::vector<BlockMarkerPair> pairs = ActiveBlockMarkerPairs(list);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].BeginIndex, 0);
    EXPECT_EQ(pairs[0].Begin, "Po");
    EXPECT_EQ(pairs[0].End, "Pe");
    EXPECT_EQ(pairs[1].BeginIndex, 2);
    EXPECT_EQ(pairs[1].Begin, "Sb");
    EXPECT_EQ(pairs[1].End, "Se");
}

// Po already carries shortcut P in the scratch list, as the first case shows.
TEST(ShortcutMarkerPair, FindsThePairOfTheFirstDefinitionWithTheLetter) {
    ScratchMarkers markers;
    MarkerBaseClass& list = markers.Get();
    list.Get(3).Shortcut = 'S';                          // Se, a block end
    list.Get(2).Shortcut = 'S';                          // Sb comes first in the list and wins
    MarkerDescription single = PickDefinition("Q", mtSingle, "", 61);
    single.Shortcut = 'Q';
    list.Add(single);
    MarkerDescription lower = PickDefinition("L", mtBlockBegin, "Pe", 71);
    // A lower-case shortcut does not match the upper-case key letter L.
    lower.Shortcut = 'l';
    list.Add(lower);
    list.Get(1).Shortcut = 'E';                          // Pe, a block end: its partner first
    struct Case {
        char Letter;
        bool Found;
        const char* Begin;
        const char* End;
    };
    // E is on Pe, a block end, and still yields Po then Pe; Q is on a single marker and finds
    // nothing.
    const Case cases[] = {{'P', true, "Po", "Pe"}, {'S', true, "Sb", "Se"}, {'E', true, "Po", "Pe"},
                          {'Q', false, "", ""},    {'L', false, "", ""},    {'X', false, "", ""}};
    for (const Case& c : cases) {
        MarkerPairNames pair;
        EXPECT_EQ(ShortcutMarkerPair(list, c.Letter, pair), c.Found) << c.Letter;
        EXPECT_EQ(pair.Begin, c.Begin) << c.Letter;
        EXPECT_EQ(pair.End, c.End) << c.Letter;
    }
}

// Names must work as keys in the signal definition text, the [section] and name=value lines used
// in the dialog tests. Empty names, '=', a leading '[' or ';', a line break and edge spaces are
// refused; brackets inside a name and non-ASCII letters pass.
TEST(CheckMarkerNames, RefusesNamesThatCannotBeKeys) {
    EXPECT_NO_THROW(CheckMarkerNames({"Po", "Pe", "P[1]", "Ł-fala"}));
    for (const char* bad : {"", "a=b", "[P", "P\nQ", " P", "P ", ";P"}) {
        // Each bad name follows a good one, and the message names only the bad one.
        const std::string message = Testing::MessageOf<Orvanda::OrvEWrongOperation>([&] { CheckMarkerNames({"Po", bad}); });
        EXPECT_EQ(message, "The marker name '" + std::string(bad) +
                               "' cannot be stored in the signal definition. Rename the marker definition in the "
                               "preferences.")
            << bad;
    }
}

} // namespace
