/*
 * Tests the colour quantizer alone and then the palettes built on it. Colours go in one by one
 * through AddColor, which merges leaves when their number would pass the limit, and
 * WriteColorTable then gives one averaged colour per leaf. Because merging depends on which
 * branches are recent, the order of the pixels can change the result. The palette tests frame such
 * a table with ten system colours at either end, leaving entries 10 to 245 to the octree, or ask
 * for the octree's colours alone.
 */
#include "colour/Octree.h"
#include "platform/Exceptions.h"

#include "ColorTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace pelmora;
using pelmora::test::imageOf;
using pelmora::test::Rgb;

namespace {

std::vector<Color> tableOf(TColorQuantizer& quantizer) {
    ColorTable table{};
    const int count = quantizer.WriteColorTable(table);
    // The count written has to match the leaf count; entries of the table past it are not looked
    // at.
    EXPECT_EQ(count, quantizer.LeafTotal());
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i) {
        const PaletteEntry& q = table[std::size_t(i)];
        EXPECT_EQ(q.peFlags, 0);
        colors.push_back(makeColor(q.peRed, q.peGreen, q.peBlue));
    }
    return colors;
}

std::vector<Color> quantize(int limit, const std::vector<Rgb>& pixels) {
    TColorQuantizer quantizer(limit, 8);
    for (const Rgb& p : pixels) {
        quantizer.AddColor(p.r, p.g, p.b);
        EXPECT_LE(quantizer.LeafTotal(), limit);
    }
    return tableOf(quantizer);
}

} // namespace

TEST(ColorQuantizer, MergesTheDeepestMostRecentBranch) {
    struct Case {
        const char* name;
        int limit;
        std::vector<Rgb> pixels;
        // In leaf order, not in order of arrival: the top bit of red outweighs that of green, and
        // green's that of blue. In the second case blue arrives last and is still listed first.
        std::vector<Color> table;
    };
    // Two of the means worked out: 255 and 254 give 509 / 2 = 254; the four pixels in one leaf
    // give red and blue 274 / 4 = 68 and green 464 / 4 = 116.
    const std::vector<Case> cases = {
        {"leaves in path order",
         236,
         {{1, 1, 1}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {128, 128, 128}},
         {makeColor(1, 1, 1), makeColor(0, 0, 255), makeColor(0, 255, 0), makeColor(255, 0, 0),
          makeColor(128, 128, 128)}},
        // The blue's single-child chain goes first, then the node the two reds share.
        {"single-child chains merge first",
         2,
         {{255, 0, 0}, {254, 0, 0}, {0, 0, 255}},
         {makeColor(0, 0, 255), makeColor(254, 0, 0)}},
        // The fourth leaf makes one too many: the level-7 node of 4 and 5, created after
        // that of 0 and 1, is merged; merging the older one would keep 4 and 5 apart.
        {"most recent node of the deepest level merges",
         3,
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 5}},
         {makeColor(0, 0, 0), makeColor(0, 0, 1), makeColor(0, 0, 4)}},
        // The fourth pixel lands in the leaf made by merging the third into the second.
        {"merged leaf absorbs later colours",
         2,
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}},
         {makeColor(0, 0, 0), makeColor(0, 0, 2)}},
        {"means drop the remainder", 1, {{255, 0, 0}, {254, 0, 0}}, {makeColor(254, 0, 0)}},
        {"one leaf for everything",
         1,
         {{255, 255, 255}, {0, 0, 0}, {9, 9, 9}, {10, 200, 10}},
         {makeColor(68, 116, 68)}},
        {"no pixels", 236, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quantize(c.limit, c.pixels), c.table);
    }
}

