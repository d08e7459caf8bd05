/*
 * Pins down the fixed system colors, the byte order of a color value, the search for the nearest
 * entry and the limit of 256 entries. Colors go in through makeColor() and are compared as
 * numbers, so the byte order test underlies the others.
 */
#include "platform/Palette.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(Palette, SystemPaletteHoldsTheTwentyColorsInOrder) {
    const Palette& p = Palette::systemPalette();
    ASSERT_EQ(p.size(), 20u);
    EXPECT_EQ(p[0].color(), makeColor(0, 0, 0));
    EXPECT_EQ(p[9].color(), makeColor(166, 202, 240));
    EXPECT_EQ(p[10].color(), makeColor(255, 251, 240));
    EXPECT_EQ(p[19].color(), makeColor(255, 255, 255));
}

TEST(Palette, ColorValueHasRedInTheLowestByte) {
    EXPECT_EQ(makeColor(1, 2, 3), 0x030201u);
    EXPECT_EQ(redOf(0x030201), 1);
    EXPECT_EQ(greenOf(0x030201), 2);
    EXPECT_EQ(blueOf(0x030201), 3);
}

TEST(Palette, NearestIndexUsesSquaredDistanceAndLowestIndexOnTies) {
    // Entries 1 and 2 are equal on purpose, so that an exact match is a tie as well.
    const Palette p({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 0, 0}, {0, 0, 20, 0}});
    EXPECT_EQ(p.nearestIndex(makeColor(10, 0, 0)), 1);
    EXPECT_EQ(p.nearestIndex(makeColor(5, 0, 0)), 0);  // tie between 0 and 1
    EXPECT_EQ(p.nearestIndex(makeColor(0, 0, 12)), 3); // 144 vs 64
    EXPECT_EQ(p.nearestIndex(makeColor(7, 0, 9)), 1);  // 130, 90, 90: lowest wins
    // With no entries there is no index to return, so the result is -1.
    EXPECT_EQ(Palette().nearestIndex(kWhite), -1);
}

TEST(Palette, RefusesMoreThan256Entries) {
    EXPECT_THROW(Palette(std::vector<PaletteEntry>(257)), EInvalidGraphicOperation);
    EXPECT_EQ(Palette::halftonePalette().size(), 256u);
}
