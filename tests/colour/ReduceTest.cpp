/*
 * Checks ReduceToPalette on images small enough to work out the expected indices by hand, and on
 * larger ones for palette size and repeatability. The call takes its source by reference and can
 * convert it to 24 bits in place, so tests that reduce one image several times hand over a fresh
 * copy each time. Results are judged by their palette entries and pixel indices. Bad arguments are
 * expected to give an empty bitmap, while a source without pixels raises an exception.
 */
#include "colour/Reduce.h"
#include "colour/Octree.h"
#include "platform/Exceptions.h"

#include "ColorTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Indices = std::vector<std::vector<int>>;

// The caller passes a dereferenced result, so failure is a real bitmap of size 0 x 0 with no
// palette, not a null pointer.
void expectEmpty(const Bitmap& result) {
    EXPECT_EQ(result.width(), 0);
    EXPECT_EQ(result.height(), 0);
    EXPECT_TRUE(result.palette().empty());
}

} // namespace

TEST(ReduceToPalette, OctreeResultKeepsSizeAndFramesThePalette) {
    // An 8-bit source of 16 colours still goes the whole way and ends up 24-bit.
    Bitmap source(5, 3, PixelFormat::pf8bit);
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 16; ++i) {
        entries.push_back({std::uint8_t(16 * i + 4), std::uint8_t(200 - 8 * i), 77, 0});
    }
    source.setPalette(Palette(entries));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The index runs from 0 at (0,0) to 4 + 5 * 2 = 14 at (4,2), so the modulo never wraps
            // and entry 15 has no pixel.
            source.scanLine(y)[x] = std::uint8_t((x + 5 * y) % 16);
        }
    }
    const auto result = ReduceToPalette(source, rkOctreeSystem, dkFloydSteinberg, 0, nullptr);
    EXPECT_EQ(source.pixelFormat(), PixelFormat::pf24bit);
    ASSERT_EQ(result->width(), 5);
    ASSERT_EQ(result->height(), 3);
    EXPECT_EQ(result->pixelFormat(), PixelFormat::pf8bit);
    ASSERT_EQ(result->palette().size(), 256u);
    // The 20 system colours are split around the octree's own: the first ten at 0..9, the last ten
    // at 246..255. That leaves 10..245, 236 entries, for colours taken from the image.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(result->palette()[i], kSystemColors[i]);
        EXPECT_EQ(result->palette()[246 + i], kSystemColors[10 + i]);
    }
    // Each of the 15 used colours is its own entry, and none shares a cell, so every
    // pixel gets its colour back.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(result->pixel(x, y), source.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ReduceToPalette, ColorSharingACellWithAnEarlierEntryTakesThatEntry) {
    // The octree does give (3,3,3) an entry of its own, number 10, yet its pixels come out as 0,
    // because an earlier entry already answers for that cell. (50,60,70) shares no cell with an
    // earlier entry and keeps its own number, 11.
    Bitmap source = imageOf({{{3, 3, 3}, {50, 60, 70}, {3, 3, 3}}});
    const auto result = ReduceToPalette(source, rkOctreeSystem, dkNone, 0, nullptr);
    EXPECT_EQ(result->palette()[10].color(), makeColor(3, 3, 3));
    EXPECT_EQ(indicesOf(*result), (Indices{{0, 11, 0}}));
}

TEST(ReduceToPalette, ScanIsSerpentineEvenWithoutDithering) {
    // In each row the first pixel visited decides its cell for the other: red 24 ties
    // between entries 0 and 1 (lower wins), red 31 is nearer entry 1; likewise green.
    const Palette palette({{0, 0, 0, 0}, {48, 0, 0, 0}, {0, 48, 0, 0}});
    // Row 0 runs left to right: 24 is 24 away from both 0 and 48 and takes entry 0, and 31 follows
    // it although 48 is only 17 away. Row 1 runs right to left: 31 comes first and takes entry 2,
    // and 24 follows. A scan that always ran left to right would give {0, 0} in both rows.
    Bitmap source = imageOf({{{24, 0, 0}, {31, 0, 0}}, {{0, 24, 0}, {0, 31, 0}}});
    const auto result = ReduceToPalette(source, rkGivenPalette, dkNone, 0, &palette);
    EXPECT_EQ(indicesOf(*result), (Indices{{0, 0}, {2, 2}}));
}

