/*
 * Checks the lossless way to an 8-bit image: shownColorsOf lists the distinct shown colours unless
 * they pass a limit, and remapExactly gives each listed colour a palette entry. The list from the
 * first call feeds the second, and distinctShown and expectExactRemap judge the two results by
 * plain loops of their own. The flag passed to remapExactly decides how many colours fit: true
 * keeps entry 0 free of them and leaves 255 entries, false gives them all 256.
 */
#include "colour/ExactColors.h"
#include "platform/Exceptions.h"

#include "ColorTestSupport.h"
#include "PngPhoto.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace pelmora;
using namespace pelmora::test;

namespace {

// The shown colours in order of first appearance, the plain way.
std::vector<Color> distinctShown(const Bitmap& image, const SeeThroughMask& mask) {
    std::vector<Color> colors;
    std::set<Color> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // An empty mask hides nothing and is tested before at() is asked. Hidden pixels never
            // reach insert(), so a colour found only under the mask is not listed; the set tells
            // whether a colour is new, while the vector keeps the order.
            if ((mask.empty() || !mask.at(x, y)) && seen.insert(image.pixel(x, y)).second) {
                colors.push_back(image.pixel(x, y));
            }
        }
    }
    return colors;
}

// Every shown pixel has its colour in the remapped image; see-through ones have index 0,
// and with `zeroUnused` entry 0's colour is no shown pixel's.
void expectExactRemap(const Bitmap& image, const SeeThroughMask& mask, const Bitmap& remapped,
                      bool zeroUnused = true) {
    // A failed ASSERT returns from this helper only, not from the test that called it. The size
    // check also guards the read of entry 0 below.
    ASSERT_EQ(remapped.pixelFormat(), PixelFormat::pf8bit);
    ASSERT_EQ(remapped.palette().size(), 256u);
    const Color zero = remapped.palette()[0].color();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!mask.empty() && mask.at(x, y)) {
                ASSERT_EQ(remapped.pixelIndex(x, y), 0u) << x << "," << y;
            } else {
                ASSERT_EQ(remapped.pixel(x, y), image.pixel(x, y)) << x << "," << y;
                ASSERT_TRUE(!zeroUnused || image.pixel(x, y) != zero) << x << "," << y;
            }
        }
    }
}

// `count` colours, each on about two pixels.
Bitmap imageOfColors(int count) {
    // Two rows for each 32 colours begun: 256 colours give 32 x 16 = 512 pixels, two each, and 257
    // give 18 rows. Small counts still get two rows, so 4 colours lie on 16 pixels each.
    Bitmap image(32, 2 * ((count + 31) / 32));
    for (int i = 0; i < image.width() * image.height(); ++i) {
        const int c = i % count;
        image.setPixel(i % 32, i / 32, makeColor(std::uint8_t(c & 0xFF), std::uint8_t(c >> 8), 9));
    }
    return image;
}

} // namespace

TEST(ExactColors, RpgMakerResourcesFitAndComeBackExactly) {
    const char* files[] = {
        "easyrpg-rtp/CharSet/Actor1.png",      "easyrpg-rtp/ChipSet/Dungeon.png",
        "easyrpg-rtp/FaceSet/Actor1.png",      "easyrpg-rtp/GameOver/Game Over.png",
        "easyrpg-rtp/Panorama/Night Sky1.png", "easyrpg-rtp/System/System.png",
        "easyrpg-testgame/Battle/25test.png",  "easyrpg-testgame/CharSet/Vehicles.png",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const auto image = readPng24(sampleFile("rpgmaker") / file);
        ASSERT_TRUE(image);
        const auto colors = shownColorsOf(*image, SeeThroughMask(), 256);
        ASSERT_TRUE(colors.has_value());
        EXPECT_EQ(*colors, distinctShown(*image, SeeThroughMask()));
        // Entry 0 can stay unused only while there are 255 colours or fewer; with all 256 it has
        // to hold one of them.
        const bool zeroUnused = colors->size() < 256;
        expectExactRemap(*image, SeeThroughMask(),
                         *remapExactly(*image, SeeThroughMask(), *colors, zeroUnused), zeroUnused);
    }
}

