// The steps of the best-quality reduction one by one: the k-means refill, the bound on the
// carried error, and the whole fit and remap held to golden digests for every dither kind.
#include "colour/BestQuality.h"
#include "colour/ColorHistogram.h"
#include "colour/FittedRemap.h"
#include "colour/KMeansRefine.h"

#include "PngPhoto.h"
#include "platform/SpareCores.h"
#include "support/BitmapDigest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <thread>

using namespace pelmora;
using namespace pelmora::test;

namespace {

void expectPoint(const ColorPoint& got, const ColorPoint& wanted, const char* what) {
    EXPECT_EQ(got.red, wanted.red) << what;
    EXPECT_EQ(got.green, wanted.green) << what;
    EXPECT_EQ(got.blue, wanted.blue) << what;
}

// Smooth ramps crossed by a product term, 1,200 pixels in far more than 256 colours, on which
// each dither kind leaves its own trace. Made by formula, as is the next, so that the digests
// below hold on any machine.
Bitmap ramps() {
    Bitmap image(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            image.setPixel(x, y,
                           makeColor(std::uint8_t(x * 6), std::uint8_t(y * 8),
                                     std::uint8_t((x * y * 5 + x * x) & 0xFF)));
        }
    }
    return image;
}

// Ramps under coarse grain: colours spread so widely that k-means still moves its entries
// in its last pass.
Bitmap grain() {
    Bitmap image(60, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            std::uint32_t g = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
            g = (g ^ (g >> 13)) * 0x5bd1e995u;
            g ^= g >> 15;
            image.setPixel(x, y,
                           makeColor(std::uint8_t(x * 3 + (g & 0x3F)),
                                     std::uint8_t(y * 5 + ((g >> 8) & 0x3F)),
                                     std::uint8_t((g >> 16) & 0xFF)));
        }
    }
    return image;
}

// A tall ramp under grain, 520 rows: four bands of the diffused remap.
Bitmap tallRamp() {
    Bitmap image(48, 520);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t g =
                (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) >> 7;
            image.setPixel(x, y,
                           makeColor(std::uint8_t(y / 2 + (g & 7)), std::uint8_t(x * 5),
                                     std::uint8_t(255 - y / 3 + ((g >> 4) & 3))));
        }
    }
    return image;
}

} // namespace

// An entry left without colours takes the worst-served colour that shares its entry: taking
// one that is alone would only empty another entry.
TEST(KMeansRefine, AnEmptiedEntryTakesAColorThatIsNotAlone) {
    std::vector<ColorPoint> palette = {{0, 0, 0}, {100, 100, 100}, {255, 0, 255}};
    const std::vector<WeightedColor> colors = {
        {{0, 0, 0}, 1}, {{20, 0, 0}, 1}, {{150, 150, 150}, 100}}; // the heavy one is alone
    std::vector<int> entryOf(colors.size(), 0);
    refineByKMeans(palette, colors, entryOf, 1);
    EXPECT_EQ(std::set<int>(entryOf.begin(), entryOf.end()), (std::set<int>{0, 1, 2}));
    expectPoint(palette[0], {0, 0, 0}, "entry 0");
    expectPoint(palette[1], {150, 150, 150}, "entry 1 keeps its lone colour");
    expectPoint(palette[2], {20, 0, 0}, "entry 2 takes the worst served of entry 0");
}