TEST(ReduceToPalette, FixedPalettesAndTheirMatchers) {
    // One row per reduction: the bits argument, some palette entries to spot-check and the index
    // the single pixel (200,100,50) must get. The two cube kinds differ on purpose of the matcher,
    // not of the palette: rkHalftone expects 4 * 36 + 2 * 6 + 1 = 157, rkCube216 expects 3 * 36 +
    // 2 * 6 + 1 = 121, so their rows can't share a value.
    struct Case {
        TReductionKind kind;
        int bits;
        std::vector<std::pair<std::size_t, Color>> entries; // index, colour
        int index;
    };
    const Color c = makeColor(200, 100, 50);
    const std::vector<Case> cases = {
        {rkSystem20,
         0,
         {{0, kSystemColors[0].color()}, {1, kSystemColors[1].color()}, {19, kWhite}, {20, kBlack}},
         3}, // 150 away
        // Our fixed palette: the 6 x 6 x 6 cube, greys 255 i / 21 for i = 1 .. 20, the
        // system colours.
        {rkHalftone,
         0,
         {{0, Palette::halftonePalette()[0].color()},
          {1, makeColor(0, 0, 51)},
          {157, makeColor(204, 102, 51)},
          {215, kWhite},
          {216, makeColor(12, 12, 12)},
          {235, makeColor(242, 242, 242)},
          {236, kBlack},
          {237, makeColor(128, 0, 0)},
          {255, kWhite}},
         4 * 36 + 2 * 6 + 1}, // (204,102,51)
        {rkGray4,
         0,
         {{0, kBlack},
          {1, makeColor(128, 128, 128)},
          {2, makeColor(192, 192, 192)},
          {3, kWhite},
          {4, kBlack}},
         1},
        {rkBlackWhite, 0, {{0, kBlack}, {1, kWhite}, {2, kBlack}}, 0}, // brightness 31850 < 32513
        {rkGray256, 0, {{0, kBlack}, {1, makeColor(1, 1, 1)}, {255, kWhite}}, 124},
        {rkCube216,
         0,
         {{0, kBlack}, {1, makeColor(0, 0, 51)}, {215, kWhite}, {216, kBlack}},
         3 * 36 + 2 * 6 + 1},
        {rkOctree, 1, {{0, c}, {1, makeColor(0, 0, 0)}}, 0},
        {rkOctree, 40, {{0, c}, {1, kBlack}, {255, kBlack}}, 0}, // bits beyond 8 mean 256 colours
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.kind));
        Bitmap source = imageOf({{{200, 100, 50}}});
        const auto result = ReduceToPalette(source, k.kind, dkNone, k.bits, nullptr);
        // Short palettes are filled up to 256 entries, which is why the table also looks at the
        // first entry past the real colours, such as 4 for rkGray4, and expects black there.
        ASSERT_EQ(result->palette().size(), 256u);
        for (const auto& [i, color] : k.entries) {
            EXPECT_EQ(result->palette()[i].color(), color) << i;
        }
        EXPECT_EQ(result->scanLine(0)[0], k.index);
    }
    Bitmap source = imageOf({{{200, 100, 50}}});
    const auto gray256 = ReduceToPalette(source, rkGray256, dkNone, 0, nullptr);
    EXPECT_EQ(gray256->palette()[255].color(), kWhite);
}

