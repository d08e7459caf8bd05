/*
 * Tests the ReduceToPalette overload that takes a see-through mask and returns the reduced image
 * together with the index kept for hidden pixels. HalfHidden supplies an image whose right half is
 * masked, and the plain overload supplies palettes and indices to compare with. The common rule is
 * that hidden pixels sit on the kept index and shown ones stay off it; where nothing is hidden, no
 * index is kept.
 */
#include "colour/Reduce.h"
#include "platform/Exceptions.h"

#include "ColorTestSupport.h"
#include "PngPhoto.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::test;

namespace {

// A ramp of 40 shown colours on the left, see-through pixels of many other colours on
// the right.
struct HalfHidden {
    Bitmap image{16, 10};
    SeeThroughMask mask{16, 10};
    Bitmap shownHalf{8, 10};
};

HalfHidden halfHidden() {
    HalfHidden h;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool seeThrough = x >= 8;
            // Hidden colours have red 250 and shown ones at most 25 * 4 = 100, so no colour lies
            // on both sides of the mask.
            const Color c = seeThrough ? makeColor(250, std::uint8_t(20 * y), std::uint8_t(15 * x))
                                       : makeColor(std::uint8_t(25 * (x % 5)), std::uint8_t(20 * y),
                                                   std::uint8_t(30 + (x / 5) * 100));
            h.image.setPixel(x, y, c);
            h.mask.set(x, y, seeThrough);
            if (!seeThrough) {
                h.shownHalf.setPixel(x, y, c);
            }
        }
    }
    return h;
}

} // namespace

TEST(MaskedReduction, NoSeeThroughPixelGivesTodaysBytesForEveryDitherKind) {
    const auto photo = readPng24(sampleFile("photos/png/kodim23.png"));
    ASSERT_TRUE(photo);
    const SeeThroughMask allShown(photo->width(), photo->height());
    for (int kind = dkNone; kind <= dkBurkes; ++kind) {
        Bitmap plainSource = *photo;
        const auto plain =
            ReduceToPalette(plainSource, rkOctreeSystem, TDitherKind(kind), 0, nullptr);
        // Nothing hidden comes in two forms: a full-size mask with no pixel set, and an empty
        // mask, for which the null pointer stands. The cast gives both list elements one type,
        // which the list needs to compile.
        for (const SeeThroughMask* mask :
             {&allShown, static_cast<const SeeThroughMask*>(nullptr)}) {
            Bitmap source = *photo;
            const TMaskedReduction masked =
                ReduceToPalette(source, mask ? *mask : SeeThroughMask(), rkOctreeSystem,
                                TDitherKind(kind), 0, nullptr);
            EXPECT_FALSE(masked.seeThroughIndex.has_value()) << kind;
            EXPECT_EQ(masked.image->palette(), plain->palette()) << kind;
            EXPECT_EQ(indicesOf(*masked.image), indicesOf(*plain)) << kind;
        }
    }
}

TEST(MaskedReduction, OctreeTakesOnlyTheShownPixelsAndKeepsEntry245) {
    const HalfHidden h = halfHidden();
    Bitmap shownHalf = h.shownHalf;
    // The shown half alone, its right part white: the octree colours of white and the ramp.
    const auto alone = ReduceToPalette(shownHalf, rkOctreeSystem, dkNone, 0, nullptr);
    // The palette has to follow from the shown pixels and not from the dither kind, so one
    // undithered result serves for comparison with every kind.
    for (int kind = dkNone; kind <= dkBurkes; ++kind) {
        Bitmap source = h.image;
        const TMaskedReduction masked =
            ReduceToPalette(source, h.mask, rkOctreeSystem, TDitherKind(kind), 0, nullptr);
        // Entries 246 to 255 hold system colours, so 245 is the last of the octree's own entries,
        // 10 to 245; it is taken from them and filled with the first system colour.
        ASSERT_EQ(masked.seeThroughIndex, std::optional<std::uint8_t>(245)) << kind;
        const Palette& palette = masked.image->palette();
        EXPECT_EQ(palette[245], kSystemColors[0]) << kind;
        for (std::size_t i = 0; i < 256; ++i) {
            // White is in the lone half's octree only; every other colour must agree.
            if (alone->palette()[i].color() != kWhite) {
                EXPECT_EQ(palette[i], alone->palette()[i]) << "entry " << i << " kind " << kind;
            }
        }
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 16; ++x) {
                const unsigned index = masked.image->pixelIndex(x, y);
                if (h.mask.at(x, y)) {
                    ASSERT_EQ(index, 245u) << x << "," << y;
                } else {
                    ASSERT_NE(index, 245u) << x << "," << y;
                    // Only without dithering does an index follow from the pixel's colour alone;
                    // otherwise carried error has its say, and the two images differ in width.
                    if (kind == dkNone) {
                        ASSERT_EQ(index, alone->pixelIndex(x, y)) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(MaskedReduction, OctreeWithoutSystemColorsKeepsTheEntryAfterItsColors) {
    const HalfHidden h = halfHidden();
    // The kept entry follows the 2^bits colours: 6 bits fill 0 to 63 and keep 64, 0 bits give one
    // colour and keep 1. With 8 bits there is no entry 256, so the colours get one fewer and 255
    // is kept.
    const struct {
        int bits;
        std::size_t reserved;
    } cases[] = {{8, 255}, {6, 64}, {2, 4}, {0, 1}};
    for (const auto& c : cases) {
        Bitmap source = h.image;
        const TMaskedReduction masked =
            ReduceToPalette(source, h.mask, rkOctree, dkFloydSteinberg, c.bits, nullptr);
        ASSERT_EQ(masked.seeThroughIndex, std::optional<std::uint8_t>(std::uint8_t(c.reserved)))
            << c.bits;
        // The kept entry repeats the colour of entry 0, so only the index tells a hidden pixel
        // from a shown one of that colour.
        EXPECT_EQ(masked.image->palette()[c.reserved], masked.image->palette()[0]) << c.bits;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(masked.image->pixelIndex(x, y) == c.reserved, h.mask.at(x, y))
                    << c.bits << " at " << x << "," << y;
            }
        }
    }
}

TEST(MaskedReduction, MisfitMaskOrFullPaletteIsRefused) {
    const HalfHidden h = halfHidden();
    Bitmap source = h.image;
    // The mask is one row short of the image's ten.
    EXPECT_THROW(ReduceToPalette(source, SeeThroughMask(16, 9), rkOctreeSystem, dkNone, 0, nullptr),
                 EInvalidGraphicOperation);
    EXPECT_THROW(ReduceToPalette(source, h.mask, rkGray256, dkNone, 0, nullptr),
                 EInvalidGraphicOperation);
    EXPECT_THROW(ReduceToPalette(source, h.mask, rkHalftone, dkNone, 0, nullptr),
                 EInvalidGraphicOperation);
    // A fixed palette with room takes one entry more.
    const TMaskedReduction cube = ReduceToPalette(source, h.mask, rkCube216, dkNone, 0, nullptr);
    // The 6 * 6 * 6 = 216 cube colours fill entries 0 to 215.
    EXPECT_EQ(cube.seeThroughIndex, std::optional<std::uint8_t>(216));
}
