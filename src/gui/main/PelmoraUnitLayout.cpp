#include "gui/main/PelmoraUnitLayout.h"

#include <array>

namespace pelmora {

namespace {

// Component name stems, indexed by category.
constexpr std::array<const char*, kImgTypeCount> kStems = {
    "",        "Uncat",    "Backdrop",      "Battle",       "Charset", "Chipset",
    "Faceset", "Gameover", "Monster",       "Panorama",     "Picture", "System",
    "Title",   "Battle2",  "BattleCharset", "BattleWeapon", "Frame",   "System2"};

} // namespace

GroupPlacement groupPlacement(TImgType t) {
    const int n = int(t);
    GroupPlacement p;
    p.groupName = QString::fromLatin1(kStems[std::size_t(n)]) + QStringLiteral("Grp");
    p.listName = QString::fromLatin1(kStems[std::size_t(n)]) + QStringLiteral("List");
    if (isMaker2003Only(t)) {
        // A fifth column at the right edge of the narrow window, shown when it widens.
        p.group = QRect(584, 8 + 76 * (n - int(itBattle2)), 137, 73);
        p.list = QRect(8, 16, 121, 49);
    } else {
        // Four columns of three, filled top to bottom.
        const int index = n - int(itUncategorized);
        p.group = QRect(8 + 144 * (index / 3), 8 + 128 * (index % 3), 137, 121);
        p.list = QRect(8, 16, 121, 97);
    }
    return p;
}

} // namespace pelmora