TEST(ReduceToPalette, OctreeKindTakesTwoToTheBitsColors) {
    Bitmap image(16, 16);
    std::set<Color> colors;
    for (int i = 0; i < 256; ++i) {
        // Red equals i, so all 256 pixels differ in colour and the image fills a 256-colour
        // palette exactly.
        const Color color = makeColor(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(7 * i));
        image.setPixel(i % 16, i / 16, color);
        colors.insert(color);
    }
    // Pairs of the bits passed in and the colours expected. The exponent is held to 0..8: -3 acts
    // as 0 and gives 1 colour, 40 acts as 8 and gives 256.
    for (auto [bits, count] : {std::pair{0, 1}, {-3, 1}, {1, 2}, {7, 128}, {8, 256}, {40, 256}}) {
        SCOPED_TRACE(bits);
        // Two copies, so that the expected palette is built from pixels the reduction has not
        // touched.
        Bitmap source = image, copy = image;
        const auto result = ReduceToPalette(source, rkOctree, dkNone, bits, nullptr);
        TDIBReader reader(copy, PixelFormat::pf24bit);
        const Palette expected = BuildOctreePalette(reader, count, 8, false);
        ASSERT_EQ(result->palette().size(), 256u);
        for (std::size_t i = 0; i < 256; ++i) {
            // Entries from count on must equal a default PaletteEntry in full, not merely look
            // black.
            EXPECT_EQ(result->palette()[i], i < std::size_t(count) ? expected[i] : PaletteEntry{})
                << i;
        }
        if (count == 256) { // room for every colour
            // Compared as sets, since only the presence of each colour matters here, not its place
            // in the palette.
            std::set<Color> kept;
            for (std::size_t i = 0; i < 256; ++i) {
                kept.insert(result->palette()[i].color());
            }
            EXPECT_EQ(kept, colors);
        }
    }
}

TEST(ReduceToPalette, UnknownKindsAndEmptyPalettesGiveAnEmptyBitmap) {
    const Palette empty;
    struct Case {
        TReductionKind reduction;
        TDitherKind dither;
        const Palette* palette;
    };
    // In turn: a dither value past the last kind, a reduction value outside the known kinds, a
    // given palette that is null, and one that has no entries.
    for (const Case& c :
         {Case{rkOctreeSystem, TDitherKind(7), nullptr}, Case{TReductionKind(10), dkNone, nullptr},
          Case{rkGivenPalette, dkNone, nullptr}, Case{rkGivenPalette, dkFloydSteinberg, &empty}}) {
        Bitmap source(2, 2, PixelFormat::pf8bit);
        const auto result = ReduceToPalette(source, c.reduction, c.dither, 0, c.palette);
        expectEmpty(*result);
        // The source is converted even when the reduction then gives up, so a caller can't count
        // on its format being unchanged after an empty result.
        EXPECT_EQ(source.pixelFormat(), PixelFormat::pf24bit);
    }
}

TEST(ReduceToPalette, NoneCopiesTheSourceAt24Bits) {
    Bitmap source(3, 2, PixelFormat::pf8bit);
    source.setPalette(Palette({{1, 2, 3, 0}, {4, 5, 6, 0}}));
    // Only this pixel is set; (0,0) is expected to read entry 0, which relies on a new bitmap
    // starting with zeroed rows.
    source.scanLine(1)[2] = 1;
    const auto result = ReduceToPalette(source, rkNone, dkBurkes, 0, nullptr);
    // Unlike the other reductions, rkNone leaves the source at 8 bits and converts only the copy
    // it returns. The dither kind passed along has no effect on the colours.
    EXPECT_EQ(source.pixelFormat(), PixelFormat::pf8bit);
    EXPECT_EQ(result->pixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(result->pixel(2, 1), makeColor(4, 5, 6));
    EXPECT_EQ(result->pixel(0, 0), makeColor(1, 2, 3));
}

TEST(ReduceToPalette, SourceWithoutPixelsRaisesTheWriterError) {
    Bitmap source;
    try {
        ReduceToPalette(source, rkOctreeSystem, dkFloydSteinberg, 0, nullptr);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const GIFException& e) {
        EXPECT_EQ(e.message(), "Invalid image dimensions");
    }
}

TEST(ReduceToPalette, SameImageGivesTheSameBytes) {
    const Bitmap image = randomImage(300, 200, 99);
    // Walks the dither kinds by number, so it covers those from dkNone to dkBurkes only; a kind
    // added after dkBurkes needs the bound moved.
    for (int kind = dkNone; kind <= dkBurkes; ++kind) {
        Bitmap first = image, second = image;
        const auto a = ReduceToPalette(first, rkOctreeSystem, TDitherKind(kind), 0, nullptr);
        const auto b = ReduceToPalette(second, rkOctreeSystem, TDitherKind(kind), 0, nullptr);
        EXPECT_EQ(indicesOf(*a), indicesOf(*b));
        EXPECT_EQ(a->palette(), b->palette());
    }
}