TEST(ColorQuantizer, RepeatedColorsCountInTheirLeaf) {
    // Runs of one colour take a short cut; the means must not notice.
    TColorQuantizer quantizer(2, 8);
    // The run of 200 parts 11 from 12, so the quantizer has to find its way back to the low leaf
    // after working on another.
    for (Rgb p : {Rgb{10, 0, 0}, Rgb{10, 0, 0}, Rgb{11, 0, 0}, Rgb{11, 0, 0}, Rgb{11, 0, 0},
                  Rgb{200, 0, 0}, Rgb{200, 0, 0}, Rgb{12, 0, 0}, Rgb{12, 0, 0}}) {
        quantizer.AddColor(p.r, p.g, p.b);
    }
    // 10, 11 and 12 share the leaf made at level 6: (2*10 + 3*11 + 2*12) / 7 = 11.
    EXPECT_EQ(tableOf(quantizer), (std::vector<Color>{makeColor(11, 0, 0), makeColor(200, 0, 0)}));
}

TEST(ColorQuantizer, LimitsOutsideTheTreeAreRefused) {
    // Each pair steps just outside one bound, 1 to 256 for the limit and 1 to 8 for the depth. The
    // first names the type that the bare braces take on.
    for (auto [limit, depth] : {std::pair{0, 8}, {257, 8}, {236, 0}, {236, 9}}) {
        EXPECT_THROW(TColorQuantizer(limit, depth), EInvalidGraphicOperation);
    }
}

TEST(ColorQuantizer, LargeLeavesKeepExactMeans) {
    // Sums of this many pixels leave 32 bits.
    TColorQuantizer quantizer(1, 8);
    // For red, 255 * 9,000,000 = 2,295,000,000, above 2,147,483,647, the largest signed 32-bit
    // value.
    for (int i = 0; i < 9'000'000; ++i) {
        quantizer.AddColor(255, 254, 253);
    }
    // One black pixel takes each mean a hair below its whole value: red is 2,295,000,000 /
    // 9,000,001 = 254.99997, and dropping the remainder gives 254.
    quantizer.AddColor(0, 0, 0);
    EXPECT_EQ(tableOf(quantizer), std::vector<Color>{makeColor(254, 253, 252)});
}

TEST(OctreePalette, FramesUpTo236ColoursWithTheSystemColours) {
    // An 8-bit source: the octree reads it as 24 bits.
    Bitmap image(3, 2, PixelFormat::pf8bit);
    image.setPalette(Palette({{9, 9, 9, 0},
                              {1, 1, 1, 0},
                              {0, 0, 255, 0},
                              {0, 255, 0, 0},
                              {255, 0, 0, 0},
                              {128, 128, 128, 0}}));
    // No pixel has index 0, so (9, 9, 9) must not turn up in the octree's part.
    const std::uint8_t indices[2][3] = {{1, 2, 3}, {4, 5, 1}};
    for (int y = 0; y < 2; ++y) {
        std::copy_n(indices[y], 3, image.scanLine(y));
    }
    const Palette palette = OctreePaletteForBitmap(image, 256, 8, true);
    // The call converts the caller's own bitmap in place.
    EXPECT_EQ(image.pixelFormat(), PixelFormat::pf24bit);
    ASSERT_EQ(palette.size(), 256u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(palette[i], kSystemColors[i]);
        EXPECT_EQ(palette[246 + i], kSystemColors[10 + i]);
    }
    const std::vector<Color> octree = {makeColor(1, 1, 1), makeColor(0, 0, 255),
                                       makeColor(0, 255, 0), makeColor(255, 0, 0),
                                       makeColor(128, 128, 128)};
    for (std::size_t i = 0; i < octree.size(); ++i) {
        EXPECT_EQ(palette[10 + i].color(), octree[i]);
    }
    // Five colours fill 10 to 14; the rest, up to the upper system colours, stays zero.
    for (std::size_t i = 15; i < 246; ++i) {
        EXPECT_EQ(palette[i], PaletteEntry{}) << i;
    }
}

