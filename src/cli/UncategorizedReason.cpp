/*
 * Words the message for an image whose size settled no single category. The kinds that take
 * exactly this size are found by dropping the range kinds from what GetImgTypes() returns, and the
 * set that is left decides which of three messages is built.
 */
#include "cli/UncategorizedReason.h"

#include "catalogue/ImgTypes.h"
#include "platform/Text.h"

namespace pelmora {

namespace {

// Kinds that take any size in a range, rather than one exact size.
constexpr TImgTypes kAnySize = imgTypesWhere([](const ImgTypeRow& row) {
    return row.type == itUncategorized || (row.exactRank == 0 && !row.size.exact());
});

std::string namesOf(TImgTypes types) {
    std::vector<std::string> names;
    for (int t = kFirstImgType; t <= kLastImgType; ++t) {
        if (types.contains(TImgType(t))) {
            names.emplace_back(imgTypeFolder(TImgType(t)));
        }
    }
    return joinedList(names, ", ");
}

TImgTypes exactKinds(std::int32_t width, std::int32_t height) {
    return TImgTypes(GetImgTypes(width, height).bits() & ~kAnySize.bits());
}

} // namespace

std::string uncategorizedReason(std::int32_t width, std::int32_t height, bool maker2003) {
    const TImgTypes exact = exactKinds(width, height);
    const TImgType important = GetImportantImgType(exact);
    // Has to come before the general case: a set with such a kind is not empty either, and its
    // message would then lack the hint at --rm2003.
    if (!maker2003 && isMaker2003Only(important)) {
        return "not imported: " + namesOf(exact) +
               " of RPG Maker 2003 has exactly this size (sorted there with --rm2003)";
    }
    if (!exact.empty()) {
        return "not imported: " + namesOf(exact) + " share this size (name one with --category)";
    }
    return "not imported: no resource kind has exactly this size (name one with --category)";
}

} // namespace pelmora
