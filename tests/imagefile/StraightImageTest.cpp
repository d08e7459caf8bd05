/*
 * Checks the straight image of a loaded picture: its unblended colours, the mask of see-through
 * pixels and the kind of transparency behind that mask. Sample files are compared pixel by pixel
 * with a reference decode or with the picture's own source bitmap, while small PNGs built from a
 * PngSpec pin the exact limits. The file's own transparency, where it applies, gives the kind
 * alpha, an indexed source otherwise gives paletteEntry for index 0, and the rest give none.
 */
#include "InputTestSupport.h"

#include "imagefile/PngChunks.h"
#include "imagefile/PngInput.h"
#include "imagefile/StraightImage.h"
#include "imagefile/XYZ.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the image by value, so callers can pass a temporary picture that is gone at the end of
// the statement.
StraightImage straightOf(const TPicture& picture) {
    return picture.graphic()->straightImage();
}

// Pixels whose flag is set, as "x,y" texts, so that a failure names them.
std::vector<std::string> seeThroughPixels(const SeeThroughMask& mask) {
    std::vector<std::string> pixels;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.at(x, y)) {
                pixels.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    return pixels;
}

// Every pixel's straight colour and see-through flag against libpng's own RGBA decode,
// its colours through the image's gamma as every source colour is.
void expectLikeLibpng(const std::string& file, TOwnTransparency kind) {
    // The asserts here return from this function alone: after a mismatch the caller's loop still
    // goes on to its next file.
    const std::filesystem::path path = sampleFile("pngsuite") / file;
    const StraightImage straight = straightOf(loadPicture(path));
    const RgbImage expected = readReferenceRgba(path);
    // The table is built from the gamma that the reference decode reports and is applied to the
    // three colours only; alpha is compared without it.
    const auto gamma = pngGammaTable(expected.gamma);
    ASSERT_EQ(straight.kind, kind) << file;
    ASSERT_EQ(straight.colors.pixelFormat(), PixelFormat::pf24bit) << file;
    ASSERT_EQ(straight.seeThrough.width(), expected.width) << file;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const Color c = expected.at(x, y);
            ASSERT_EQ(straight.colors.pixel(x, y),
                      makeColor(gamma[redOf(c)], gamma[greenOf(c)], gamma[blueOf(c)]))
                << file << " at " << x << "," << y;
            ASSERT_EQ(straight.seeThrough.at(x, y), expected.alphaAt(x, y) < 128)
                << file << " at " << x << "," << y;
        }
    }
}

} // namespace

// Palette files in this list must report alpha too, not paletteEntry: their own transparency comes
// before the rule that hides index 0.
TEST(StraightImage, AlphaAndTrnsFilesGiveLibpngsColorsAndAlphaBelowHalf) {
    const char* files[] = {
        "basn4a08.png", "basn4a16.png", "basi4a08.png", "basi4a16.png", "basn6a08.png",
        "basn6a16.png", "basi6a08.png", "basi6a16.png", "bgbn4a08.png", "bggn4a16.png",
        "tbbn0g04.png", "tbbn2c16.png", "tbgn2c16.png", "tbrn2c08.png", "tbwn0g16.png",
        "tbbn3p08.png", "tbgn3p08.png", "tbwn3p08.png", "tbyn3p08.png", "tp1n3p08.png",
        "tm3n3p02.png",
    };
    for (const char* file : files) {
        expectLikeLibpng(file, TOwnTransparency::alpha);
    }
}

TEST(StraightImage, AlphaFilesHaveBothShownAndSeeThroughPixels) {
    for (const char* file : {"basn6a08.png", "basn4a16.png", "tbrn2c08.png", "tbbn3p08.png"}) {
        const StraightImage straight = straightOf(loadPicture(sampleFile("pngsuite") / file));
        // A mask with no pixel set, or with all of them set, would fail here, so these samples are
        // known to exercise both sides of the limit.
        const std::size_t hidden = straight.seeThrough.count();
        EXPECT_GT(hidden, 0u) << file;
        EXPECT_LT(hidden, std::size_t(straight.colors.width() * straight.colors.height())) << file;
    }
}

