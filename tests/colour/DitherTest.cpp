/*
 * Checks the dither engines by doing their work a second time in plain code and comparing palette
 * indices pixel by pixel. The reduce helper runs a whole image through ReduceToPalette,
 * ditherPixelByPixel drives an engine by hand, and the two reference functions compute what both
 * should give, with or without a see-through mask. The random samples are seeded, so runs repeat.
 * Other tests need no reference: they check the scan order with a recording lookup, exact palette
 * colours, the mean colour and one traced 2 x 2 image.
 */
#include "colour/Ditherers.h"
#include "colour/Octree.h"
#include "colour/Reduce.h"

#include "ColorTestSupport.h"
#include "PngPhoto.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Indices = std::vector<std::vector<int>>;
using Channels = std::array<int, 3>;

Channels channelsAt(const Bitmap& image, int x, int y) {
    const Color c = image.pixel(x, y);
    return {redOf(c), greenOf(c), blueOf(c)};
}

// The value must already lie in 0..255, since the casts would wrap anything else, 300 becoming 44.
// The matched colour comes back in chosen, and value minus chosen is the error that the callers
// spread.
int matchClamped(TFastColorLookup& lookup, Channels& value, Channels& chosen) {
    std::uint8_t r, g, b;
    const int index = lookup.MatchColor(std::uint8_t(value[0]), std::uint8_t(value[1]),
                                        std::uint8_t(value[2]), r, g, b);
    chosen = {r, g, b};
    return index;
}

// A kernel as the usual picture of it: weights[dy][dx + reach], the pixel at weights[0][reach].
struct ReferenceKernel {
    const char* name;
    TDitherKind kind;
    // Equals the sum of the weights, so error is lost only to rounding, clamping and the image
    // edges; Burkes has 8 + 4 + 2 + 4 + 8 + 4 + 2 = 32.
    int divisor;
    // All rows of one kernel must have the same odd length, because the reach is taken from row 0
    // alone. In that row the entries up to and including the centre are 0, as those pixels are
    // already settled.
    std::vector<std::vector<int>> weights;
};

const std::vector<ReferenceKernel> kKernels = {
    {"Stucki", dkStucki, 42, {{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}}},
    {"Sierra", dkSierra, 32, {{0, 0, 0, 5, 3}, {2, 4, 5, 4, 2}, {0, 2, 3, 2, 0}}},
    {"Jarvis", dkJarvisJudiceNinke, 48, {{0, 0, 0, 7, 5}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}}},
    {"Stevenson-Arce",
     dkStevensonArce,
     200,
     {{0, 0, 0, 0, 0, 32, 0},
      {12, 0, 26, 0, 30, 0, 16},
      {0, 12, 0, 26, 0, 12, 0},
      {5, 0, 12, 0, 12, 0, 5}}},
    {"Burkes", dkBurkes, 32, {{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}}},
};

// Whether a pixel is see-through under an optional mask.
bool hidden(const SeeThroughMask* mask, int x, int y) {
    return mask != nullptr && mask->at(x, y);
}

