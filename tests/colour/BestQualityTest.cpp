/*
 * Checks reduceBestQuality, which turns a 24-bit image into an 8-bit one with a palette of 256
 * entries, by its error, its exactness and its repeatability. The helpers build or load a source
 * image, and the tests reduce it with several dither kinds, then judge the result by mean squared
 * error, by its palette and indices, or byte by byte. The classic ReduceToPalette serves as the
 * yardstick for the error. With a mask, index 0 belongs to the see-through pixels, which leaves
 * 255 entries for the shown ones.
 */
#include "colour/BestQuality.h"
#include "colour/Reduce.h"
#include "platform/Exceptions.h"

#include "ColorTestSupport.h"
#include "PngPhoto.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace pelmora;
using namespace pelmora::test;

namespace {

// The loops over this list give the tests their coverage of dithering, so a new kind belongs here.
// The test of bad arguments takes the value after dkBurkes as invalid, so that has to change as
// well if a kind is added there.
constexpr TDitherKind kAllKinds[] = {
    dkNone, dkFloydSteinberg, dkStucki, dkSierra, dkJarvisJudiceNinke, dkStevensonArce, dkBurkes};

// Mean squared error per channel between a 24-bit source and an 8-bit result, read
// through the result's palette; `blur` first averages both over 5 x 5 squares, as the
// eye does at a distance.
double meanSquaredError(const Bitmap& source, const Bitmap& result, int blur = 0) {
    double sum = 0;
    long count = 0;
    // The centre stays `blur` pixels away from each edge, so that the square around it lies inside
    // the image. An image must be larger than 2 * blur both ways, or nothing is counted and the
    // division at the end is 0 by 0.
    for (int y = blur; y < source.height() - blur; ++y) {
        for (int x = blur; x < source.width() - blur; ++x) {
            double a[3] = {}, b[3] = {};
            for (int dy = -blur; dy <= blur; ++dy) {
                for (int dx = -blur; dx <= blur; ++dx) {
                    const Color s = source.pixel(x + dx, y + dy), r = result.pixel(x + dx, y + dy);
                    a[0] += redOf(s), a[1] += greenOf(s), a[2] += blueOf(s);
                    b[0] += redOf(r), b[1] += greenOf(r), b[2] += blueOf(r);
                }
            }
            const double n = double((2 * blur + 1) * (2 * blur + 1));
            for (int k = 0; k < 3; ++k) {
                // `a` and `b` are sums over n pixels, so the squared difference is divided by n *
                // n to give that of the means. With blur 2 and every pixel off by 2, the sums
                // differ by 50, and 2500 / 625 gives 4.
                sum += (a[k] - b[k]) * (a[k] - b[k]) / (n * n);
            }
            count += 3;
        }
    }
    return sum / double(count);
}

// A smooth ramp through colour space with far more than 256 colours.
Bitmap smoothGradient() {
    // The size keeps each channel within a byte: x ends at 255, y at 191 and their mean at 223.
    // Red and green together name the position, so all 49152 pixels differ in colour.
    Bitmap image(256, 192);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y,
                           makeColor(std::uint8_t(x), std::uint8_t(y), std::uint8_t((x + y) / 2)));
        }
    }
    return image;
}

Bitmap photo(const char* name) {
    auto image = readPng24(sampleFile("photos/png") / name);
    EXPECT_TRUE(image) << name;
    return image ? *image : Bitmap(1, 1);
}

std::vector<std::uint8_t> bytesOf(const Bitmap& image) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.height(); ++y) {
        bytes.insert(bytes.end(), image.scanLine(y), image.scanLine(y) + image.rowBytes());
    }
    // The palette is part of the comparison, so two results are equal only if both indices and
    // colours agree. The same picture with its palette in another order counts as different.
    for (const PaletteEntry& e : image.palette().entries()) {
        bytes.insert(bytes.end(), {e.peRed, e.peGreen, e.peBlue});
    }
    return bytes;
}

// A mask of scattered blobs.
SeeThroughMask blobMask(int width, int height) {
    SeeThroughMask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division makes blocks of 7 x 5 pixels, and each third block along a row or
            // column is see-through: (0,0) is masked, (7,0) gives 1 and is shown, (14,5) gives 2 +
            // 1 = 3 and is masked again.
            mask.set(x, y, (x / 7 + y / 5) % 3 == 0);
        }
    }
    return mask;
}

} // namespace

