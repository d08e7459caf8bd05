/*
 * Holds two nearest-colour searches, TNearestColor and TCellNearest, to a plain scan of the whole
 * palette. All three must name the same index, not merely one at the same distance, so ties have
 * to go to the lowest index in each. The palettes vary how the entries lie, from widely spread to
 * crowded, doubled or a single one.
 */
#include "colour/NearestColor.h"
#include "colour/CellNearest.h"

#include <gtest/gtest.h>

#include <random>

using namespace pelmora;

namespace {

// The lowest index at the smallest squared distance, by looking at every entry.
int bruteNearest(const std::vector<ColorPoint>& palette, const ColorPoint& c) {
    int best = 0;
    for (std::size_t i = 1; i < palette.size(); ++i) {
        // Strictly less, so the earlier of two equally near entries stays.
        if (squaredDistance(c, palette[i]) < squaredDistance(c, palette[std::size_t(best)])) {
            best = int(i);
        }
    }
    return best;
}

struct PaletteCase {
    const char* name;
    std::vector<ColorPoint> palette;
};

std::vector<PaletteCase> palettes() {
    std::mt19937 random(23);
    // Channels of 100 to 110 pack 256 entries into 11 * 11 * 11 = 1331 places, where near misses
    // and ties are common.
    std::uniform_int_distribution<int> byte(0, 255), near(100, 110);
    std::vector<ColorPoint> spread, crowded, withTwins, greys;
    for (int i = 0; i < 256; ++i) {
        spread.push_back({float(byte(random)), float(byte(random)), float(byte(random))});
        crowded.push_back({float(near(random)), float(near(random)), float(near(random))});
        greys.push_back({float(i), float(i), float(i)});
    }
    for (int i = 0; i < 40; ++i) { // every colour twice: ties go to the lower index
        const ColorPoint c{float(byte(random)), float(byte(random)), float(byte(random))};
        withTwins.push_back(c);
        // Adding at both ends mirrors the list: the first colour ends up at 39 and 40, the last at
        // 0 and 79, so the right index is always below 40.
        withTwins.insert(withTwins.begin(), c);
    }
    return {{"spread", spread},
            {"crowded", crowded},
            {"twins", withTwins},
            {"greys", greys},
            {"one", {{7, 8, 9}}}};
}

} // namespace

TEST(NearestColor, BothSearchesAgreeWithLookingAtEveryEntry) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> channel(0, 255);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const PaletteCase& p : palettes()) {
        SCOPED_TRACE(p.name);
        const TNearestColor sorted(p.palette);
        TCellNearest cells(p.palette);
        int guess = 0;
        for (int i = 0; i < 20000; ++i) {
            // Whole levels as pixels have, fractions as diffused error gives.
            const ColorPoint c =
                i % 2 == 0
                    ? ColorPoint{float(byte(random)), float(byte(random)), float(byte(random))}
                    : ColorPoint{channel(random), channel(random), channel(random)};
            const int expected = bruteNearest(p.palette, c);
            ASSERT_EQ(sorted.nearest(c, guess), expected)
                << c.red << " " << c.green << " " << c.blue;
            ASSERT_EQ(cells.nearest(c), expected) << c.red << " " << c.green << " " << c.blue;
            // The last answer is the next guess. The next colour is drawn independently of it, so
            // the guess can be far off and must not change the result.
            guess = expected;
        }
    }
}
