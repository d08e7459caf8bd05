// What arranging makes of a source: character and face sheets laid out as the 2000 layout,
// pictures fitted to their category, and the transparency facts an arranged source keeps.
#include "import/ArrangedSource.h"
#include "import/PictureFit.h"
#include "import/SheetArrangement.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

constexpr Color kGround = makeColor(0, 147, 146); // teal, as RPG Maker art has it

// A sheet laid out as `layout`, every pixel see-through but those `draw` colours.
template <class Draw> StraightImage sheetOf(const SheetLayout& layout, Draw draw) {
    StraightImage sheet{Bitmap(layout.width, layout.height),
                        SeeThroughMask(layout.width, layout.height), TOwnTransparency::alpha};
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const std::optional<Color> color = draw(x, y);
            sheet.colors.setPixel(x, y, color.value_or(kGround));
            sheet.seeThrough.set(x, y, !color);
        }
    }
    return sheet;
}

struct Canvas {
    Bitmap colors;
    SeeThroughMask seeThrough;
};

Canvas arranged(const StraightImage& sheet, const SheetLayout& layout) {
    const SizeRule& size = imgTypeRow(layout.target).size;
    Canvas canvas{Bitmap(size.maxWidth, size.maxHeight),
                  SeeThroughMask(size.maxWidth, size.maxHeight)};
    for (int y = 0; y < size.maxHeight; ++y) {
        for (int x = 0; x < size.maxWidth; ++x) {
            canvas.seeThrough.set(x, y, true);
        }
    }
    arrangeSheet({sheet.colors, sheet.seeThrough}, layout, {canvas.colors, canvas.seeThrough});
    return canvas;
}

// A colour of its own for every pixel of a frame, so that a frame's pixels can be traced.
Color traced(int x, int y) {
    return makeColor(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x / 32 + 12 * (y / 32)));
}

} // namespace

// A 32 x 32 frame whose four columns at each side are clear keeps its middle 24 unchanged,
// whatever its neighbours; a frame wider than that is scaled with the other scaled frames
// of its character, bottom-aligned and centred, no wider or higher than its cell.
TEST(ArrangedSource, CharacterFramesKeepTheirMiddleOrAreScaledToTheCell) {
    const SheetLayout& layout = *findSheetLayout(384, 256, "Actor.png");
    // Figures 20 wide (columns 6 to 25) in every frame but the first, which is 30 wide.
    const StraightImage sheet = sheetOf(layout, [](int x, int y) -> std::optional<Color> {
        const int fx = x % 32, fy = y % 32;
        const int inset = x < 32 && y < 32 ? 1 : 6;
        return fx >= inset && fx < 32 - inset && fy >= 2 ? std::optional(traced(x, y))
                                                         : std::nullopt;
    });
    const Canvas charSet = arranged(sheet, layout);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 12; ++column) {
            if (row == 0 && column == 0) {
                continue;
            }
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const int sx = column * 32 + 4 + x, sy = row * 32 + y;
                    const int cx = column * 24 + x, cy = row * 32 + y;
                    ASSERT_EQ(charSet.seeThrough.at(cx, cy), sheet.seeThrough.at(sx, sy))
                        << column << "," << row << " at " << x << "," << y;
                    if (!sheet.seeThrough.at(sx, sy)) {
                        ASSERT_EQ(charSet.colors.pixel(cx, cy), sheet.colors.pixel(sx, sy));
                    }
                }
            }
        }
    }
    // The wide frame: 30 x 30 scaled to 24 x 24, at the bottom of its cell, centred.
    int shown = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 24; ++x) {
            shown += !charSet.seeThrough.at(x, y);
            EXPECT_EQ(charSet.seeThrough.at(x, y), y < 8) << x << "," << y;
        }
    }
    EXPECT_EQ(shown, 24 * 24);
}

// A 48 x 48 frame is always scaled: the figure's box, centred on the frame's middle column,
// is fitted to the cell and never enlarged.
TEST(ArrangedSource, FiguresOfLargerFramesAreScaledNeverEnlarged) {
    const SheetLayout& layout = *findSheetLayout(576, 384, "Actor.png");
    const struct {
        int left, right, top; // the figure in each frame, columns and first row
        int width, height;    // what it becomes in the cell
    } cases[] = {
        {14, 34, 16, 20, 32}, // 20 x 32: fits as it is
        {4, 44, 0, 24, 29},   // 40 x 48: scaled by 0.6 (width 24)
        {20, 28, 8, 6, 32},   // 8 x 40: scaled by 0.8 (height 32)
        {30, 40, 40, 24, 6},  // right of the middle: a box 32 wide, scaled by 0.75
    };
    for (const auto& c : cases) {
        const StraightImage sheet = sheetOf(layout, [&](int x, int y) -> std::optional<Color> {
            const int fx = x % 48, fy = y % 48;
            return fx >= c.left && fx < c.right && fy >= c.top ? std::optional(traced(x, y))
                                                               : std::nullopt;
        });
        const Canvas charSet = arranged(sheet, layout);
        int left = 24, right = 0, top = 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 24; ++x) {
                if (!charSet.seeThrough.at(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                }
            }
        }
        const int boxLeft = (24 - c.width) / 2;
        EXPECT_EQ(top, 32 - c.height) << c.left << ".." << c.right;
        EXPECT_GE(left, boxLeft) << c.left << ".." << c.right;
        EXPECT_LE(right, boxLeft + c.width) << c.left << ".." << c.right;
    }
}

