#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace pelmora {

// Image categories; the number is also the list box tag, the menu item tag and the index
// of the category's path list.
enum TImgType : int {
    itNone = 0,
    itUncategorized,
    itBackdrop,
    itBattle,
    itCharSet,
    itChipSet,
    itFaceSet,
    itGameOver,
    itMonster,
    itPanorama,
    itPicture,
    itSystem,
    itTitle,
    itBattle2,
    itBattleCharSet,
    itBattleWeapon,
    itFrame,
    itSystem2,
    itAfterLast, // not a category: a new one goes before it, with its row in kImgTypeTable
};

constexpr int kImgTypeCount = itAfterLast; // itNone .. the last category
constexpr TImgType kFirstImgType = itUncategorized;
constexpr TImgType kLastImgType = TImgType(itAfterLast - 1);

// A set of categories stored as a 32-bit word: bit n stands for category n.
class TImgTypes {
public:
    constexpr TImgTypes() = default;
    constexpr explicit TImgTypes(std::uint32_t bits) : bits_(bits) {}
    constexpr TImgTypes(std::initializer_list<TImgType> types) {
        for (TImgType t : types) {
            bits_ |= bit(t);
        }
    }

    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool contains(TImgType t) const { return (bits_ & bit(t)) != 0; }
    constexpr TImgTypes& include(TImgType t) {
        bits_ |= bit(t);
        return *this;
    }
    constexpr TImgTypes& exclude(TImgType t) {
        bits_ &= ~bit(t);
        return *this;
    }
    friend constexpr TImgTypes operator&(TImgTypes a, TImgTypes b) {
        return TImgTypes(a.bits_ & b.bits_);
    }
    friend constexpr TImgTypes operator|(TImgTypes a, TImgTypes b) {
        return TImgTypes(a.bits_ | b.bits_);
    }
    friend constexpr bool operator==(TImgTypes, TImgTypes) = default;

private:
    static constexpr std::uint32_t bit(TImgType t) { return std::uint32_t(1) << int(t); }
    std::uint32_t bits_ = 0;
};

// The largest side any category takes.
constexpr int kMaxImgTypeSide = 640;
// The largest side of a picture that is scaled down to fit the category it is named for:
// beyond it, decoding costs more than any such picture is worth.
constexpr int kMaxFitSide = 8192;

// The pixel sizes a category takes: each side within its bounds, the height a multiple of
// its step.
struct SizeRule {
    int minWidth = 1;
    int maxWidth = kMaxImgTypeSide;
    int minHeight = 1;
    int maxHeight = kMaxImgTypeSide;
    int heightStep = 1;

    constexpr bool takes(std::int32_t width, std::int32_t height) const {
        return width >= minWidth && width <= maxWidth && height >= minHeight &&
               height <= maxHeight && height % heightStep == 0;
    }
    // One width and one height only.
    constexpr bool exact() const { return minWidth == maxWidth && minHeight == maxHeight; }
    // Too wide or too high for the rule: a picture that has to be scaled down to fit it.
    constexpr bool exceededBy(std::int32_t width, std::int32_t height) const {
        return width > maxWidth || height > maxHeight;
    }
};

constexpr SizeRule exactly(int width, int height) {
    return {width, width, height, height, 1};
}

// Everything the program knows of a category, in one row: its names, the sizes it takes,
// how sorting ranks it, its RPG Maker version, how the game draws it and where the main
// window shows it. Masks, orders, help texts and the window's grid are derived from the rows.
struct ImgTypeRow {
    TImgType type = itNone;
    std::string_view caption;     // the main window's group
    std::string_view menuCaption; // "Move to..."; empty where it is no target
    std::string_view folder;      // in a game project; empty for Uncategorized
    std::string_view widgetStem;  // the window's component names: <stem>Grp, <stem>List
    SizeRule size;
    // Sorting by size: a file goes to the first by exactRank (1, 2, ...) of the categories
    // with one exact size it fits, else to the first by namedRank that it fits and is named.
    int exactRank = 0;
    int namedRank = 0;
    bool maker2003Only = false;
    bool opaque = false; // the game draws palette index 0 as a colour (backgrounds)
    int column = 0;      // where the main window shows it: column and row
    int row = 0;
};