TEST(OctreePalette, FullPaletteOfAnImageThatNeedsMerging) {
    // Reds 0 .. 239, rows top to bottom. Worked out by hand: red 236 is the 237th leaf, the
    // only child of a new level-7 node; merging that node changes nothing, so the next most
    // recent level-7 node, of 234 and 235, merges too (469 / 2 = 234). 237 then counts in
    // the leaf of 236; 238 and 239 go the same way and merge 232 with 233.
    Bitmap image(120, 2);
    for (int r = 0; r < 240; ++r) {
        image.setPixel(r % 120, r / 120, makeColor(std::uint8_t(r), 0, 0));
    }
    std::vector<Color> expected = {makeColor(0, 0, 0),       makeColor(128, 0, 0),
                                   makeColor(0, 128, 0),     makeColor(128, 128, 0),
                                   makeColor(0, 0, 128),     makeColor(128, 0, 128),
                                   makeColor(0, 128, 128),   makeColor(192, 192, 192),
                                   makeColor(192, 220, 192), makeColor(166, 202, 240)};
    // These 232 reds kept as they are and the 4 merged pairs after them fill the 236 entries
    // between the system colours.
    for (int r = 0; r < 232; ++r) {
        expected.push_back(makeColor(std::uint8_t(r), 0, 0));
    }
    for (int r : {232, 234, 236, 238}) { // (232+233)/2, (234+235)/2, (236+237)/2, (238+239)/2
        expected.push_back(makeColor(std::uint8_t(r), 0, 0));
    }
    for (Color c :
         {makeColor(255, 251, 240), makeColor(160, 160, 164), makeColor(128, 128, 128),
          makeColor(255, 0, 0), makeColor(0, 255, 0), makeColor(255, 255, 0), makeColor(0, 0, 255),
          makeColor(255, 0, 255), makeColor(0, 255, 255), makeColor(255, 255, 255)}) {
        expected.push_back(c);
    }
    ASSERT_EQ(expected.size(), 256u);
    const Palette palette = OctreePaletteForBitmap(image, 256, 8, true);
    ASSERT_EQ(palette.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(palette[i].color(), expected[i]) << "entry " << i;
        EXPECT_EQ(palette[i].peFlags, 0) << "entry " << i;
    }
}

TEST(OctreePalette, EveryColorOfA236ColorImageIsKept) {
    Bitmap image(236, 1);
    std::set<Color> colors;
    for (int x = 0; x < 236; ++x) {
        // Green wraps past 255, but red alone keeps the 236 colours distinct.
        const Color c = makeColor(std::uint8_t(x), std::uint8_t(7 * x), std::uint8_t(255 - x));
        image.setPixel(x, 0, c);
        colors.insert(c);
    }
    const Palette palette = OctreePaletteForBitmap(image, 256, 8, true);
    std::set<Color> kept;
    for (std::size_t i = 10; i < 246; ++i) {
        kept.insert(palette[i].color());
    }
    // Compared as sets, since the octree's order is its own. The 236 entries can give 236
    // different colours only if none is merged or repeated.
    EXPECT_EQ(kept, colors);
}

TEST(OctreePalette, WithoutSystemColorsHasTheAskedSize) {
    Bitmap image = imageOf({{{10, 20, 30}, {200, 100, 0}}});
    for (int colors : {1, 2, 16}) {
        TDIBReader reader(image, PixelFormat::pf24bit);
        const Palette palette = BuildOctreePalette(reader, colors, 8, false);
        ASSERT_EQ(palette.size(), std::size_t(colors));
        // One leaf averages both pixels: (10 + 200) / 2 = 105, (20 + 100) / 2 = 60, (30 + 0) / 2 =
        // 15. With two leaves (10, 20, 30) leads, its red lacking the top bit that 200 has.
        EXPECT_EQ(palette[0].color(), colors == 1 ? makeColor(105, 60, 15) : makeColor(10, 20, 30));
        if (colors == 16) {
            EXPECT_EQ(palette[1].color(), makeColor(200, 100, 0));
            EXPECT_EQ(palette[2], PaletteEntry{});
        }
    }
}

TEST(OctreePalette, ImageWithoutPixelsGivesSystemColorsAndBlack) {
    Bitmap image;
    const Palette palette = OctreePaletteForBitmap(image, 256, 8, true);
    ASSERT_EQ(palette.size(), 256u);
    // Without pixels there are no leaves, so the octree's part begins with a zero entry, while the
    // last system colour still stands at 255.
    EXPECT_EQ(palette[10], PaletteEntry{});
    EXPECT_EQ(palette[255], kSystemColors[19]);
}
