/*
 * Checks how icon files become pictures: the 32 x 32 size they report, how they are drawn over
 * white, and which see-through pixels and unblended colours they give. Samples come from disk,
 * while small 2 x 2 icons are built in memory and written to a temporary directory before loading.
 * Scaled to 32 x 32, each pixel of such an icon fills a 16 x 16 block, so coordinates 0 and 31
 * reach all four of them. Broken headers, a missing mask and an oversized image must raise
 * EInvalidGraphic.
 */
#include "InputTestSupport.h"

#include "imagefile/IcoInput.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The cast is to a reference, so a picture holding another kind of graphic throws std::bad_cast
// and fails the test. The result refers into `picture`; a temporary picture may be passed only if
// the result is used within the same full expression.
const TIconImage& iconOf(const TPicture& picture) {
    return dynamic_cast<const TIconImage&>(*picture.graphic());
}

TEST(IcoInput, SamplesReportTheStandardIconSize) {
    for (const char* file :
         {"imagers_bmp-24bpp-mask.ico", "imagers_multiple_entries_with_different_bit_depth.ico",
          "imagers_png_l8.ico", "imagers_smile.ico", "pillow_black_and_white.ico",
          "pillow_hopper.ico", "pillow_pillow.ico", "imagers_truncated_mask_32bpp.ico"}) {
        const std::string path = std::string("ico/") + file;
        const TPicture picture = loadPicture(sampleFile(path));
        EXPECT_EQ(picture.Width(), 32) << path;
        EXPECT_EQ(picture.Height(), 32) << path;
        const auto source = ConvertToSourceBitmap(picture);
        EXPECT_EQ(source->width(), 32) << path;
        // The largest entry is the size the manifest records.
        const auto& entries = iconOf(picture).entries();
        // Only widths are compared, and the first of equally wide entries wins. The result is
        // dereferenced below, so the icon must have at least one entry.
        const auto largest = std::max_element(
            entries.begin(), entries.end(),
            [](const IconEntry& a, const IconEntry& b) { return a.width < b.width; });
        EXPECT_EQ(largest->width, manifest().at(path).width) << path;
        EXPECT_EQ(largest->height, manifest().at(path).height) << path;
    }
}

TEST(IcoInput, HugeImageBehindASmallDirectoryEntryFails) {
    EXPECT_THROW(loadPicture(sampleFile("ico/pillow_decompression_bomb.ico")), EInvalidGraphic);
}

// 2 x 2, 24-bit: red green / blue black, the black pixel masked out.
Bytes maskedIcon() {
    // Pixels are stored blue, green, red, and the bottom row comes first. Two pixels take 6 bytes,
    // so two zeros pad each row to 8. In the mask the leftmost pixel is the top bit, so 0x40 in
    // the first row marks the second pixel of the bottom row.
    return makeIcon(2, 2, 24,
                    {255, 0, 0, 0, 0, 0, 0, 0,    // bottom: blue, black
                     0, 0, 255, 0, 255, 0, 0, 0}, // top: red, green
                    {0x40, 0, 0, 0, 0, 0, 0, 0});
}

// 2 x 2, 32-bit: red at alpha 128, blue at alpha 0; the mask would hide nothing.
Bytes alphaIcon() {
    // Four bytes per pixel (blue, green, red, alpha) make rows of 8 bytes that need no padding.
    // Both rows are alike, so the stored order does not matter here.
    return makeIcon(2, 2, 32, {0, 0, 255, 128, 255, 0, 0, 0, 0, 0, 255, 128, 255, 0, 0, 0},
                    Bytes(8, 0));
}

} // namespace