// Serpentine error diffusion over a full-size error image; odd rows run right to left
// with the kernel mirrored, and weights falling outside the image are dropped. Pixels the
// mask hides take `hiddenIndex`, read no error and spread none.
Indices referenceKernelDither(const Bitmap& image, const Palette& palette, const ReferenceKernel& k,
                              const SeeThroughMask* mask = nullptr, int hiddenIndex = 0) {
    const int width = image.width(), height = image.height();
    const int reach = int(k.weights[0].size() / 2);
    // The extra rows below the image catch what the last rows push down, so the spreading loop
    // needs no check on y.
    std::vector<std::vector<Channels>> error(std::size_t(height) + k.weights.size(),
                                             std::vector<Channels>(std::size_t(width)));
    TFastColorLookup lookup(palette);
    Indices result(std::size_t(height), std::vector<int>(std::size_t(width), 0));
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = y % 2 == 0;
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            if (hidden(mask, x, y)) {
                result[std::size_t(y)][std::size_t(x)] = hiddenIndex;
                continue;
            }
            Channels value = channelsAt(image, x, y), chosen;
            for (std::size_t c = 0; c < 3; ++c) {
                // The cell holds weighted errors not yet divided. Half the divisor is added for
                // rounding, but the division truncates toward zero, so the signs differ: with
                // divisor 32 a sum of 16 gives 1 and -16 gives 0.
                const int correction =
                    (error[std::size_t(y)][std::size_t(x)][c] + k.divisor / 2) / k.divisor;
                // The error below is measured from this clamped value, so whatever the clamp cuts
                // off is not spread.
                value[c] = std::clamp(value[c] + correction, 0, 255);
            }
            result[std::size_t(y)][std::size_t(x)] = matchClamped(lookup, value, chosen);
            for (std::size_t dy = 0; dy < k.weights.size(); ++dy) {
                for (std::size_t column = 0; column < k.weights[dy].size(); ++column) {
                    const int dx = int(column) - reach;
                    // On a right-to-left row the offset is negated, so that weights ahead of the
                    // pixel stay ahead in scan direction.
                    const int target = leftToRight ? x + dx : x - dx;
                    if (target < 0 || target >= width) {
                        continue;
                    }
                    for (std::size_t c = 0; c < 3; ++c) {
                        error[std::size_t(y) + dy][std::size_t(target)][c] +=
                            (value[c] - chosen[c]) * k.weights[dy][column];
                    }
                }
            }
        }
    }
    return result;
}

// Floyd-Steinberg with one row of cells and running carries: column x reads cell x going
// right and cell x + 2 going left; a row's end leaves its last pending sum one cell on.
// A pixel the mask hides takes `hiddenIndex`, reads nothing and has no error: its cell
// gets what the two pixels before it left pending, and the carries move on.
Indices referenceFloydSteinberg(const Bitmap& image, const Palette& palette,
                                const SeeThroughMask* mask = nullptr, int hiddenIndex = 0) {
    const int width = image.width(), height = image.height();
    std::array<std::vector<int>, 3> cells;
    // Two cells more than columns, because a right-to-left row uses cell x + 2, up to width + 1 at
    // the last column.
    cells.fill(std::vector<int>(std::size_t(width) + 2));
    TFastColorLookup lookup(palette);
    Indices result(std::size_t(height), std::vector<int>(std::size_t(width), 0));
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = y % 2 == 0;
        // All three start at zero on each row: carry goes to the next pixel in the row, while
        // below and belowBack are sums waiting to be written for the next row.
        Channels carry{}, below{}, belowBack{};
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            // The same cell is read for the error from above and may then be overwritten with a
            // sum for the next row, so one row of cells is enough.
            const std::size_t cell = std::size_t(leftToRight ? x : x + 2);
            if (hidden(mask, x, y)) {
                result[std::size_t(y)][std::size_t(x)] = hiddenIndex;
                for (std::size_t c = 0; c < 3; ++c) {
                    carry[c] = 0;
                    cells[c][cell] = belowBack[c];
                    belowBack[c] = below[c];
                    below[c] = 0;
                }
                continue;
            }
            Channels value = channelsAt(image, x, y), chosen;
            for (std::size_t c = 0; c < 3; ++c) {
                value[c] = std::clamp(value[c] + (cells[c][cell] + carry[c] + 8) / 16, 0, 255);
            }
            result[std::size_t(y)][std::size_t(x)] = matchClamped(lookup, value, chosen);
            for (std::size_t c = 0; c < 3; ++c) {
                const int e = value[c] - chosen[c];
                carry[c] = 7 * e;
                // An exact match clears only the carry: the cell and both pending sums keep their
                // values, whereas a hidden pixel moves them along.
                if (e == 0) {
                    continue;
                }
                // Each line uses a sum before the following line replaces it. With errors 100 then
                // -111 from empty sums, the cells get 300 and 500 - 333 = 167, leaving belowBack
                // at 100 - 555 = -455.
                cells[c][cell] = belowBack[c] + 3 * e;
                belowBack[c] = below[c] + 5 * e;
                below[c] = e;
            }
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // The last pixel's cell was width - 1 going right or 2 going left, so the pending sum
            // goes to the next cell in scan direction.
            cells[c][std::size_t(leftToRight ? width : 1)] = belowBack[c];
        }
    }
    return result;
}