TEST(ReduceBestQuality, FitsWithLessErrorThanTheClassicReduction) {
    struct Case {
        std::string name;
        Bitmap image;
    };
    std::vector<Case> cases{{"gradient", smoothGradient()}};
    for (const char* name : {"kodim03.png", "kodim05.png", "kodim23.png"}) {
        cases.push_back({name, photo(name)});
    }
    for (Case& c : cases) {
        for (TDitherKind kind : {dkNone, dkFloydSteinberg}) {
            SCOPED_TRACE(c.name + " dither " + std::to_string(kind));
            // The classic reduction works on a copy, so that both errors are measured against the
            // same untouched source.
            Bitmap copy = c.image;
            const auto classic = ReduceToPalette(copy, rkOctreeSystem, kind, 0, nullptr);
            const auto best = reduceBestQuality(c.image, kind);
            ASSERT_EQ(best->palette().size(), 256u);
            // At least a third less squared error (about 2 dB) on each.
            EXPECT_LT(meanSquaredError(c.image, *best), 0.67 * meanSquaredError(c.image, *classic));
        }
    }
}

TEST(ReduceBestQuality, DitheringLowersTheErrorTheEyeSees) {
    // Averaged over small squares the dithered gradient is closer to the source than the
    // plain one, while pixel by pixel it stays close too.
    const Bitmap gradient = smoothGradient();
    const auto plain = reduceBestQuality(gradient, dkNone);
    for (TDitherKind kind : kAllKinds) {
        // Plain reduction is the yardstick here; compared with itself it could never be strictly
        // lower.
        if (kind == dkNone) {
            continue;
        }
        SCOPED_TRACE(int(kind));
        const auto dithered = reduceBestQuality(gradient, kind);
        EXPECT_LT(meanSquaredError(gradient, *dithered, 2), meanSquaredError(gradient, *plain, 2));
        EXPECT_LT(meanSquaredError(gradient, *dithered), 2 * meanSquaredError(gradient, *plain));
    }
}

TEST(ReduceBestQuality, EveryStepOfAGreyRampSurvives) {
    // 256 greys alone fit exactly; with a second row a blue level off they make 511
    // colours, and still every grey must come out as its own colour, at most a level off.
    Bitmap ramp(256, 2);
    for (int x = 0; x < 256; ++x) {
        const auto v = std::uint8_t(x);
        ramp.setPixel(x, 0, makeColor(v, v, v));
        // Blue stops at 255, as a wrap to 0 would bring in a colour far from the ramp. The last
        // pixel therefore repeats white, which is why the two rows make 256 + 255 = 511 colours
        // and not 512.
        ramp.setPixel(x, 1, makeColor(v, v, std::uint8_t(std::min(x + 1, 255))));
    }
    for (TDitherKind kind : kAllKinds) {
        SCOPED_TRACE(int(kind));
        Bitmap greys = ramp;
        greys.setPixel(0, 1, kBlack); // keep the ramp alone: 256 colours
        for (int x = 1; x < 256; ++x) {
            greys.setPixel(x, 1, greys.pixel(x, 0));
        }
        const auto exact = reduceBestQuality(greys, kind);
        const auto fitted = reduceBestQuality(ramp, kind);
        std::set<Color> steps;
        for (int x = 0; x < 256; ++x) {
            EXPECT_EQ(exact->pixel(x, 0), greys.pixel(x, 0)) << x;
            const Color got = fitted->pixel(x, 0);
            steps.insert(got);
            for (int k = 0; k < 3; ++k) {
                // Takes the three channels out of the packed colour one byte at a time. Their
                // order does not matter, as a grey has the same value x in each.
                EXPECT_LE(std::abs(int((got >> (8 * k)) & 0xFF) - x), 1) << x;
            }
        }
        // As many different colours as the palette has entries: no two neighbouring greys may be
        // merged, even though the tinted row competes for the same entries.
        EXPECT_EQ(steps.size(), 256u);
    }
}

TEST(ReduceBestQuality, SameInputGivesTheSameBytes) {
    const Bitmap image = photo("kodim05.png");
    const auto mask = blobMask(image.width(), image.height());
    for (TDitherKind kind : {dkNone, dkFloydSteinberg, dkStevensonArce}) {
        SCOPED_TRACE(int(kind));
        // Two separate calls have to agree on every index and palette entry, so nothing in the
        // reduction may depend on chance or on what an earlier call left behind.
        EXPECT_EQ(bytesOf(*reduceBestQuality(image, kind)),
                  bytesOf(*reduceBestQuality(image, kind)));
        EXPECT_EQ(bytesOf(*reduceBestQuality(image, kind, mask)),
                  bytesOf(*reduceBestQuality(image, kind, mask)));
    }
}

