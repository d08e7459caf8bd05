/*
 * Checks how a colour gets into palette entry 0 and what happens to the pixels that used that
 * entry. MoveTransparentToFront matches pixels by colour, so repeated entries collapse onto the
 * lowest index, while swapWithEntryZero works by index and keeps repeats apart. freeEntryZero and
 * setEntryZeroColor are tested for keeping the colour of entry 0 distinct from the other entries.
 * The tests build one-row bitmaps and mostly compare the whole row of indices afterwards.
 */
#include "import/Transparency.h"
#include "import/EntryZero.h"
#include "import/KeepTransparentPixels.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

const Color kMagenta = makeColor(255, 0, 255);

// An 8-bit bitmap with a 256-entry palette: 0 black, 1 white, 2 black again, 57 magenta.
Bitmap workingBitmap(const std::vector<std::uint8_t>& indices) {
    // The 252 entries not set below share one filler colour. The flag value 7 on entry 57 shows
    // whether a whole entry moves or just its colour.
    std::vector<PaletteEntry> entries(256, PaletteEntry{10, 20, 30, 0});
    entries[0] = PaletteEntry::fromColor(kBlack);
    entries[1] = PaletteEntry::fromColor(kWhite);
    entries[2] = PaletteEntry::fromColor(kBlack);
    entries[57] = PaletteEntry{255, 0, 255, 7};
    Bitmap b(int(indices.size()), 1, PixelFormat::pf8bit);
    b.setPalette(Palette(entries));
    std::copy(indices.begin(), indices.end(), b.scanLine(0));
    return b;
}

std::vector<std::uint8_t> indicesOf(const Bitmap& b) {
    // Takes one byte per pixel and stops at the width, so the padding of the row is left out.
    return {b.scanLine(0), b.scanLine(0) + b.width()};
}

} // namespace

TEST(Transparency, ChosenColorMovesToEntryZeroWithAllItsPixels) {
    Bitmap b = workingBitmap({57, 0, 2, 1, 57});
    b.setTransparentColor(kMagenta);
    b.setTransparent(true);
    MoveTransparentToFront(b);
    EXPECT_EQ(b.palette()[0], (PaletteEntry{255, 0, 255, 7})); // flags move along
    EXPECT_EQ(b.palette()[57].color(), kBlack);
    // Black pixels take the lowest black entry, which is now 2.
    EXPECT_EQ(indicesOf(b), (std::vector<std::uint8_t>{0, 2, 2, 1, 0}));
    EXPECT_EQ(b.transparentColor(), kMagenta);
    EXPECT_TRUE(b.transparent());
}

TEST(Transparency, BlackAtEntryZeroGathersEveryBlackPixel) {
    Bitmap b = workingBitmap({2, 0, 1, 2});
    // The key colour is already at entry 0, so the palette keeps its order, yet the pixels are
    // still matched again: index 2 becomes 0.
    b.setTransparentColor(b.palette()[0].color());
    MoveTransparentToFront(b);
    EXPECT_EQ(b.palette()[0].color(), kBlack);
    EXPECT_EQ(b.palette()[2].color(), kBlack);
    EXPECT_EQ(indicesOf(b), (std::vector<std::uint8_t>{0, 0, 1, 0}));
    // The move does not switch transparency on by itself; the flag was not set here.
    EXPECT_FALSE(b.transparent());
}

TEST(Transparency, AKeyColorMissingFromThePaletteTakesTheNearestEntry) {
    Bitmap b = workingBitmap({1, 57, 0});
    // This key differs from magenta by just 5, 10 and 15, so entry 57 is taken. Entry 0 then holds
    // the palette's own magenta, not the key.
    b.setTransparentColor(makeColor(250, 10, 240));
    MoveTransparentToFront(b);
    EXPECT_EQ(b.palette()[0].color(), kMagenta);
    EXPECT_EQ(indicesOf(b), (std::vector<std::uint8_t>{1, 0, 2}));
    for (int x = 0; x < 3; ++x) {
        // The indices changed from 1, 57, 0 to 1, 0, 2, but each pixel must still show the colour
        // it had.
        EXPECT_EQ(b.pixel(x, 0), workingBitmap({1, 57, 0}).pixel(x, 0));
    }
}