// Idle cores share the colours of each pass out, and each part says whether a colour of its
// own changed entry; a pass goes on while any did. Here after the first pass only colours of
// the first part move, between two heavy clusters that never do: the passes, and so the
// palette, are those of one core in every run, whichever part ends last.
TEST(KMeansRefine, IdleCoresGiveTheSamePassesRunAfterRun) {
    constexpr int kPerPart = 4096;
    std::vector<WeightedColor> colors;
    for (int i = 0; i < kPerPart; ++i) { // a light ramp, most of it above the middle
        const float v = 96.0f + float(i % 120);
        colors.push_back({{v, v, float(i % 7)}, 1});
    }
    for (int i = 0; i < 2 * kPerPart; ++i) { // heavy clusters at either end
        const float v = i < kPerPart ? float(i % 4) : 255.0f - float(i % 4);
        colors.push_back({{v, v, float(i % 5)}, 40});
    }
    const auto refined = [&] {
        std::vector<ColorPoint> palette = {{0, 0, 0}, {255, 255, 255}};
        std::vector<int> entryOf(colors.size(), 0);
        refineByKMeans(palette, colors, entryOf, 8);
        return entryOf;
    };
    std::vector<int> alone;
    {
        const WithoutHelpers oneCore;
        alone = refined();
    }
    for (int run = 0; run < 20; ++run) {
        ASSERT_EQ(refined(), alone) << "run " << run;
    }
}

// Idle cores tally parts of the rows, joined in row order: the histogram, its order
// included, is one pass's. Also where each part holds few enough colours to keep them exact
// but the two together hold too many, and where a part is all see-through.
TEST(ColorHistogram, IdleCoresGiveOnePassHistogram) {
    std::mt19937 random(5);
    const auto picture = [](auto colorAt) {
        Bitmap image(256, 256);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                image.setPixel(x, y, colorAt(x, y));
            }
        }
        return image;
    };
    const Bitmap few = picture([](int x, int y) { return makeColor(x / 16 * 16, y / 16 * 16, 7); });
    const Bitmap halves = picture([](int x, int y) {
        return makeColor(std::uint8_t(x), std::uint8_t(y % 128), y < 128 ? 0 : 1); // 32768 each
    });
    const Bitmap noise = picture([&](int, int) {
        return makeColor(std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()));
    });
    std::vector<std::uint8_t> bottomClear(256 * 256, 0);
    std::fill(bottomClear.begin() + 128 * 256, bottomClear.end(), std::uint8_t(1));
    const struct {
        const char* name;
        const Bitmap& image;
        std::span<const std::uint8_t> seeThrough;
    } cases[] = {{"few", few, {}},
                 {"halves", halves, {}},
                 {"noise", noise, {}},
                 {"noise, bottom clear", noise, bottomClear}};
    const auto flat = [](const std::vector<WeightedColor>& colors) {
        std::vector<float> values;
        for (const WeightedColor& c : colors) {
            values.insert(values.end(), {c.color.red, c.color.green, c.color.blue, c.weight});
        }
        return values;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> alone;
        {
            const WithoutHelpers oneCore;
            alone = flat(colorHistogram(c.image, c.seeThrough));
        }
        EXPECT_EQ(flat(colorHistogram(c.image, c.seeThrough)), alone);
    }
    EXPECT_EQ(colorHistogram(halves, {}).size(), 64u * 32u) << "cells of four levels, not colours";
    EXPECT_EQ(colorHistogram(few, {}).size(), 256u);
}

// Grey 119 between black and white: every pixel carries its error on, but no channel more
// than 8 levels, so no pixel ever asks for more than 127 and all stay black. A larger bound
// (or none) lets the carried error pile up past the middle.
TEST(FittedRemap, CarriedErrorStaysWithinItsBound) {
    Bitmap grey(64, 16);
    grey.fill(makeColor(119, 119, 119));
    const ColorPoint palette[] = {{0, 0, 0}, {255, 255, 255}};
    for (int kind = dkFloydSteinberg; kind < kDitherKindCount; ++kind) {
        std::vector<std::uint8_t> indices(64 * 16, 9);
        remapToPalette(grey, {}, palette, 1, TDitherKind(kind), {indices.data(), 64});
        EXPECT_EQ(std::set<std::uint8_t>(indices.begin(), indices.end()), std::set<std::uint8_t>{1})
            << "dither kind " << kind;
    }
}