TEST(ExactColors, CountStopsPastTheLimit) {
    // The limit itself still fits: 255 colours pass a limit of 255, 256 do not.
    const struct {
        int colors;
        std::size_t limit;
        bool fits;
    } cases[] = {{1, 255, true},   {255, 255, true},  {256, 255, false},
                 {256, 256, true}, {257, 256, false}, {300, 256, false}};
    for (const auto& c : cases) {
        const Bitmap image = imageOfColors(c.colors);
        const auto colors = shownColorsOf(image, SeeThroughMask(), c.limit);
        ASSERT_EQ(colors.has_value(), c.fits) << c.colors << " colours, limit " << c.limit;
        if (colors) {
            EXPECT_EQ(*colors, distinctShown(image, SeeThroughMask())) << c.colors;
        }
    }
}

TEST(ExactColors, PhotographsDoNotFit) {
    for (const char* file : {"photos/png/kodim23.png", "photos/png/kodim03.png"}) {
        const auto photo = readPng24(sampleFile(file));
        ASSERT_TRUE(photo) << file;
        EXPECT_FALSE(shownColorsOf(*photo, SeeThroughMask(), 256).has_value()) << file;
    }
}

TEST(ExactColors, SeeThroughPixelsCountForNothingAndTakeIndexZero) {
    // 300 colours, all but 200 of them hidden: what is shown fits.
    const Bitmap image = randomImage(20, 15, 5);
    SeeThroughMask mask(20, 15);
    for (int i = 0; i < 300; ++i) {
        // Pixels 0, 3, 6 and so on up to 297 stay shown, 100 of the 300.
        mask.set(i % 20, i / 20, i % 3 != 0);
    }
    const auto colors = shownColorsOf(image, mask, 255);
    ASSERT_TRUE(colors.has_value());
    EXPECT_EQ(*colors, distinctShown(image, mask));
    EXPECT_FALSE(shownColorsOf(image, SeeThroughMask(), 255).has_value());
    expectExactRemap(image, mask, *remapExactly(image, mask, *colors, true));
}

TEST(ExactColors, WithoutZeroUnusedTheColorsStartAtEntryZero) {
    const Bitmap image = imageOfColors(256);
    const auto colors = shownColorsOf(image, SeeThroughMask(), 256);
    ASSERT_TRUE(colors.has_value());
    const auto remapped = remapExactly(image, SeeThroughMask(), *colors, false);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(remapped->palette()[i].color(), (*colors)[i]) << i;
    }
    EXPECT_EQ(remapped->pixel(0, 0), image.pixel(0, 0));
    // Pixel 511, the last, has colour 511 % 256 = 255 and so uses the last palette entry, as pixel
    // 0 uses the first.
    EXPECT_EQ(remapped->pixel(31, 15), image.pixel(31, 15));
}

TEST(ExactColors, UnusedColorIsTheLowestFreeValue) {
    // Red counts as the lowest byte of the value, so the one after black is (1, 0, 0). The last
    // case has its colours out of order and black twice, and the gap is still found at 3.
    const struct {
        std::vector<Color> used;
        Color unused;
    } cases[] = {
        {{}, kBlack},
        {{kWhite, makeColor(9, 9, 9)}, kBlack},
        {{kBlack}, makeColor(1, 0, 0)},
        {{makeColor(2, 0, 0), kBlack, makeColor(1, 0, 0), kBlack}, makeColor(3, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unusedColor(c.used), c.unused) << c.used.size();
    }
}

TEST(ExactColors, MisfitInputsAreRefused) {
    const Bitmap image = imageOfColors(4);
    const std::vector<Color> colors = *shownColorsOf(image, SeeThroughMask(), 256);
    SeeThroughMask someHidden(image.width(), image.height());
    someHidden.set(1, 1, true);
    Bitmap indexed = image;
    indexed.setPixelFormat(PixelFormat::pf8bit);
    // Drops (0, 0, 9), the colour of pixel 0, which then has no entry to go to.
    const std::vector<Color> missing(colors.begin() + 1, colors.end());
    // These 256 include the four colours of the image, so the refusal comes from the count: 256
    // colours and a kept entry 0 would need 257 entries.
    const std::vector<Color> tooMany = distinctShown(imageOfColors(256), SeeThroughMask());

    EXPECT_THROW(shownColorsOf(indexed, SeeThroughMask(), 256), EInvalidGraphicOperation);
    EXPECT_THROW(shownColorsOf(image, SeeThroughMask(3, 3), 256), EInvalidGraphicOperation);
    // A see-through pixel needs index 0 to itself, which false does not grant.
    EXPECT_THROW(remapExactly(image, someHidden, colors, false), EInvalidGraphicOperation);
    EXPECT_THROW(remapExactly(image, SeeThroughMask(), missing, true), EInvalidGraphicOperation);
    EXPECT_THROW(remapExactly(image, SeeThroughMask(), tooMany, true), EInvalidGraphicOperation);
}
