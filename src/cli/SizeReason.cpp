/*
 * Builds the sentences that tell a user why an image's size kept it out, and which option would
 * help where there is one. The categories named come from the size tables: categoriesTaking finds
 * those that accept the size, and kAnySize separates the kinds with a range from those with an
 * exact size.
 */
#include "cli/SizeReason.h"

#include "platform/Text.h"

namespace pelmora {

namespace {

// Kinds that take any size in a range, rather than one exact size.
constexpr TImgTypes kAnySize = imgTypesWhere([](const ImgTypeRow& row) {
    return !row.folder.empty() && row.exactRank == 0 && !row.size.exact();
});

std::string namesOf(TImgTypes types) {
    std::vector<std::string> names;
    for (const TImgType t : inTableOrder(types)) {
        names.emplace_back(imgTypeFolder(t));
    }
    return joinedList(names, ", ");
}

TImgTypes without(TImgTypes types, TImgTypes leftOut) {
    // Clears the bits of leftOut: 0110 without 0010 leaves 0100.
    return TImgTypes(types.bits() & ~leftOut.bits());
}

// The categories that take an image of this size; those of RPG Maker 2003 only with it.
TImgTypes categoriesTaking(std::int32_t width, std::int32_t height, bool maker2003) {
    const TImgTypes types = GetImgTypes(width, height) & kProjectImgTypes;
    return maker2003 ? types : without(types, kMaker2003Only);
}

// What the user can pass to --category for an image of this size.
std::string categoriesToName(std::int32_t width, std::int32_t height, bool maker2003) {
    return "(name one that takes it with --category: " +
           namesOf(categoriesTaking(width, height, maker2003)) + ")";
}

std::string sizeOf(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

std::string uncategorizedReason(std::int32_t width, std::int32_t height, bool maker2003) {
    // Asks as if --rm2003 were given, whatever the run used, to find out whether that option would
    // have sorted the file.
    const TImgTypes exactIn2003 = without(categoriesTaking(width, height, true), kAnySize);
    if (!maker2003 && isMaker2003Only(GetImportantImgType(exactIn2003))) {
        return "not imported: " + namesOf(exactIn2003) +
               " of RPG Maker 2003 has exactly this size (sorted there with --rm2003)";
    }
    const TImgTypes taking = categoriesTaking(width, height, maker2003);
    const TImgTypes exact = without(taking, kAnySize);
    // Kinds with an exact size are named first; only when there are none does the text fall back
    // on all that take the size, ranges included.
    if (!exact.empty()) {
        return "not imported: " + namesOf(exact) + " share this size (name one with --category)";
    }
    return "not imported: no resource kind has exactly this size " +
           categoriesToName(width, height, maker2003);
}

std::string tooLargeReason(std::int32_t width, std::int32_t height,
                           std::optional<TImgType> category) {
    // A named category scales larger pictures down, so its limit is kMaxFitSide; without one, the
    // limit is the largest side of a kind.
    const int most = category ? kMaxFitSide : kMaxImgTypeSide;
    const std::string limit = "(at most " + sizeOf(most, most) + ")";
    const std::string taker =
        category ? "a picture fitted to " + std::string(imgTypeFolder(*category)) + " may be"
                 : std::string("any category takes");
    // Without a usable width and height the sentence leaves the figures out, as it would otherwise
    // speak of "0 x 0".
    if (width <= 0 || height <= 0) {
        return "the file is too large for any image " +
               (category ? "fitted to " + std::string(imgTypeFolder(*category))
                         : std::string("a category takes")) +
               " " + limit + "; not imported";
    }
    // The hint appears only if no category was named and both sides are within the limit for
    // scaling down, so that following it does not end in this message again.
    const bool fits = !category && width <= kMaxFitSide && height <= kMaxFitSide;
    return "the image is " + sizeOf(width, height) + ", larger than " + taker + " " + limit +
           "; not imported" + (fits ? " (--category NAME scales it down to fit NAME)" : "");
}

std::string invalidSizeReason(std::int32_t width, std::int32_t height, TImgType category,
                              bool maker2003) {
    return "the image is " + sizeOf(width, height) + ", which " +
           std::string(imgTypeFolder(category)) + " does not take " +
           categoriesToName(width, height, maker2003) + "; not imported";
}

} // namespace pelmora