TEST(ReduceBestQuality, SeeThroughPixelsTakeIndexZeroAndNothingElse) {
    // Random colours everywhere; what lies under the mask must not matter at all: not to
    // the palette, nor through dithering to the pixels around.
    const Bitmap image = randomImage(97, 61, 5);
    Bitmap repainted = image;
    const auto mask = blobMask(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (mask.at(x, y)) {
                // Only pixels under the mask change, so `image` and `repainted` look the same to a
                // reduction that ignores hidden pixels.
                repainted.setPixel(x, y, makeColor(std::uint8_t(x), 0, std::uint8_t(y)));
            }
        }
    }
    for (TDitherKind kind : kAllKinds) {
        SCOPED_TRACE(int(kind));
        const auto result = reduceBestQuality(image, kind, mask);
        ASSERT_EQ(result->palette().size(), 256u);
        const Color seeThrough = result->palette()[0].color();
        for (std::size_t i = 1; i < 256; ++i) {
            // No other entry may repeat the colour of entry 0; otherwise a shown pixel could have
            // the see-through colour and be told apart by its index alone.
            EXPECT_NE(result->palette()[i].color(), seeThrough) << i;
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool masked = mask.at(x, y);
                EXPECT_EQ(result->pixelIndex(x, y) == 0, masked) << x << "," << y;
            }
        }
        EXPECT_EQ(bytesOf(*result), bytesOf(*reduceBestQuality(repainted, kind, mask)));
    }
}

TEST(ReduceBestQuality, ImagesThatFitKeepEveryColor) {
    struct Case {
        const char* name;
        int colors;
        bool masked;
    };
    for (const Case& c : {Case{"one colour", 1, false}, Case{"three", 3, false},
                          Case{"256", 256, false}, Case{"255 and see-through", 255, true}}) {
        Bitmap image(40, 30);
        // A fixed seed makes the same image on each run, so a failure can be repeated.
        std::mt19937 random(unsigned(c.colors));
        std::vector<Color> palette;
        for (int i = 0; i < c.colors; ++i) { // distinct colours
            palette.push_back(
                makeColor(std::uint8_t(i), std::uint8_t(random()), std::uint8_t(255 - i)));
        }
        for (int i = 0; i < 40 * 30; ++i) {
            image.setPixel(i % 40, i / 40,
                           palette[std::size_t(i < c.colors ? i : random() % c.colors)]);
        }
        // The first pixels stay shown, so that each colour shows somewhere.
        SeeThroughMask mask = c.masked ? blobMask(40, 30) : SeeThroughMask();
        for (int i = 0; c.masked && i < c.colors; ++i) {
            mask.set(i % 40, i / 40, false);
        }
        for (TDitherKind kind : kAllKinds) {
            SCOPED_TRACE(std::string(c.name) + " dither " + std::to_string(kind));
            const auto result = reduceBestQuality(image, kind, mask);
            // With a mask, entry 0 is taken by the see-through colour and the image's colours
            // start at 1, so 255 of them just fill the palette.
            const std::size_t first = c.masked ? 1 : 0;
            ASSERT_EQ(result->palette().size(), 256u);
            for (int i = 0; i < c.colors; ++i) { // in the order first met
                EXPECT_EQ(result->palette()[first + std::size_t(i)].color(),
                          palette[std::size_t(i)]);
            }
            for (int i = 0; i < 40 * 30; ++i) {
                if (mask.empty() || !mask.at(i % 40, i / 40)) {
                    ASSERT_EQ(result->pixel(i % 40, i / 40), image.pixel(i % 40, i / 40)) << i;
                } else {
                    ASSERT_EQ(result->pixelIndex(i % 40, i / 40), 0u) << i;
                }
            }
        }
    }
}

TEST(ReduceBestQuality, BadArgumentsAreRefused) {
    const Bitmap image = randomImage(8, 4, 1);
    const SeeThroughMask shortMask(8, 3);
    Bitmap indexed(8, 4, PixelFormat::pf8bit);
    // Each of these three calls has one thing wrong: a source that is already 8-bit, a mask one
    // row short, and a dither kind past the last. An empty image, in contrast, is accepted and
    // gives an empty result.
    EXPECT_THROW(reduceBestQuality(indexed, dkNone), EInvalidGraphicOperation);
    EXPECT_THROW(reduceBestQuality(image, dkNone, shortMask), EInvalidGraphicOperation);
    EXPECT_THROW(reduceBestQuality(image, TDitherKind(dkBurkes + 1)), EInvalidGraphicOperation);
    const auto empty = reduceBestQuality(Bitmap(), dkFloydSteinberg);
    EXPECT_TRUE(empty->empty());
}