TEST(StraightImage, SourcesWithoutTransparencyKeepTheirSourceColors) {
    const char* files[] = {"pngsuite/basn2c08.png",       "pngsuite/basn0g16.png",
                           "pngsuite/tp0n2c08.png",       "jpeg/pillow_flower.jpg",
                           "jpeg/pillow_hopper_gray.jpg", "bmpsuite/g/rgb24.bmp"};
    for (const char* file : files) {
        const TPicture picture = loadPicture(sampleFile(file));
        const StraightImage straight = straightOf(picture);
        EXPECT_EQ(straight.kind, TOwnTransparency::none) << file;
        EXPECT_TRUE(straight.seeThrough.empty()) << file;
        // Grey and colour sources alike come out as 24-bit; colorsOf compares colours, so the
        // source bitmap may be stored in another format.
        EXPECT_EQ(straight.colors.pixelFormat(), PixelFormat::pf24bit) << file;
        EXPECT_EQ(colorsOf(straight.colors), colorsOf(*ConvertToSourceBitmap(picture))) << file;
    }
}

TEST(StraightImage, IndexedSourcesWithoutAlphaLeaveOutTheirEntryZero) {
    const char* files[] = {
        "pngsuite/basn3p08.png",
        "pngsuite/tp0n3p08.png",
        "bmpsuite/g/pal8.bmp",
        "bmpsuite/g/pal4.bmp",
        "rpgmaker/xyz/shallows-room-a.xyz",
        "rpgmaker/easyrpg-rtp/CharSet/Actor1.png",
        // tRNS marks only an unused entry, or none below half: the game's rule holds.
        "rpgmaker/easyrpg-rtp/CharSet/Template.png",
        "rpgmaker/easyrpg-testgame/CharSet/Vehicles.png",
        "gif/giflib_treescap.gif",
    };
    for (const char* file : files) {
        const TPicture picture = loadPicture(sampleFile(file));
        const StraightImage straight = straightOf(picture);
        const auto source = ConvertToSourceBitmap(picture);
        EXPECT_EQ(straight.kind, TOwnTransparency::paletteEntry) << file;
        // An assert here ends the whole test, since the loops below read the mask at the source's
        // coordinates.
        ASSERT_EQ(straight.seeThrough.width(), source->width()) << file;
        std::size_t atZero = 0;
        for (int y = 0; y < source->height(); ++y) {
            for (int x = 0; x < source->width(); ++x) {
                atZero += source->pixelIndex(x, y) == 0;
                // The index decides, not the colour: a pixel of another entry with the same colour
                // as entry 0 must stay shown.
                ASSERT_EQ(straight.seeThrough.at(x, y), source->pixelIndex(x, y) == 0)
                    << file << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(straight.seeThrough.count(), atZero) << file;
    }
}

TEST(StraightImage, PaletteAlphaIsNotBlendedAndHalfAlphaStaysShown) {
    // Entries: red at alpha 0, green at alpha 127, blue at alpha 128, grey opaque.
    PngSpec spec;
    spec.width = 4;
    spec.colorType = 3;
    spec.plte = {255, 0, 0, 0, 255, 0, 0, 0, 255, 90, 90, 90};
    // Three alphas for four entries: PNG treats entries past the end of tRNS as opaque, so the
    // grey gets 255.
    spec.trns = Bytes{0, 127, 128};
    spec.samples = {0, 1, 2, 3};
    TempDir dir;
    const StraightImage straight = straightOf(loadBytes(dir, "entries.png", makePng(spec)));
    EXPECT_EQ(straight.kind, TOwnTransparency::alpha);
    EXPECT_EQ(seeThroughPixels(straight.seeThrough), (std::vector<std::string>{"0,0", "1,0"}));
    // Red keeps its full 255 at alpha 0 and green at alpha 127; blending with a background of
    // another colour would change them.
    EXPECT_EQ(colorsOf(straight.colors),
              (std::vector<Color>{makeColor(255, 0, 0), makeColor(0, 255, 0), makeColor(0, 0, 255),
                                  makeColor(90, 90, 90)}));
}

TEST(StraightImage, AlphaBelowHalfIsSeeThroughAndHalfIsShown) {
    // Four pixels at alpha 0, 127, 128 and 255, in RGBA and in grey with alpha.
    const struct {
        const char* what;
        int colorType;
        // Four bytes a pixel for type 6 and two for type 4, alpha last, so the 4 pixels take 16
        // bytes or 8.
        Bytes samples;
    } cases[] = {
        {"rgba", 6, {9, 8, 7, 0, 9, 8, 7, 127, 9, 8, 7, 128, 9, 8, 7, 255}},
        {"grey + alpha", 4, {50, 0, 50, 127, 50, 128, 50, 255}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        PngSpec spec;
        spec.width = 4;
        spec.colorType = c.colorType;
        spec.samples = c.samples;
        const StraightImage straight = straightOf(loadBytes(dir, "alpha.png", makePng(spec)));
        EXPECT_EQ(straight.kind, TOwnTransparency::alpha) << c.what;
        EXPECT_EQ(seeThroughPixels(straight.seeThrough), (std::vector<std::string>{"0,0", "1,0"}))
            << c.what;
        // Straight colours: not blended, whatever the alpha.
        const Color expected = c.colorType == 6 ? makeColor(9, 8, 7) : makeColor(50, 50, 50);
        EXPECT_EQ(colorsOf(straight.colors), std::vector<Color>(4, expected)) << c.what;
    }
}

TEST(StraightImage, SixteenBitKeyColorMatchesAllSixteenBits) {
    // 3 x 1 RGB at 16 bits; the key is (0x1234, 0x5678, 0x9ABC). The second pixel differs
    // from it only in a low byte, which an 8-bit comparison would miss.
    PngSpec spec;
    spec.width = 3;
    // Each sample takes two bytes, high byte first, so a pixel is six bytes and the key in trns is
    // six as well.
    spec.bitDepth = 16;
    spec.trns = Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    spec.samples = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x34, 0x56,
                    0x78, 0x9A, 0xBD, 0xFF, 0xFF, 0,    0,    0,    0};
    TempDir dir;
    const StraightImage straight = straightOf(loadBytes(dir, "key16.png", makePng(spec)));
    EXPECT_EQ(straight.kind, TOwnTransparency::alpha);
    EXPECT_EQ(seeThroughPixels(straight.seeThrough), (std::vector<std::string>{"0,0"}));
    // Pixel 1 shows the high bytes, 0x1234 giving 0x12 and 0x9ABD giving 0x9A. The key colour
    // reduces to the same three bytes, so the match has to be made before the reduction.
    EXPECT_EQ(straight.colors.pixel(1, 0), makeColor(0x12, 0x56, 0x9A));
    EXPECT_EQ(straight.colors.pixel(2, 0), makeColor(255, 0, 0));
}

TEST(StraightImage, RpgMakerResourceWithTransparentEntryZeroAgreesBothWays) {
    const TPicture picture = loadPicture(sampleFile("rpgmaker/easyrpg-testgame/ChipSet/Debug.png"));
    const StraightImage straight = straightOf(picture);
    const auto source = ConvertToSourceBitmap(picture);
    // The file's own transparency sets the kind, yet the loop below expects the same pixels hidden
    // as the index 0 rule would hide.
    EXPECT_EQ(straight.kind, TOwnTransparency::alpha);
    EXPECT_EQ(straight.seeThrough.count(), 75056u);
    for (int y = 0; y < source->height(); ++y) {
        for (int x = 0; x < source->width(); ++x) {
            ASSERT_EQ(straight.seeThrough.at(x, y), source->pixelIndex(x, y) == 0);
        }
    }
}
