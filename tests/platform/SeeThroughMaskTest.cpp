/*
 * Checks the mask that marks single pixels as see-through: setting and counting, the flat list of
 * flags, the mask without a size, and the sizes its constructor refuses. A new mask has nothing
 * set.
 */
#include "platform/SeeThroughMask.h"
#include "platform/Bitmap.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(SeeThroughMask, StartsShownAndCountsWhatIsSet) {
    SeeThroughMask mask(3, 2);
    EXPECT_FALSE(mask.empty());
    EXPECT_FALSE(mask.any());
    mask.set(2, 0, true);
    mask.set(0, 1, true);
    // Setting a pixel twice must not count it twice.
    mask.set(0, 1, true);
    EXPECT_TRUE(mask.any());
    EXPECT_EQ(mask.count(), 2u);
    EXPECT_TRUE(mask.at(2, 0));
    EXPECT_FALSE(mask.at(1, 0));
    EXPECT_EQ(mask.row(1)[0], 1);
    // The flags run row by row, so a pixel is at y * width + x: (2, 0) is flag 2 and (0, 1) is
    // flag 3.
    EXPECT_EQ(mask.toFlags(), (std::vector<bool>{false, false, true, true, false, false}));
    mask.set(2, 0, false);
    EXPECT_EQ(mask.count(), 1u);
}

TEST(SeeThroughMask, EmptyMaskHidesNothing) {
    const SeeThroughMask none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.any());
    EXPECT_EQ(none.count(), 0u);
    EXPECT_TRUE(none.toFlags().empty());
}

TEST(SeeThroughMask, SizesBeyondTheBitmapLimitsAreRefused) {
    // In the last pair neither side is over the limit; it is refused for its area.
    const struct {
        int width, height;
    } cases[] = {{-1, 4},
                 {4, -1},
                 {Bitmap::kMaxDimension + 1, 1},
                 {Bitmap::kMaxDimension, Bitmap::kMaxDimension}};
    for (const auto& c : cases) {
        EXPECT_THROW(SeeThroughMask(c.width, c.height), EInvalidGraphicOperation)
            << c.width << " x " << c.height;
    }
}
