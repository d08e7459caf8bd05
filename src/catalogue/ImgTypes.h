#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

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
};

constexpr int kImgTypeCount = 18; // itNone .. itSystem2
constexpr TImgType kFirstImgType = itUncategorized;
constexpr TImgType kLastImgType = itSystem2;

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

// The masks the catalogue works with.
constexpr TImgTypes kAllImgTypes{0x3FFFE};     // automatic sorting
constexpr TImgTypes kUncategorizedOnly{0x2};   // adding without sorting
constexpr TImgTypes kMaker2003Resort{0x2E000}; // re-sorting when 2003 types come on
constexpr TImgTypes kMaker2003Frozen{0x3E002}; // lists frozen by the 2003 switch
constexpr TImgTypes singleImgType(TImgType t) {
    return TImgTypes{t};
}

// Whether a category exists only in RPG Maker 2003.
constexpr bool isMaker2003Only(TImgType t) {
    return t >= itBattle2 && t <= itSystem2;
}

// Whether the game leaves palette index 0 out when it draws a resource of the category:
// in all but the opaque backgrounds.
constexpr bool drawsIndexZeroSeeThrough(TImgType t) {
    return !TImgTypes{itBackdrop, itGameOver, itPanorama, itTitle}.contains(t);
}

// Group caption, "Move to..." caption and project folder; empty where a category has none.
std::string_view imgTypeCaption(TImgType t);
std::string_view imgTypeMenuCaption(TImgType t);
std::string_view imgTypeFolder(TImgType t);

// The largest side any category takes.
constexpr int kMaxImgTypeSide = 640;

// The categories an image of this pixel size may belong to; empty when too large.
TImgTypes GetImgTypes(std::int32_t width, std::int32_t height);
// The automatic choice among the categories with one exact size.
TImgType GetImportantImgType(TImgTypes types);
// The choice among the categories that need the user to name them.
TImgType GetOtherImgType(TImgTypes types);

} // namespace pelmora