// Red at alpha 128 over white keeps red at 255 and leaves 255 - 128 = 127 of green and blue, hence
// (255, 127, 127). Masked pixels and those at alpha 0 show plain white.
TEST(IcoInput, MaskAndAlphaAreDrawnOverWhite) {
    const Bytes masked = maskedIcon();
    const Bytes alpha = alphaIcon();
    const struct {
        const char* what;
        Bytes file;
        Color topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"mask", masked, makeColor(255, 0, 0), makeColor(0, 255, 0), makeColor(0, 0, 255), kWhite},
        {"alpha", alpha, makeColor(255, 127, 127), kWhite, makeColor(255, 127, 127), kWhite},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto source = ConvertToSourceBitmap(loadBytes(dir, "icon.ico", c.file));
        EXPECT_EQ(source->pixel(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(source->pixel(31, 0), c.topRight) << c.what;
        EXPECT_EQ(source->pixel(0, 31), c.bottomLeft) << c.what;
        EXPECT_EQ(source->pixel(31, 31), c.bottomRight) << c.what;
        // This is the last pixel of the top left 16 x 16 block; smooth scaling would have mixed in
        // its neighbours here.
        EXPECT_EQ(source->pixel(15, 15), c.topLeft) << c.what; // scaled by 16
    }
}

TEST(IcoInput, OpaqueEntryWithoutItsMaskFails) {
    // The colour rows take 2 x 8 = 16 bytes and the mask 8, so dropping the last 8 bytes removes
    // exactly the mask. The directory entry still states the full length.
    Bytes cut = makeIcon(2, 2, 24, Bytes(16, 0), Bytes(8, 0));
    cut.resize(cut.size() - 8);
    TempDir dir;
    EXPECT_THROW(loadBytes(dir, "cut.ico", cut), EInvalidGraphic);
}

TEST(IcoInput, BadDirectoryFailsWithItsReason) {
    // Each file is just the 6-byte header: reserved word, type and image count, low byte first.
    const struct {
        Bytes file;
        const char* reason;
    } cases[] = {
        {{0, 0, 3, 0, 1, 0}, "not an icon file"}, // neither icon (1) nor cursor (2)
        {{1, 0, 1, 0, 1, 0}, "not an icon file"}, // reserved word set
        {{0, 0, 1, 0, 0, 0}, "holds no image"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeFileBytes(dir / "icon.ico", c.file);
        const std::string message = loadError<EInvalidGraphic>(dir / "icon.ico");
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

// Straight colours are the stored ones, not blended with white: the blue pixel at alpha 0 stays
// blue here, though it is drawn white. A mask is reported as the alpha kind too.
TEST(IcoInput, MaskAndAlphaMakeSeeThroughPixelsInStraightColors) {
    const struct {
        const char* what;
        Bytes file;
        Color topLeft, topRight, bottomLeft;
        bool seeThrough[4]; // top left, top right, bottom left, bottom right
    } cases[] = {
        {"mask",
         maskedIcon(),
         makeColor(255, 0, 0),
         makeColor(0, 255, 0),
         makeColor(0, 0, 255),
         {false, false, false, true}},
        {"alpha",
         alphaIcon(),
         makeColor(255, 0, 0),
         makeColor(0, 0, 255),
         makeColor(255, 0, 0),
         {false, true, false, true}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const StraightImage straight = iconOf(loadBytes(dir, "icon.ico", c.file)).straightImage();
        EXPECT_EQ(straight.kind, TOwnTransparency::alpha) << c.what;
        // This must be an ASSERT: the lookups below go up to 31 and need a map of the full size.
        ASSERT_EQ(straight.seeThrough.width(), TIconImage::kIconSize) << c.what;
        EXPECT_EQ(straight.colors.pixel(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(straight.colors.pixel(31, 0), c.topRight) << c.what;
        EXPECT_EQ(straight.colors.pixel(0, 31), c.bottomLeft) << c.what;
        const int corners[4][2] = {{0, 0}, {31, 0}, {0, 31}, {31, 31}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(straight.seeThrough.at(corners[i][0], corners[i][1]), c.seeThrough[i])
                << c.what << " corner " << i;
        }
        // Counting the whole map catches stray pixels that the corners miss: one see-through
        // corner gives 256 pixels, two give 512.
        EXPECT_EQ(straight.seeThrough.count(),
                  std::size_t(16 * 16) *
                      std::size_t(std::count(c.seeThrough, c.seeThrough + 4, true)))
            << c.what;
    }
}

TEST(IcoInput, SamplesGiveSeeThroughPixelsOnlyWhereTheyCarryAlphaOrAMask) {
    const struct {
        const char* file;
        TOwnTransparency kind;
        bool someSeeThrough;
    } cases[] = {
        {"ico/pillow_pillow.ico", TOwnTransparency::alpha, true},  // 32 x 32 at 32 bits
        {"ico/imagers_png_l8.ico", TOwnTransparency::none, false}, // a grey PNG entry
        {"ico/imagers_bmp-24bpp-mask.ico", TOwnTransparency::alpha, true},
    };
    for (const auto& c : cases) {
        const StraightImage straight = iconOf(loadPicture(sampleFile(c.file))).straightImage();
        EXPECT_EQ(straight.kind, c.kind) << c.file;
        EXPECT_EQ(straight.seeThrough.any(), c.someSeeThrough) << c.file;
        // At least one pixel must stay visible, so a map with all 1024 pixels set fails.
        EXPECT_LT(straight.seeThrough.count(), 32u * 32u) << c.file;
    }
}

TEST(IcoInput, AlphaBelowHalfIsSeeThroughInDibAndPngEntries) {
    // 2 x 2 in one colour at alpha 0, 127 (top row) and 128, 255 (bottom row).
    PngSpec png;
    png.width = 2;
    png.height = 2;
    png.colorType = 6;
    // PNG rows run from the top in red, green, blue, alpha order. The DIB below holds the same
    // picture bottom row first and with blue before red, so its list starts with alpha 128.
    png.samples = {30, 20, 10, 0, 30, 20, 10, 127, 30, 20, 10, 128, 30, 20, 10, 255};
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"32-bit DIB",
         makeIcon(2, 2, 32, {10, 20, 30, 128, 10, 20, 30, 255, 10, 20, 30, 0, 10, 20, 30, 127},
                  Bytes(8, 0))},
        {"PNG", iconFile(2, 2, 32, makePng(png))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const StraightImage straight = iconOf(loadBytes(dir, "icon.ico", c.file)).straightImage();
        EXPECT_EQ(straight.kind, TOwnTransparency::alpha) << c.what;
        ASSERT_EQ(straight.seeThrough.width(), TIconImage::kIconSize) << c.what;
        EXPECT_TRUE(straight.seeThrough.at(0, 0)) << c.what;
        EXPECT_TRUE(straight.seeThrough.at(31, 0)) << c.what;
        EXPECT_FALSE(straight.seeThrough.at(0, 31)) << c.what;
        EXPECT_FALSE(straight.seeThrough.at(31, 31)) << c.what;
        // The limit lies between 127 and 128, so the whole top row is see-through: two blocks of
        // 256 pixels.
        EXPECT_EQ(straight.seeThrough.count(), 2u * 16u * 16u) << c.what;
        EXPECT_EQ(straight.colors.pixel(31, 0), makeColor(30, 20, 10)) << c.what;
    }
}
