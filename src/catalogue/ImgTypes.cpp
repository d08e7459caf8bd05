#include "catalogue/ImgTypes.h"

#include <array>

namespace pelmora {

namespace {

struct ImgTypeNames {
    std::string_view caption;
    std::string_view menuCaption;
    std::string_view folder;
};

constexpr std::array<ImgTypeNames, kImgTypeCount> kNames = {{
    {"", "", ""},
    {"Uncategorized", "", ""},
    {"Backdrop", "Backdrop", "BackDrop"},
    {"Battle", "Battle", "Battle"},
    {"CharSet", "CharSet", "CharSet"},
    {"ChipSet", "ChipSet", "ChipSet"},
    {"FaceSet", "FaceSet", "FaceSet"},
    {"GameOver", "GameOver", "GameOver"},
    {"Monster", "Monster", "Monster"},
    {"Panorama", "Panorama", "Panorama"},
    {"Picture", "Picture", "Picture"},
    {"System", "System", "System"},
    {"Title", "Title", "Title"},
    {"Battle2", "Battle2", "Battle2"},
    {"BattleCharSet", "BattleCharset", "BattleCharSet"},
    {"BattleWeapon", "BattleWeapon", "BattleWeapon"},
    {"Frame", "Frame", "Frame"},
    {"System2", "System2", "System2"},
}};

const ImgTypeNames& namesOf(TImgType t) {
    const int i = int(t);
    return kNames[i >= 0 && i < kImgTypeCount ? std::size_t(i) : 0];
}

struct ExactSize {
    std::int32_t width;
    std::int32_t height;
    TImgTypes adds;
};

// Tested in this order after the Battle rule; the first match ends the test.
constexpr std::array<ExactSize, 8> kExactSizes = {{
    {640, 640, TImgTypes{itBattle2}},
    {144, 384, TImgTypes{itBattleCharSet}},
    {192, 512, TImgTypes{itBattleWeapon}},
    {288, 256, TImgTypes{itCharSet}},
    {480, 256, TImgTypes{itChipSet}},
    {192, 192, TImgTypes{itFaceSet}},
    {160, 80, TImgTypes{itSystem}},
    {80, 96, TImgTypes{itSystem2}},
}};

template <std::size_t N>
TImgType firstContained(TImgTypes types, const std::array<TImgType, N>& order) {
    for (TImgType t : order) {
        if (types.contains(t)) {
            return t;
        }
    }
    return itUncategorized;
}

} // namespace

std::string_view imgTypeCaption(TImgType t) {
    return namesOf(t).caption;
}
std::string_view imgTypeMenuCaption(TImgType t) {
    return namesOf(t).menuCaption;
}
std::string_view imgTypeFolder(TImgType t) {
    return namesOf(t).folder;
}

TImgTypes GetImgTypes(std::int32_t width, std::int32_t height) {
    if (width > kMaxImgTypeSide || height > kMaxImgTypeSide) {
        return {};
    }
    TImgTypes types{itUncategorized, itPicture};
    if (width >= 80 && height >= 80) {
        types.include(itPanorama);
    }
    if (width >= 16 && width <= 240 && height >= 16 && height <= 240) {
        types.include(itMonster);
    }
    if (width == 320 && height == 240) {
        return types | TImgTypes{itBackdrop, itGameOver, itTitle, itFrame};
    }
    if (width == 480 && height <= 480 && height % 96 == 0) {
        return types | TImgTypes{itBattle};
    }
    for (const ExactSize& size : kExactSizes) {
        if (width == size.width && height == size.height) {
            return types | size.adds;
        }
    }
    return types;
}

TImgType GetImportantImgType(TImgTypes types) {
    if (types.empty()) {
        return itNone;
    }
    static constexpr std::array<TImgType, 9> kOrder = {itBattle,       itBattle2, itBattleCharSet,
                                                       itBattleWeapon, itCharSet, itChipSet,
                                                       itFaceSet,      itSystem,  itSystem2};
    return firstContained(types, kOrder);
}

TImgType GetOtherImgType(TImgTypes types) {
    static constexpr std::array<TImgType, 7> kOrder = {
        itBackdrop, itGameOver, itMonster, itPanorama, itPicture, itTitle, itFrame};
    return firstContained(types, kOrder);
}

} // namespace pelmora