Indices reduce(const Bitmap& image, TDitherKind kind, const Palette& palette) {
    Bitmap source = image;
    return indicesOf(*ReduceToPalette(source, rkGivenPalette, kind, 0, &palette));
}

// The engines' per-pixel road, as the driver's loop is described: DitherPixel at the
// column the engine points to, NextRow after each row.
Indices ditherPixelByPixel(const Bitmap& image, TDitherKind kind, const Palette& palette) {
    TFastColorLookup lookup(palette);
    const auto engine = makeDitherEngine(kind, image.width(), lookup);
    // Starts at -1, which is no palette index, so a column the engine never visits cannot pass the
    // comparison.
    Indices result(std::size_t(image.height()), std::vector<int>(std::size_t(image.width()), -1));
    for (int y = 0; y < image.height(); ++y) {
        for (int i = 0; i < image.width(); ++i) {
            const int x = engine->ScanColumn();
            if (x < 0 || x >= image.width()) {
                ADD_FAILURE() << "column " << x << " in row " << y;
                return result;
            }
            const Channels in = channelsAt(image, x, y);
            std::uint8_t r, g, b;
            const int index = engine->DitherPixel(std::uint8_t(in[0]), std::uint8_t(in[1]),
                                                  std::uint8_t(in[2]), r, g, b);
            // The engine answers twice, by colour and by index, and both must mean the same
            // colour.
            EXPECT_EQ(makeColor(r, g, b), palette[std::size_t(index)].color());
            result[std::size_t(y)][std::size_t(x)] = index;
        }
        engine->NextRow();
    }
    return result;
}

struct Sample {
    Bitmap image;
    Palette palette;
    std::string name;
};

// Sizes with widths 1 and 2, each under a few palettes: far-apart colours give large
// errors and clamping, the octree palette of the image small ones.
std::vector<Sample> samples() {
    const Palette few({{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 30, 30, 0}, {20, 90, 220, 0}});
    std::vector<Sample> result;
    unsigned seed = 1;
    for (auto [w, h] : {std::pair{1, 7}, {2, 6}, {3, 5}, {7, 4}, {16, 9}, {41, 13}}) {
        const Bitmap image = randomImage(w, h, seed++);
        Bitmap copy = image;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        result.push_back({image, few, size + " four colours"});
        result.push_back({image, Palette::systemPalette(), size + " system colours"});
        result.push_back({image, OctreePaletteForBitmap(copy, 256, 8, true), size + " octree"});
    }
    return result;
}

} // namespace

TEST(KernelDitherers, AgreeWithAFullErrorImage) {
    for (const Sample& s : samples()) {
        for (const ReferenceKernel& k : kKernels) {
            SCOPED_TRACE(std::string(k.name) + " on " + s.name);
            EXPECT_EQ(reduce(s.image, k.kind, s.palette),
                      referenceKernelDither(s.image, s.palette, k));
        }
    }
}

TEST(FloydSteinbergDitherer, AgreesWithTheCarryBookkeeping) {
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(reduce(s.image, dkFloydSteinberg, s.palette),
                  referenceFloydSteinberg(s.image, s.palette));
    }
}

