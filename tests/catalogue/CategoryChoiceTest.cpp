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
        {8193, 10, TImgTypes{itPicture}, true, O::TooLarge, itNone},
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
        const CategoryChoice choice =
            chooseCategory(c.width, c.height, "a.png", c.allowed, c.maker2003);
        EXPECT_EQ(choice.outcome, c.outcome) << c.width << " x " << c.height;
        EXPECT_EQ(choice.type, c.type) << c.width << " x " << c.height;
    }
}

// A file no category takes as it is goes where it can be arranged: a sheet of a newer
// maker's layout to the category it becomes, by itself; a picture too large for the one
// category named to that one. Anything a category takes as it is goes where it went.
TEST(CategoryChoice, SheetsAndPicturesTooLargeGoWhereTheyAreArranged) {
    using O = CategoryChoice::Outcome;
    const struct {
        int width, height;
        const char* name;
        TImgTypes allowed;
        O outcome;
        TImgType type;
    } cases[] = {
        {384, 256, "Actor1.png", kAllImgTypes, O::Accepted, itCharSet},
        {576, 384, "Actor1.png", kAllImgTypes, O::Accepted, itCharSet},
        {576, 288, "Actor1.png", kAllImgTypes, O::Accepted, itFaceSet},
        {384, 192, "Actor1.png", TImgTypes{itFaceSet}, O::Accepted, itFaceSet},
        {384, 256, "Actor1.png", TImgTypes{itPicture}, O::Accepted, itPicture}, // as it is
        {384, 256, "Actor1.png", kUncategorizedOnly, O::Accepted, itUncategorized},
        {384, 256, "Actor1.png", TImgTypes{itFaceSet}, O::InvalidSize, itNone},
        {96, 128, "$Hero.png", kAllImgTypes, O::Accepted, itCharSet},
        {144, 192, "$Hero.png", kAllImgTypes, O::Accepted, itCharSet},
        {96, 128, "Hero.png", kAllImgTypes, O::Accepted, itUncategorized}, // no mark: any art
        {1280, 960, "photo.jpg", TImgTypes{itTitle}, O::Accepted, itTitle},
        {1280, 960, "photo.jpg", kAllImgTypes, O::TooLarge, itNone},
        {8192, 8192, "photo.jpg", TImgTypes{itPicture}, O::Accepted, itPicture},
        {1000, 10, "strip.png", TImgTypes{itPicture}, O::Accepted, itPicture},
        {300, 100, "wide.png", TImgTypes{itCharSet}, O::Accepted, itCharSet},
        {100, 100, "small.png", TImgTypes{itTitle}, O::InvalidSize, itNone}, // never enlarged
        {700, 700, "arena.png", TImgTypes{itBattle2}, O::Accepted, itUncategorized},
    };
    for (const auto& c : cases) {
        const CategoryChoice choice = chooseCategory(c.width, c.height, c.name, c.allowed, false);
        EXPECT_EQ(choice.outcome, c.outcome) << c.width << " x " << c.height << " " << c.name;
        EXPECT_EQ(choice.type, c.type) << c.width << " x " << c.height << " " << c.name;
    }
}

// A file to be sorted loads only as large as a category takes; one named for a category as
// large as a picture fitted to it may be.
TEST(CategoryChoice, OnlyAFileNamedForACategoryLoadsLarger) {
    EXPECT_EQ(largestSideToSort(kAllImgTypes), kMaxImgTypeSide);
    EXPECT_EQ(largestSideToSort(kUncategorizedOnly), kMaxImgTypeSide);
    EXPECT_EQ(largestSideToSort(TImgTypes{itTitle, itPicture}), kMaxImgTypeSide);
    EXPECT_EQ(largestSideToSort(TImgTypes{itTitle}), kMaxFitSide);
}
