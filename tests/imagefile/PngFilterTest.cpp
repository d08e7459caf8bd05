/*
 * Checks the row filters and the score that picks between them, on rows short enough to work out
 * by hand. Each case feeds its rows in order to one ScanlineFilter and compares the chosen types,
 * then the bytes of the last row. repeatScore is tested on its own, since the choices in the first
 * test rest on it.
 */
#include "imagefile/PngFilter.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(PngFilter, ChoosesTheTypeWhoseOutputRepeatsMost) {
    using Row = std::vector<std::uint8_t>;
    const Row steps = {0, 1, 3, 6, 10, 15}; // repeats in no filtered form on the top row
    struct Case {
        const char* name;
        std::vector<Row> rows;
        PngFilterSet filters;
        std::vector<PngFilterType> types;
        Row lastOutput; // checked when not empty
    };
    // The tie traced: {5, 5, 5, 5} becomes 5 0 0 0 under Sub and Paeth, 5 5 5 5 under Up and 5 3 3
    // 3 under Average. All score 2, so the lowest type offered wins. In the Paeth case the third
    // byte of row two is predicted from the left, and 10 - 60 = -50 wraps to 206.
    const Case cases[] = {
        {"nothing scores: type 0 although not offered", {steps}, kAllPredictors, {ftNone}, steps},
        {"all four tie: Sub", {{5, 5, 5, 5}}, kAllPredictors, {ftSub}, {5, 0, 0, 0}},
        {"repeated row: Up ties with Paeth and wins",
         {steps, steps},
         kAllPredictors,
         {ftNone, ftUp},
         {0, 0, 0, 0, 0, 0}},
        {"rows of two bytes are never scored",
         {{7, 7}, {7, 7}},
         kAllPredictors,
         {ftNone, ftNone},
         {7, 7}},
        {"type 0 offered: it wins ties as the lowest",
         {{5, 5, 5, 5}},
         PngFilterSet{0b11111},
         {ftNone},
         {5, 5, 5, 5}},
        {"empty set", {{5, 5, 5, 5}}, PngFilterSet{}, {ftNone}, {}},
        {"a single type is taken without scoring; the top row sees zeros above",
         {steps},
         PngFilterSet{1 << ftUp},
         {ftUp},
         steps},
        {"Average uses the floor of left plus up",
         {steps, steps},
         PngFilterSet{1 << ftAverage},
         {ftAverage, ftAverage},
         {0, 1, 1, 2, 2, 3}},
        {"Paeth predicts from up, left, then upper-left",
         {{10, 50, 50, 100}, {20, 60, 10, 10}},
         PngFilterSet{1 << ftPaeth},
         {ftPaeth, ftPaeth},
         {10, 10, 206, 216}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One filter serves all rows of a case, because Up, Average and Paeth predict from the row
        // passed before.
        ScanlineFilter filter(c.rows[0].size(), c.filters);
        std::vector<PngFilterType> types;
        Row output;
        for (const Row& row : c.rows) {
            const FilteredRow filtered = filter.next(row);
            types.push_back(filtered.type);
            output.assign(filtered.bytes.begin(), filtered.bytes.end());
        }
        EXPECT_EQ(types, c.types);
        if (!c.lastOutput.empty()) {
            EXPECT_EQ(output, c.lastOutput);
        }
    }
}

TEST(PngFilter, RepeatScoreCountsBytesEqualToOneOfTheTwoBefore) {
    EXPECT_EQ(repeatScore(std::vector<std::uint8_t>{}), 0u);
    EXPECT_EQ(repeatScore(std::vector<std::uint8_t>{4, 4}), 0u);
    // The third, fourth and last bytes count. The first 3 does not, as 1 and 2 precede it, and the
    // first two bytes lack two predecessors.
    EXPECT_EQ(repeatScore(std::vector<std::uint8_t>{1, 2, 1, 2, 3, 3}), 3u);
}
