/*
 * Pins which image types a size may be and which one is chosen from several. The first test takes
 * each size through GetImgTypes and feeds the resulting set to GetImportantImgType; the second
 * feeds sets to GetOtherImgType, which prefers differently. The last fixes the masks, folder names
 * and captions.
 */
#include "catalogue/ImgTypes.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

struct SizeCase {
    int width;
    int height;
    TImgTypes types;
    TImgType important;
};

constexpr TImgType U = itUncategorized, P = itPicture, Pa = itPanorama, M = itMonster;

// Several rows sit on either side of a limit: 640 x 640 has types but 641 x 1 has none, itMonster
// goes between 240 and 241 wide, and itPanorama is offered at 80 x 80 but not at 79 x 200.
const SizeCase kCases[] = {
    {641, 1, {}, itNone},
    {1, 641, {}, itNone},
    {640, 640, {U, P, Pa, itBattle2}, itBattle2},
    {320, 240, {U, itBackdrop, itGameOver, Pa, P, itTitle, itFrame}, U},
    {480, 96, {U, P, Pa, itBattle}, itBattle},
    {480, 192, {U, P, Pa, itBattle}, itBattle},
    {480, 288, {U, P, Pa, itBattle}, itBattle},
    {480, 384, {U, P, Pa, itBattle}, itBattle},
    {480, 480, {U, P, Pa, itBattle}, itBattle},
    {480, 256, {U, P, Pa, itChipSet}, itChipSet},
    {480, 500, {U, P, Pa}, U},
    {480, 576, {U, P, Pa}, U}, // a multiple of 96, but above 480
    {240, 240, {U, P, Pa, M}, U},
    {241, 240, {U, P, Pa}, U},
    {15, 100, {U, P}, U},
    {16, 16, {U, P, M}, U},
    {79, 200, {U, P, M}, U},
    {80, 80, {U, P, Pa, M}, U},
    {80, 96, {U, P, Pa, M, itSystem2}, itSystem2},
    {160, 80, {U, P, Pa, M, itSystem}, itSystem},
    {144, 384, {U, P, Pa, itBattleCharSet}, itBattleCharSet},
    {192, 512, {U, P, Pa, itBattleWeapon}, itBattleWeapon},
    {288, 256, {U, P, Pa, itCharSet}, itCharSet},
    {192, 192, {U, P, Pa, M, itFaceSet}, itFaceSet},
    {640, 480, {U, P, Pa}, U},
    {1921, 1081, {}, itNone},
};

} // namespace

TEST(ImgTypes, SizeRulesAndAutomaticChoice) {
    for (const SizeCase& c : kCases) {
        const TImgTypes types = GetImgTypes(c.width, c.height);
        // Comparing the bits of the whole set makes a surplus type fail as well as a missing one.
        EXPECT_EQ(types.bits(), c.types.bits()) << c.width << " x " << c.height;
        EXPECT_EQ(GetImportantImgType(types), c.important) << c.width << " x " << c.height;
    }
}

TEST(ImgTypes, OtherChoiceFollowsItsOrder) {
    // GetImportantImgType gives itUncategorized for this same set in the table above, so the two
    // choices cannot share one order.
    EXPECT_EQ(GetOtherImgType(GetImgTypes(320, 240)), itBackdrop);
    EXPECT_EQ(GetOtherImgType(TImgTypes{itMonster, itPanorama}), itMonster);
    EXPECT_EQ(GetOtherImgType(TImgTypes{itFrame, itTitle}), itTitle);
    // A lone CharSet and an empty set both fall back to itUncategorized here, whereas
    // GetImportantImgType answers itNone for an empty set.
    EXPECT_EQ(GetOtherImgType(TImgTypes{itCharSet}), itUncategorized);
    EXPECT_EQ(GetOtherImgType(TImgTypes{}), itUncategorized);
    EXPECT_EQ(GetImportantImgType(TImgTypes{itCharSet, itBattle}), itBattle);
    EXPECT_EQ(GetImportantImgType(TImgTypes{itSystem2, itSystem}), itSystem);
}

TEST(ImgTypes, MasksAndNames) {
    // 0x3FFFE has bits 1 to 17 set and bit 0 clear.
    EXPECT_EQ(kAllImgTypes.bits(), 0x3FFFEu);
    EXPECT_EQ((TImgTypes{itBattle2, itBattleCharSet, itBattleWeapon, itSystem2}), kMaker2003Resort);
    EXPECT_EQ((TImgTypes{U, itBattle2, itBattleCharSet, itBattleWeapon, itFrame, itSystem2}),
              kMaker2003Frozen);
    EXPECT_FALSE(kAllImgTypes.contains(itNone));
    EXPECT_EQ(imgTypeFolder(itBackdrop), "BackDrop");
    EXPECT_EQ(imgTypeCaption(itBackdrop), "Backdrop");
    EXPECT_EQ(imgTypeMenuCaption(itBattleCharSet), "BattleCharset");
    EXPECT_EQ(imgTypeFolder(itBattleCharSet), "BattleCharSet");
    EXPECT_EQ(imgTypeFolder(itUncategorized), "");
    EXPECT_EQ(imgTypeMenuCaption(itUncategorized), "");
    EXPECT_EQ(imgTypeCaption(itSystem2), "System2");
}