TEST(Transparency, BitmapWithoutPaletteIsLeftAlone) {
    Bitmap b(2, 1);
    b.setPixel(0, 0, kMagenta);
    MoveTransparentToFront(b);
    EXPECT_EQ(b.pixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(b.pixel(0, 0), kMagenta);
}

// Every entry in use, one of them a used repeat of entry 0's colour: the pixels that lose
// index 0 cannot take a free entry, and must still not get entry 0's colour, which an XYZ
// reader, going by the colour, would draw see-through.
TEST(Transparency, PixelsLeavingEntryZeroOfAFullPaletteKeepAColorOfTheirOwn) {
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) {
        // The red part equals the index, so all 256 colours differ until entry 200 is made a
        // repeat of entry 0 below.
        entries.push_back({std::uint8_t(i), std::uint8_t(i / 2), std::uint8_t(255 - i), 0});
    }
    entries[0] = entries[200] = PaletteEntry::fromColor(kMagenta);
    entries[100] = {250, 0, 250, 0};
    Bitmap b(258, 1, PixelFormat::pf8bit);
    b.setPalette(Palette(entries));
    // The first 256 pixels use each index once, which leaves no entry free. Pixels 0, 256 and 257
    // all have index 0, and the mask tells them apart.
    for (int x = 0; x < 256; ++x) {
        b.scanLine(0)[x] = std::uint8_t(x);
    }
    b.scanLine(0)[256] = b.scanLine(0)[257] = 0;
    b.setTransparentColor(kMagenta);
    std::vector<bool> mask(258, false);
    mask[0] = mask[256] = true; // pixel 257 had index 0 but must stay visible

    keepTransparentPixels(b, mask);
    EXPECT_EQ(b.palette()[0].color(), kMagenta);
    EXPECT_EQ(b.scanLine(0)[0], 0);
    EXPECT_EQ(b.scanLine(0)[256], 0);
    const std::uint8_t kept = b.scanLine(0)[257];
    EXPECT_NE(kept, 0);
    // Checking the index alone would not do: entry 200 is not 0 but has the same magenta.
    EXPECT_NE(b.palette()[kept].color(), kMagenta) << "entry " << int(kept);
}

TEST(EntryZero, SwapMovesPixelsByIndexNotByColor) {
    Bitmap b = workingBitmap({57, 0, 2, 1, 57});
    swapWithEntryZero(b, 57);
    EXPECT_EQ(b.palette()[0], (PaletteEntry{255, 0, 255, 7}));
    EXPECT_EQ(b.palette()[57].color(), kBlack);
    // The black of entry 2 stays at 2 beside the black now at 57.
    EXPECT_EQ(indicesOf(b), (std::vector<std::uint8_t>{0, 57, 2, 1, 0}));
}

TEST(EntryZero, FreeingMovesItsPixelsToAnEntryOfTheSameColor) {
    Bitmap b = workingBitmap({0, 1, 0, 57});
    freeEntryZero(b);
    EXPECT_EQ(indicesOf(b), (std::vector<std::uint8_t>{2, 1, 2, 57}));
    // Entries 0 and 2 were both black, so they cannot both stay so and pass this loop.
    for (std::size_t k = 1; k < b.palette().size(); ++k) {
        EXPECT_NE(b.palette()[k].color(), b.palette()[0].color()) << k;
    }
}

TEST(EntryZero, ColorOfEntryZeroYieldsOrNudgesItsTwin) {
    const Color absent = makeColor(1, 2, 3);
    // The twin is another entry that already holds the preferred colour. When nudged, it gives way
    // by one step, here blue 255 to 254, and entry 0 gets the exact colour. When it yields is
    // asked for, entry 0 takes a different colour instead and the twin stays. With no twin, both
    // modes give the same result.
    const struct {
        Color preferred;
        TwinEntry twin;
        Color zero;
        Color at57;
    } cases[] = {
        {absent, TwinEntry::yields, absent, kMagenta},
        {absent, TwinEntry::nudged, absent, kMagenta},
        {kMagenta, TwinEntry::nudged, kMagenta, makeColor(255, 0, 254)},
    };
    for (const auto& c : cases) {
        Bitmap b = workingBitmap({57, 0, 2, 1});
        setEntryZeroColor(b, c.preferred, c.twin);
        EXPECT_EQ(b.palette()[0].color(), c.zero);
        EXPECT_EQ(b.palette()[57].color(), c.at57);
        EXPECT_EQ(b.transparentColor(), c.zero);
        // Only the palette changes: the pixels keep their indices, including the one at entry 0.
        EXPECT_EQ(indicesOf(b), (std::vector<std::uint8_t>{57, 0, 2, 1}));
    }
    // Yielding, entry 0 takes a colour no other entry holds.
    Bitmap b = workingBitmap({57, 0});
    setEntryZeroColor(b, kMagenta, TwinEntry::yields);
    EXPECT_EQ(b.palette()[57].color(), kMagenta);
    for (std::size_t k = 1; k < b.palette().size(); ++k) {
        EXPECT_NE(b.palette()[k].color(), b.palette()[0].color()) << k;
    }
}