// A tall image is dithered in bands that idle cores share; the bands are the image's own,
// so the indices are the same whether every core is busy or none.
TEST(FittedRemap, IdleCoresDoNotChangeTheIndices) {
    const Bitmap image = tallRamp();
    const ColorPoint palette[] = {{0, 0, 0},     {255, 255, 255}, {128, 40, 200}, {30, 200, 90},
                                  {240, 120, 0}, {60, 60, 160},   {200, 200, 40}, {90, 20, 20}};
    const auto remapped = [&](TDitherKind kind) {
        std::vector<std::uint8_t> indices(std::size_t(image.width()) * 520);
        remapToPalette(image, {}, palette, 0, kind, {indices.data(), 48});
        return indices;
    };
    for (int kind = dkNone; kind < kDitherKindCount; ++kind) {
        const auto withIdleCores = remapped(TDitherKind(kind));
        std::vector<std::unique_ptr<BusyCore>> allBusy;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            allBusy.push_back(std::make_unique<BusyCore>());
        }
        EXPECT_EQ(remapped(TDitherKind(kind)), withIdleCores) << "dither kind " << kind;
    }
}

// A photograph of 301 rows is remapped in two bands that do not split it evenly: every row
// is remapped, the last ones too, and with entry 0 kept out no pixel is left at index 0
// (which the game would show as a hole).
TEST(ReduceBestQuality, EveryRowIsRemappedWhenTheBandsDoNotDivideTheHeight) {
    const std::optional<Bitmap> photo = readPng24(sampleFile("photos/png/kodim23.png"));
    ASSERT_TRUE(photo);
    for (const int height : {301, 389}) {
        Bitmap cut(photo->width(), height);
        for (int y = 0; y < height; ++y) {
            std::memcpy(cut.scanLine(y), photo->scanLine(y), std::size_t(photo->width()) * 3);
        }
        const auto reduced =
            reduceBestQuality(cut, dkFloydSteinberg, SeeThroughMask(cut.width(), cut.height()));
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < cut.width(); ++x) {
                ASSERT_NE(reduced->pixelIndex(x, y), 0u) << height << " rows: " << x << "," << y;
            }
        }
    }
}

// Exact bytes, with all 256 entries fitted and with entry 0 kept out: each dither kind on
// the ramps, the fit alone on the grain, and Floyd-Steinberg over the bands of a tall ramp. A
// changed digest is a changed output: a k-means pass more or less, a kind diffusing by
// another kind's kernel, a step of the fit or the remap done otherwise, bands cut otherwise.
TEST(ReduceBestQuality, EachDitherKindGivesItsGoldenBytes) {
    const Bitmap images[] = {ramps(), grain(), tallRamp()};
    const struct {
        int image;
        TDitherKind kind;
        std::uint64_t unmasked, masked;
    } cases[] = {
        {0, dkNone, 0xde67c4609178434d, 0xc303d92a97d1a29f},
        {0, dkFloydSteinberg, 0xd48b5d13f0898d2b, 0xecc6b89e0fce4d21},
        {0, dkStucki, 0xc3482b407689bf42, 0x9ed3103d428605d2},
        {0, dkSierra, 0xa7f308215cf2fcfd, 0x5e9cff2a0bc694bb},
        {0, dkJarvisJudiceNinke, 0xa233c654b903d3a8, 0x2e82cabc85a25c28},
        {0, dkStevensonArce, 0xe960a821cc28fccb, 0xd396968302683b5d},
        {0, dkBurkes, 0xd21d6504e8c47a5d, 0x82869963c5c0aaef},
        {1, dkNone, 0x4909052d5664fcbc, 0x3ebf6a24b55e95d8},
        {2, dkFloydSteinberg, 0x0e32e7348306f44f, 0x48bec3634e5caf91},
    };
    for (const auto& c : cases) {
        const Bitmap& image = images[c.image];
        const SeeThroughMask allShown(image.width(), image.height());
        const auto digest = [&](const SeeThroughMask& mask) {
            return bitmapDigest(*reduceBestQuality(image, c.kind, mask));
        };
        EXPECT_EQ(digest({}), c.unmasked) << "image " << c.image << ", dither kind " << int(c.kind);
        EXPECT_EQ(digest(allShown), c.masked)
            << "image " << c.image << ", dither kind " << int(c.kind);
    }
}