TEST(Ditherers, PixelByPixelAgreesWithWholeRows) {
    for (const Sample& s : samples()) {
        // Counting from dkNone to dkBurkes takes in the undithered engine as well, and relies on
        // the enumerators being consecutive.
        for (int kind = dkNone; kind <= dkBurkes; ++kind) {
            SCOPED_TRACE(s.name + " kind " + std::to_string(kind));
            EXPECT_EQ(ditherPixelByPixel(s.image, TDitherKind(kind), s.palette),
                      reduce(s.image, TDitherKind(kind), s.palette));
        }
    }
}

TEST(Ditherers, AgreeWithTheReferencesOnAPhotograph) {
    // The whole import road: octree palette framed by the system colours, fast matcher,
    // every engine, on a real 640 x 480 picture.
    const auto photo = readPng24(sampleFile("photos/png/kodim23.png"));
    ASSERT_TRUE(photo);
    Bitmap copy = *photo;
    const Palette palette = OctreePaletteForBitmap(copy, 256, 8, true);
    // Each run reduces a fresh copy and builds its own palette, hence the null pointer. That
    // palette must equal the one computed above, otherwise the references would be compared under
    // different colours.
    auto reduced = [&](TDitherKind kind) {
        Bitmap source = *photo;
        const auto result = ReduceToPalette(source, rkOctreeSystem, kind, 0, nullptr);
        EXPECT_EQ(result->palette(), palette);
        return indicesOf(*result);
    };
    EXPECT_EQ(reduced(dkFloydSteinberg), referenceFloydSteinberg(*photo, palette));
    for (const ReferenceKernel& k : kKernels) {
        EXPECT_EQ(reduced(k.kind), referenceKernelDither(*photo, palette, k)) << k.name;
    }
}

TEST(FloydSteinbergDitherer, RightToLeftRowReadsTheCellTwoOn) {
    // Row 0 leaves -455 (1 x 100 + 5 x -111) in cell 2, which column 0 of row 1 reads:
    // 100 + (-455 + 700 + 8) / 16 = 115, black. The cell of its own column (167) or none
    // at all would make it white.
    const Bitmap image =
        imageOf({{{100, 100, 100}, {100, 100, 100}}, {{100, 100, 100}, {100, 100, 100}}});
    for (TReductionKind kind : {rkBlackWhite, rkGivenPalette}) {
        Bitmap source = image;
        const Palette blackWhite({{0, 0, 0, 0}, {255, 255, 255, 0}});
        const auto result = ReduceToPalette(source, kind, dkFloydSteinberg, 0, &blackWhite);
        // Row 0 starts at 100, black, and its carry of 700 lifts the next pixel to 100 + 708 / 16
        // = 144, white. Row 1 begins at column 1 with an empty cell, stays at 100 and is black.
        EXPECT_EQ(indicesOf(*result), (Indices{{0, 1}, {0, 0}}));
    }
}

TEST(Ditherers, PaletteColorsOwningTheirCellsSpreadNothing) {
    const Palette palette = Palette::systemPalette();
    Bitmap image(9, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            // The stride of 7 through the 20 colours puts different entries side by side: row 0
            // uses 0, 7, 14, 1, 8 and so on.
            image.setPixel(x, y, palette[std::size_t((x * 7 + y * 3) % 20)].color());
        }
    }
    const Indices undithered = reduce(image, dkNone, palette);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Proves the premise first: every pixel is matched by its own colour, so the error is
            // zero and no engine has anything to spread. Colours are compared, not indices, so
            // another entry of equal colour would do.
            ASSERT_EQ(palette[std::size_t(undithered[std::size_t(y)][std::size_t(x)])].color(),
                      image.pixel(x, y));
        }
    }
    for (TDitherKind kind :
         {dkFloydSteinberg, dkStucki, dkSierra, dkJarvisJudiceNinke, dkStevensonArce, dkBurkes}) {
        EXPECT_EQ(reduce(image, kind, palette), undithered) << int(kind);
    }
}

