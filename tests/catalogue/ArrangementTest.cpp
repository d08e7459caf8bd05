// What a category makes of a file whose size it does not take as it is: the sheets of the
// newer makers' layouts and pictures too large for it.
#include "catalogue/Arrangement.h"

#include <gtest/gtest.h>

using namespace pelmora;

// Exact categories take their one size; the others the largest size within their bounds
// that keeps the picture's aspect, on their least size and height step.
TEST(Arrangement, APictureFitsItsCategorysSize) {
    const struct {
        TImgType category;
        int width, height;
        PixelSize size;
        bool keepsAspect;
    } cases[] = {
        {itTitle, 1280, 960, {320, 240}, true},
        {itTitle, 1281, 960, {320, 240}, true}, // a hair off the aspect, in whole pixels
        {itTitle, 1280, 720, {320, 240}, false},
        {itCharSet, 1000, 1000, {288, 256}, false},
        {itPicture, 1280, 720, {640, 360}, true},
        {itPicture, 1000, 10, {640, 6}, true},
        {itPanorama, 2000, 100, {640, 80}, false}, // at least 80 high
        {itMonster, 480, 300, {240, 150}, true},
        {itBattle, 960, 200, {480, 96}, false}, // 100 high, on its step of 96
        {itBattle, 960, 700, {480, 384}, false},
    };
    for (const auto& c : cases) {
        const Arrangement plan = arrangementFor(c.category, c.width, c.height, "art.png");
        EXPECT_EQ(plan.kind, Arrangement::fitted) << c.width << " x " << c.height;
        EXPECT_EQ(plan.size, c.size) << c.width << " x " << c.height;
        EXPECT_EQ(plan.keepsAspect, c.keepsAspect) << c.width << " x " << c.height;
        EXPECT_TRUE(imgTypeRow(c.category).size.takes(plan.size.width, plan.size.height));
    }
}

// Everything a category takes stays as it is; so does what nothing makes fit: a smaller
// picture, one beyond the largest fitted, a sheet named for another category, Uncategorized.
TEST(Arrangement, WhatACategoryTakesStaysAsItIs) {
    const struct {
        TImgType category;
        int width, height;
        const char* name;
        Arrangement::Kind kind;
    } cases[] = {
        {itCharSet, 288, 256, "Actor1.png", Arrangement::asItIs},
        {itPicture, 384, 256, "Actor1.png", Arrangement::asItIs},
        {itCharSet, 384, 256, "Actor1.png", Arrangement::sheet},
        {itFaceSet, 384, 256, "Actor1.png", Arrangement::asItIs}, // another kind's sheet
        {itFaceSet, 288, 256, "Actor1.png", Arrangement::asItIs}, // another kind's resource
        {itFaceSet, 300, 256, "wide.png", Arrangement::fitted},
        {itTitle, 100, 100, "small.png", Arrangement::asItIs},
        {itTitle, 8193, 100, "wide.png", Arrangement::asItIs},
        {itTitle, 8192, 8192, "huge.png", Arrangement::fitted},
        {itUncategorized, 1280, 960, "photo.png", Arrangement::asItIs},
        {itCharSet, 96, 128, "$Hero.png", Arrangement::sheet},
        {itCharSet, 96, 128, "Hero.png", Arrangement::asItIs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arrangementFor(c.category, c.width, c.height, c.name).kind, c.kind)
            << c.width << " x " << c.height << " " << c.name << " " << int(c.category);
    }
}

// The layouts: what each becomes.
TEST(Arrangement, TheNewerLayoutsAndWhatTheyBecome) {
    const struct {
        int width, height;
        const char* name;
        std::string_view layout;
        TImgType category;
    } cases[] = {
        {384, 256, "a.png", "32x32 character sheet", itCharSet},
        {576, 384, "a.png", "48x48 character sheet", itCharSet},
        {96, 128, "$a.png", "32x32 single character", itCharSet},
        {144, 192, "$a.png", "48x48 single character", itCharSet},
        {384, 192, "a.png", "96x96 face sheet", itFaceSet},
        {576, 288, "a.png", "144x144 face sheet", itFaceSet},
    };
    for (const auto& c : cases) {
        const SheetLayout* layout = findSheetLayout(c.width, c.height, c.name);
        ASSERT_NE(layout, nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(layout->name, c.layout);
        EXPECT_EQ(layout->target, c.category);
        const Arrangement plan = arrangementFor(c.category, c.width, c.height, c.name);
        EXPECT_EQ(plan.layout, layout);
        EXPECT_TRUE(imgTypeRow(c.category).size.takes(plan.size.width, plan.size.height));
    }
    EXPECT_EQ(findSheetLayout(385, 256, "a.png"), nullptr);
}
