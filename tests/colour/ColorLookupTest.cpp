/*
 * Checks how palette lookups turn a colour into an index and the colour stored there.
 * TFastColorLookup searches by the sum of channel differences and keeps one answer for each cell
 * of 8 x 8 x 8 colours, so an earlier query can decide a later one. Tests that depend on this
 * build a new lookup or keep to one query per cell. The three fixed lookups need no palette and
 * are checked through their common base class, TColorLookup.
 */
#include "colour/ColorLookup.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

struct Match {
    int index;
    Color color;
    friend bool operator==(const Match&, const Match&) = default;
};

std::ostream& operator<<(std::ostream& out, const Match& m) {
    // The channels are cast to int because a stream would print a std::uint8_t as a character.
    return out << m.index << " (" << int(redOf(m.color)) << "," << int(greenOf(m.color)) << ","
               << int(blueOf(m.color)) << ")";
}

Match match(TColorLookup& lookup, int r, int g, int b) {
    // The outputs start with recognisable values, so a lookup that fails to write one of them
    // shows up as a wrong colour in the comparison.
    std::uint8_t outR = 1, outG = 2, outB = 3;
    const int index =
        lookup.MatchColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), outR, outG, outB);
    return {index, makeColor(outR, outG, outB)};
}

// 256 entries: black first, then a colour far from everything used below, with the
// given entries placed at their indices.
Palette paletteWith(std::vector<std::pair<int, PaletteEntry>> placed) {
    std::vector<PaletteEntry> entries(256, PaletteEntry{250, 5, 250, 0});
    entries[0] = {0, 0, 0, 0};
    for (auto& [index, entry] : placed) {
        entries[std::size_t(index)] = entry;
    }
    return Palette(std::move(entries));
}

} // namespace

TEST(FastColorLookup, EarliestEntryOwnsItsCell) {
    TFastColorLookup lookup(paletteWith({{12, {3, 3, 3, 0}}}));
    EXPECT_EQ(lookup.ColorCount(), 256);
    // Black and (3,3,3) share the cell of levels 0 to 7. Entry 0 comes first and answers for it,
    // even though entry 12 matches the query exactly.
    EXPECT_EQ(match(lookup, 3, 3, 3), (Match{0, kBlack}));
}

TEST(FastColorLookup, TiesGoToTheLowerIndexByCityBlockDistance) {
    const PaletteEntry far{250, 5, 250, 0};
    // paletteWith is no use here: its black at entry 0 is also 100 away from (50,50,0) and would
    // win the tie between 20 and 30.
    std::vector<PaletteEntry> entries(256, far);
    entries[20] = {100, 0, 0, 0};
    entries[30] = {0, 100, 0, 0};
    TFastColorLookup ties{Palette(entries)};
    EXPECT_EQ(match(ties, 50, 50, 0), (Match{20, makeColor(100, 0, 0)}));
    // Squared distance would choose entry 31 (5000 < 8100); the sum of differences 30.
    entries[30] = {190, 100, 100, 0};
    entries[31] = {150, 150, 100, 0};
    TFastColorLookup cityBlock{Palette(entries)};
    // Entry 30 is 90 away in red alone, entry 31 is 50 + 50 = 100 away.
    EXPECT_EQ(match(cityBlock, 100, 100, 100), (Match{30, makeColor(190, 100, 100)}));
}

TEST(FastColorLookup, FirstMatchInACellAnswersTheWholeCell) {
    // Black is nearest to (10,10,10); (20,20,20) is nearer to (15,15,15) but shares the cell.
    TFastColorLookup lookup(paletteWith({{5, {20, 20, 20, 0}}}));
    // Both colours are 30 away from (10,10,10), so the tie goes to index 0. That answer then holds
    // for the cell of levels 8 to 15, although (15,15,15) is 45 from black and only 15 from entry
    // 5.
    EXPECT_EQ(match(lookup, 10, 10, 10), (Match{0, kBlack}));
    EXPECT_EQ(match(lookup, 15, 15, 15), (Match{0, kBlack}));
    EXPECT_EQ(match(lookup, 15, 15, 15), (Match{0, kBlack}));
    // In a fresh matcher the other order gives the other answer.
    TFastColorLookup fresh(paletteWith({{5, {20, 20, 20, 0}}}));
    EXPECT_EQ(match(fresh, 15, 15, 15), (Match{5, makeColor(20, 20, 20)}));
    EXPECT_EQ(match(fresh, 10, 10, 10), (Match{5, makeColor(20, 20, 20)}));
}