TEST(Ditherers, KeepTheAverageColorOfASmoothImage) {
    // A sign or weight error shows as drift of the mean; the 20 system colours are far
    // apart, so without diffusion the mean is well off.
    Bitmap image(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            image.setPixel(x, y,
                           makeColor(std::uint8_t(40 + 2 * x), std::uint8_t(60 + y),
                                     std::uint8_t(200 - x - y)));
        }
    }
    const Palette palette = Palette::systemPalette();
    auto meanOf = [&](const Indices& indices) {
        Channels sum{};
        for (const auto& row : indices) {
            for (int i : row) {
                const PaletteEntry& e = palette[std::size_t(i)];
                sum[0] += e.peRed, sum[1] += e.peGreen, sum[2] += e.peBlue;
            }
        }
        return Channels{sum[0] / (64 * 48), sum[1] / (64 * 48), sum[2] / (64 * 48)};
    };
    // The means of the gradient, rounded down: 40 + 2 x 31.5 = 103, 60 + 23.5 = 83.5 and 200 -
    // 31.5 - 23.5 = 145.
    const Channels source{103, 83, 145};
    const Channels undithered = meanOf(reduce(image, dkNone, palette));
    int drift = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        drift += std::abs(undithered[c] - source[c]);
    }
    // Guards the test's own sense: if plain matching already came close to the mean, the check on
    // the ditherers would show nothing.
    EXPECT_GT(drift, 30);
    for (TDitherKind kind :
         {dkFloydSteinberg, dkStucki, dkSierra, dkJarvisJudiceNinke, dkStevensonArce, dkBurkes}) {
        const Channels mean = meanOf(reduce(image, kind, palette));
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(mean[c], source[c], 2) << int(kind) << " channel " << c << ": " << mean[c];
        }
    }
}

namespace {

// Answers every colour with index 0 and the colour itself, so nothing is diffused, and
// remembers the order of the questions.
class RecordingLookup final : public TColorLookup {
public:
    RecordingLookup() : TColorLookup(1) {}
    std::uint8_t MatchColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t& outR,
                            std::uint8_t& outG, std::uint8_t& outB) override {
        seen.push_back({r, g});
        outR = r, outG = g, outB = b;
        return 0;
    }
    std::vector<std::pair<int, int>> seen; // (row, column) as coded in red and green
};

} // namespace

TEST(Ditherers, ScanRowsInSerpentineOrder) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> order;
    };
    for (const Case& c :
         {Case{2, 2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, Case{1, 3, {{0, 0}, {1, 0}, {2, 0}}},
          Case{3, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}}}}) {
        for (int kind = dkNone; kind <= dkBurkes; ++kind) {
            Bitmap image(c.width, c.height);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    image.setPixel(x, y, makeColor(std::uint8_t(y), std::uint8_t(x), 0));
                }
            }
            RecordingLookup recorder;
            const auto engine = makeDitherEngine(TDitherKind(kind), c.width, recorder);
            // Filled with 0xFF, unlike the lookup's answer 0, so an entry left out in the first
            // row shows.
            std::vector<std::uint8_t> row(std::size_t(c.width), 0xFF);
            for (int y = 0; y < c.height; ++y) {
                engine->ditherRow(image.scanLine(y), row.data());
                EXPECT_EQ(row, std::vector<std::uint8_t>(std::size_t(c.width), 0));
                engine->NextRow();
            }
            EXPECT_EQ(recorder.seen, c.order) << c.width << "x" << c.height << " kind " << kind;
        }
    }
}

TEST(Ditherers, UnknownKindHasNoEngine) {
    RecordingLookup recorder;
    // A kind outside the enumeration must yield null, not a default engine. A kind added with
    // value 7 would need another number here.
    EXPECT_EQ(makeDitherEngine(TDitherKind(7), 4, recorder), nullptr);
}