// Faces are their frames in exact boxes of 3 x 3 pixels, in the first two rows.
TEST(ArrangedSource, FacesAreExactBoxes) {
    const SheetLayout& layout = *findSheetLayout(576, 288, "Faces.png");
    const StraightImage sheet = sheetOf(layout, [](int x, int y) -> std::optional<Color> {
        return makeColor(std::uint8_t(x / 3 % 48 * 5), std::uint8_t(y / 3 % 48 * 5),
                         std::uint8_t(40 * (x / 144 + 4 * (y / 144))));
    });
    const Canvas faceSet = arranged(sheet, layout);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 192; ++x) {
            ASSERT_EQ(faceSet.seeThrough.at(x, y), y >= 96) << x << "," << y;
            if (y < 96) {
                ASSERT_EQ(faceSet.colors.pixel(x, y), sheet.colors.pixel(3 * x, 3 * y));
            }
        }
    }
}

// Fitted pictures: whole where the size keeps the aspect; contained with an even margin;
// covering the size with the overflow cut evenly.
TEST(ArrangedSource, PicturesAreContainedOrCovered) {
    const Arrangement square = arrangementFor(itTitle, 1000, 1000, "a.png");
    const Arrangement photo = arrangementFor(itTitle, 1280, 960, "a.png");
    const struct {
        const Arrangement& plan;
        PixelSize picture;
        TFitMode fit;
        AreaRect from;
        PixelRect to;
    } cases[] = {
        {photo, {1280, 960}, TFitMode::cover, {0, 0, 1280, 960}, {0, 0, 320, 240}},
        {square, {1000, 1000}, TFitMode::contain, {0, 0, 1000, 1000}, {40, 0, 240, 240}},
        {square, {1000, 1000}, TFitMode::cover, {0, 125, 1000, 750}, {0, 0, 320, 240}},
    };
    for (const auto& c : cases) {
        const FitPlacement placed = fitPlacement(c.picture, c.plan, c.fit);
        EXPECT_DOUBLE_EQ(placed.from.x, c.from.x);
        EXPECT_DOUBLE_EQ(placed.from.y, c.from.y);
        EXPECT_DOUBLE_EQ(placed.from.width, c.from.width);
        EXPECT_DOUBLE_EQ(placed.from.height, c.from.height);
        EXPECT_EQ(placed.to.x, c.to.x);
        EXPECT_EQ(placed.to.y, c.to.y);
        EXPECT_EQ(placed.to.width, c.to.width);
        EXPECT_EQ(placed.to.height, c.to.height);
    }
}

// An arranged source indexes no palette: its see-through pixels are its own, as with alpha,
// and its palette's entry 0 colour stays the colour of entry 0. The margin of a contained
// picture is see-through, or black and shown where the game draws index 0 as a colour.
TEST(ArrangedSource, KeepsItsSeeThroughPixelsAsASourceWithAlphaDoes) {
    for (const bool opaque : {false, true}) {
        SourceImage source;
        Bitmap indexed(400, 200, PixelFormat::pf8bit);
        indexed.replaceColors(Palette(
            {PaletteEntry::fromColor(kGround), PaletteEntry::fromColor(makeColor(9, 9, 9))}));
        indexed.fill(kGround);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 50; ++x) {
                indexed.setPixel(x, y, makeColor(9, 9, 9));
            }
        }
        source.straight = straightFromPaletteEntry(indexed, 0);
        source.bitmap = std::make_unique<Bitmap>(indexed);
        source.paletteColor = kGround;
        source.paletteIndex = 0;
        const Arrangement plan = arrangementFor(itTitle, 400, 200, "a.png");
        const SourceImage result =
            arrangedSource(std::move(source), plan, TFitMode::contain, opaque);
        EXPECT_EQ(result.straight.colors.width(), 320);
        EXPECT_EQ(result.bitmap->height(), 240);
        EXPECT_EQ(result.straight.kind, TOwnTransparency::alpha);
        EXPECT_EQ(result.paletteIndex, std::nullopt);
        EXPECT_EQ(result.paletteColor, kGround);
        EXPECT_EQ(result.straight.seeThrough.at(0, 0), !opaque) << "the margin";
        EXPECT_EQ(result.straight.colors.pixel(0, 0), opaque ? kBlack : kGround);
        EXPECT_TRUE(result.straight.seeThrough.at(160, 120)) << "entry 0 pixels stay see-through";
        EXPECT_FALSE(result.straight.seeThrough.at(10, 120));
        EXPECT_EQ(result.straight.colors.pixel(10, 120), makeColor(9, 9, 9));
    }
}
