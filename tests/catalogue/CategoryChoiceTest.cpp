#include "catalogue/CategoryChoice.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(CategoryChoice, AllowedCategoriesAndThe2003Switch) {
    using O = CategoryChoice::Outcome;
    const struct {
        int width, height;
        TImgTypes allowed;
        bool maker2003;
        O outcome;
        TImgType type;
    } cases[] = {
        {1000, 10, kAllImgTypes, true, O::TooLarge, itNone},
        {1000, 10, TImgTypes{itPicture}, true, O::TooLarge, itNone},
        {288, 256, kAllImgTypes, false, O::Accepted, itCharSet},
        {100, 100, kAllImgTypes, false, O::Accepted, itUncategorized},
        {100, 100, TImgTypes{itCharSet}, false, O::InvalidSize, itNone},
        {100, 100, TImgTypes{itMonster}, false, O::Accepted, itMonster},
        {100, 100, kUncategorizedOnly, false, O::Accepted, itUncategorized},
        {640, 640, kAllImgTypes, false, O::Accepted, itUncategorized},
        {640, 640, kAllImgTypes, true, O::Accepted, itBattle2},
        {80, 96, kAllImgTypes, false, O::Accepted, itUncategorized},
        {80, 96, TImgTypes{itSystem2}, false, O::Accepted, itUncategorized},
        {320, 240, TImgTypes{itFrame}, false, O::Accepted, itFrame},
        {320, 240, kAllImgTypes, true, O::Accepted, itUncategorized},
        {288, 256, kUncategorizedOnly, true, O::Accepted, itUncategorized},
        {480, 192, TImgTypes{itBattle}, false, O::Accepted, itBattle},
        {100, 100, TImgTypes{itBattle}, false, O::InvalidSize, itNone},
        {639, 1, TImgTypes{itPicture}, false, O::Accepted, itPicture},
    };
    for (const auto& c : cases) {
        const CategoryChoice choice = chooseCategory(c.width, c.height, c.allowed, c.maker2003);
        EXPECT_EQ(choice.outcome, c.outcome) << c.width << " x " << c.height;
        EXPECT_EQ(choice.type, c.type) << c.width << " x " << c.height;
    }
}