inline constexpr std::array<ImgTypeRow, kImgTypeCount> kImgTypeTable = {{
    // clang-format off
    {itNone, "", "", "", "", {0, 0, 0, 0, 1}, 0, 0, false, false, 0, 0},
    {itUncategorized, "Uncategorized", "", "", "Uncat", {}, 0, 0, false, false, 0, 0},
    {itBackdrop, "Backdrop", "Backdrop", "BackDrop", "Backdrop", exactly(320, 240), 0, 1, false, true, 0, 1},
    {itBattle, "Battle", "Battle", "Battle", "Battle", {480, 480, 96, 480, 96}, 1, 0, false, false, 0, 2},
    {itCharSet, "CharSet", "CharSet", "CharSet", "Charset", exactly(288, 256), 5, 0, false, false, 1, 0},
    {itChipSet, "ChipSet", "ChipSet", "ChipSet", "Chipset", exactly(480, 256), 6, 0, false, false, 1, 1},
    {itFaceSet, "FaceSet", "FaceSet", "FaceSet", "Faceset", exactly(192, 192), 7, 0, false, false, 1, 2},
    {itGameOver, "GameOver", "GameOver", "GameOver", "Gameover", exactly(320, 240), 0, 2, false, true, 2, 0},
    {itMonster, "Monster", "Monster", "Monster", "Monster", {16, 240, 16, 240, 1}, 0, 3, false, false, 2, 1},
    {itPanorama, "Panorama", "Panorama", "Panorama", "Panorama", {80, 640, 80, 640, 1}, 0, 4, false, true, 2, 2},
    {itPicture, "Picture", "Picture", "Picture", "Picture", {}, 0, 5, false, false, 3, 0},
    {itSystem, "System", "System", "System", "System", exactly(160, 80), 8, 0, false, false, 3, 1},
    {itTitle, "Title", "Title", "Title", "Title", exactly(320, 240), 0, 6, false, true, 3, 2},
    {itBattle2, "Battle2", "Battle2", "Battle2", "Battle2", exactly(640, 640), 2, 0, true, false, 4, 0},
    {itBattleCharSet, "BattleCharSet", "BattleCharset", "BattleCharSet", "BattleCharset", exactly(144, 384), 3, 0, true, false, 4, 1},
    {itBattleWeapon, "BattleWeapon", "BattleWeapon", "BattleWeapon", "BattleWeapon", exactly(192, 512), 4, 0, true, false, 4, 2},
    {itFrame, "Frame", "Frame", "Frame", "Frame", exactly(320, 240), 0, 7, true, false, 4, 3},
    {itSystem2, "System2", "System2", "System2", "System2", exactly(80, 96), 9, 0, true, false, 4, 4},
    // clang-format on
}};

// Every row stands at its category's place and every category but the two special ones
// has a folder: a category added without its row fails here.
constexpr bool everyRowComplete() {
    for (std::size_t i = 0; i < kImgTypeTable.size(); ++i) {
        const ImgTypeRow& row = kImgTypeTable[i];
        const bool special = row.type == itNone || row.type == itUncategorized;
        if (std::size_t(row.type) != i ||
            (!special && (row.folder.empty() || row.caption.empty() || row.widgetStem.empty()))) {
            return false;
        }
    }
    return true;
}
static_assert(everyRowComplete(), "every category needs its complete row in kImgTypeTable");

constexpr const ImgTypeRow& imgTypeRow(TImgType t) {
    const int i = int(t);
    return kImgTypeTable[i >= 0 && i < kImgTypeCount ? std::size_t(i) : 0];
}

// The categories whose rows satisfy `pick`.
template <class Pick> constexpr TImgTypes imgTypesWhere(Pick pick) {
    TImgTypes types;
    for (const ImgTypeRow& row : kImgTypeTable) {
        if (row.type != itNone && pick(row)) {
            types.include(row.type);
        }
    }
    return types;
}

// The masks the catalogue works with.
constexpr TImgTypes kAllImgTypes = imgTypesWhere([](const ImgTypeRow&) { return true; });
constexpr TImgTypes kUncategorizedOnly{itUncategorized}; // adding without sorting
// The 2003 categories sorting finds by their exact size, re-sorted when they come on.
constexpr TImgTypes kMaker2003Resort =
    imgTypesWhere([](const ImgTypeRow& row) { return row.maker2003Only && row.exactRank > 0; });
// The categories of RPG Maker 2003 alone, and the lists their switch freezes: theirs and
// Uncategorized.
constexpr TImgTypes kMaker2003Only =
    imgTypesWhere([](const ImgTypeRow& row) { return row.maker2003Only; });
constexpr TImgTypes kMaker2003Frozen = kMaker2003Only | kUncategorizedOnly;
// The categories with a folder in a game project: the ones files are imported into.
constexpr TImgTypes kProjectImgTypes =
    imgTypesWhere([](const ImgTypeRow& row) { return !row.folder.empty(); });
constexpr TImgTypes singleImgType(TImgType t) {
    return TImgTypes{t};
}

// Whether a category exists only in RPG Maker 2003.
constexpr bool isMaker2003Only(TImgType t) {
    return imgTypeRow(t).maker2003Only;
}

// Whether the game leaves palette index 0 out when it draws a resource of the category:
// in all but the opaque backgrounds.
constexpr bool drawsIndexZeroSeeThrough(TImgType t) {
    return !imgTypeRow(t).opaque;
}

// Group caption, "Move to..." caption and project folder; empty where a category has none.
constexpr std::string_view imgTypeCaption(TImgType t) {
    return imgTypeRow(t).caption;
}
constexpr std::string_view imgTypeMenuCaption(TImgType t) {
    return imgTypeRow(t).menuCaption;
}
constexpr std::string_view imgTypeFolder(TImgType t) {
    return imgTypeRow(t).folder;
}

// The categories of `types` in the table's order.
std::vector<TImgType> inTableOrder(TImgTypes types);

// The categories an image of this pixel size may belong to; empty when too large.
TImgTypes GetImgTypes(std::int32_t width, std::int32_t height);
// The automatic choice among the categories with one exact size.
TImgType GetImportantImgType(TImgTypes types);
// The choice among the categories that need the user to name them.
TImgType GetOtherImgType(TImgTypes types);

} // namespace pelmora