TEST(FastColorLookup, ShortPalettesAreSearchedOnlyToTheirEnd) {
    TFastColorLookup lookup(Palette({{200, 0, 0, 0}, {0, 0, 200, 0}}));
    EXPECT_EQ(lookup.ColorCount(), 2);
    EXPECT_EQ(match(lookup, 0, 0, 0), (Match{0, makeColor(200, 0, 0)}));
    EXPECT_EQ(match(lookup, 0, 0, 150), (Match{1, makeColor(0, 0, 200)}));
    EXPECT_EQ(TFastColorLookup(Palette()).ColorCount(), 0);
    // Every entry 255 or more away: the nearer, later entry still wins, and of two at the
    // same distance the lower index.
    TFastColorLookup far(Palette({{255, 255, 255, 0}, {200, 200, 200, 0}, {200, 255, 145, 0}}));
    // The distances are 765, 600 and 200 + 255 + 145 = 600, so the search may not start from a
    // limit of 255 and has to keep the first of the equal two.
    EXPECT_EQ(match(far, 0, 0, 0), (Match{1, makeColor(200, 200, 200)}));
    TFastColorLookup farTie(Palette({{255, 255, 255, 0}, {150, 150, 0, 0}, {0, 150, 150, 0}}));
    EXPECT_EQ(match(farTie, 0, 0, 0), (Match{1, makeColor(150, 150, 0)}));
}

TEST(FastColorLookup, MatchesAreNearestForColorsOfFreshCells) {
    // Against a plain search, one colour per cell so that no cached answer interferes.
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) {
        // The products wrap around at 256. As the factors are odd, each channel still takes every
        // value once over the 256 entries.
        entries.push_back({std::uint8_t(i * 37), std::uint8_t(i * 91), std::uint8_t(i * 13), 0});
    }
    const Palette palette(entries);
    TFastColorLookup lookup(palette);
    for (int cell = 0; cell < TFastColorLookup::kCellCount; cell += 7) {
        // Builds a colour inside the cell from its number, with five bits per channel and red
        // lowest. Cell 1029 gives 5, 0 and 1, and so the colour (43,5,9).
        const int r = (cell & 31) * 8 + 3, g = ((cell >> 5) & 31) * 8 + 5, b = (cell >> 10) * 8 + 1;
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const int d = std::abs(entries[std::size_t(i)].peRed - r) +
                          std::abs(entries[std::size_t(i)].peGreen - g) +
                          std::abs(entries[std::size_t(i)].peBlue - b);
            // The strict comparison keeps the lowest index among equals, the same rule the lookup
            // follows.
            if (d < bestDistance) {
                best = i, bestDistance = d;
            }
        }
        const Match m = match(lookup, r, g, b);
        const PaletteEntry& e = entries[std::size_t(m.index)];
        bool owned = false; // a palette colour in the cell answers instead
        for (const PaletteEntry& p : entries) {
            owned |= TFastColorLookup::cellOf(p.peRed, p.peGreen, p.peBlue) == cell;
        }
        if (!owned) {
            ASSERT_EQ(m.index, best) << r << "," << g << "," << b;
        }
        EXPECT_EQ(m.color, e.color());
    }
}

TEST(FixedLookups, AnswerByBrightnessOrCubeLevel) {
    TMonochromeLookup mono;
    TGrayScaleLookup grey;
    TNetscapeColorLookup cube;
    EXPECT_EQ(mono.ColorCount(), 2);
    EXPECT_EQ(grey.ColorCount(), 256);
    EXPECT_EQ(cube.ColorCount(), 216);
    struct Case {
        TColorLookup& lookup;
        int r, g, b;
        Match expected;
    };
    for (const Case& c : {
             // The numbers beside these cases are 77 * red + 150 * green + 29 * blue. The step
             // from black to white lies between 32512 and 32550; the grey lookup divides the same
             // sum by 256.
             Case{mono, 127, 127, 127, {0, kBlack}}, // 32512
             Case{mono, 128, 127, 127, {1, kWhite}}, // 32589
             Case{mono, 0, 217, 0, {1, kWhite}},     // 32550
             Case{mono, 255, 0, 255, {0, kBlack}},   // 27030
             Case{grey, 255, 255, 255, {255, kWhite}},
             Case{grey, 10, 20, 30, {18, makeColor(18, 18, 18)}}, // 4640 >> 8
             Case{cube, 255, 0, 0, {180, makeColor(255, 0, 0)}},
             Case{cube, 23, 24, 48, {0 * 36 + 0 * 6 + 1, makeColor(0, 0, 51)}},
             Case{cube, 48, 100, 205, {1 * 36 + 2 * 6 + 4, makeColor(51, 102, 204)}},
         }) {
        // The cube has six levels per channel, 51 apart, with red weighing 36, green 6 and blue 1.
        // For (48,100,205) the levels are 1, 2 and 4, so the index is 36 + 12 + 4 = 52.
        EXPECT_EQ(match(c.lookup, c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
    }
}