namespace {

// About a third of the pixels see-through, with a row wholly so and one wholly shown.
SeeThroughMask randomMask(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    SeeThroughMask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 1 is hidden whole and row 2 shown whole; the tests of y come first, so the
            // generator is drawn from only in the other rows. Changing that order would change the
            // mask for the same seed.
            mask.set(x, y, y == 1 || (y != 2 && random() % 3 == 0));
        }
    }
    return mask;
}

Indices reduceMasked(const Bitmap& image, const SeeThroughMask& mask, TDitherKind kind,
                     const Palette& palette) {
    Bitmap source = image;
    const TMaskedReduction result =
        ReduceToPalette(source, mask, rkGivenPalette, kind, 0, &palette);
    // The see-through index is the first one after the palette, so the palette needs fewer than
    // 256 entries: with 256 the cast would give 0.
    EXPECT_EQ(result.seeThroughIndex, std::optional<std::uint8_t>(std::uint8_t(palette.size())));
    std::vector<PaletteEntry> expected = palette.entries();
    // With 4 colours the expected table holds them at 0 to 3, a copy of colour 0 at the
    // see-through index 4 and default entries from 5 to 255.
    expected.push_back(palette[0]);
    expected.resize(256);
    EXPECT_EQ(result.image->palette().entries(), expected);
    return indicesOf(*result.image);
}

} // namespace

TEST(Ditherers, SeeThroughPixelsNeitherTakeNorGiveError) {
    unsigned seed = 7;
    for (const Sample& s : samples()) {
        if (s.palette.size() == 256) {
            continue;
        }
        const SeeThroughMask mask = randomMask(s.image.width(), s.image.height(), seed++);
        const int index = int(s.palette.size());
        SCOPED_TRACE(s.name);
        EXPECT_EQ(reduceMasked(s.image, mask, dkFloydSteinberg, s.palette),
                  referenceFloydSteinberg(s.image, s.palette, &mask, index));
        for (const ReferenceKernel& k : kKernels) {
            EXPECT_EQ(reduceMasked(s.image, mask, k.kind, s.palette),
                      referenceKernelDither(s.image, s.palette, k, &mask, index))
                << k.name;
        }
        // Without diffusion the pixels are independent, so the plain reduction with the hidden
        // pixels overwritten is the full expected result.
        Indices plain = reduce(s.image, dkNone, s.palette);
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                if (mask.at(x, y)) {
                    plain[std::size_t(y)][std::size_t(x)] = index;
                }
            }
        }
        EXPECT_EQ(reduceMasked(s.image, mask, dkNone, s.palette), plain);
    }
}

TEST(Ditherers, ShownPixelsOfPaletteColorsStayExactBesideSeeThroughOnes) {
    // Shown pixels hold palette colours exactly; the see-through ones are mid-grey, far
    // from every entry, so any error they spread would move their neighbours.
    const Palette palette({{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 30, 30, 0}});
    Bitmap image(12, 6);
    SeeThroughMask mask(12, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Hides every third diagonal, so away from the edges each shown pixel has a hidden one
            // directly beside it in its row.
            const bool seeThrough = (x + y) % 3 == 0;
            mask.set(x, y, seeThrough);
            image.setPixel(x, y,
                           seeThrough ? makeColor(128, 128, 128)
                                      : palette[std::size_t((x * 5 + y) % 3)].color());
        }
    }
    for (int kind = dkNone; kind <= dkBurkes; ++kind) {
        const Indices indices = reduceMasked(image, mask, TDitherKind(kind), palette);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 12; ++x) {
                // Index 3 is the see-through one after the three colours. At (1, 0) the pixel is
                // shown and must give 5 % 3 = 2; at (0, 0) it is hidden and must give 3.
                const int expected = mask.at(x, y) ? 3 : (x * 5 + y) % 3;
                ASSERT_EQ(indices[std::size_t(y)][std::size_t(x)], expected)
                    << "kind " << kind << " at " << x << "," << y;
            }
        }
    }
}
