#include "catalogue/CategoryChoice.h"

#include "catalogue/Arrangement.h"

namespace pelmora {

namespace {

// The one category with a project folder that `allowed` names; itNone where it names
// several or none.
TImgType namedCategory(TImgTypes allowed) {
    const std::vector<TImgType> types = inTableOrder(allowed & kProjectImgTypes);
    return types.size() == 1 && allowed == singleImgType(types.front()) ? types.front() : itNone;
}

// The category among `allowed` that can make a file of this size and name its resource by
// arranging it (the sheet's own, else the one category named); itNone where none can.
TImgType arrangingCategory(std::int32_t width, std::int32_t height, std::string_view fileName,
                           TImgTypes allowed) {
    const SheetLayout* layout = findSheetLayout(width, height, fileName);
    const TImgType candidate = layout != nullptr && allowed.contains(layout->target)
                                   ? layout->target
                                   : namedCategory(allowed);
    return arrangementFor(candidate, width, height, fileName).kind != Arrangement::asItIs
               ? candidate
               : itNone;
}

CategoryChoice bySize(std::int32_t width, std::int32_t height, TImgTypes allowed) {
    const TImgTypes types = GetImgTypes(width, height);
    if (types.empty()) {
        return {CategoryChoice::TooLarge, itNone};
    }
    TImgType type = GetImportantImgType(types);
    if (!allowed.contains(type)) {
        type = GetOtherImgType(allowed & types);
    }
    if (!allowed.contains(type)) {
        return {CategoryChoice::InvalidSize, itNone};
    }
    return {CategoryChoice::Accepted, type};
}

} // namespace

CategoryChoice chooseCategory(std::int32_t width, std::int32_t height, std::string_view fileName,
                              TImgTypes allowed, bool maker2003) {
    CategoryChoice choice = bySize(width, height, allowed);
    if (!kProjectImgTypes.contains(choice.type)) {
        if (const TImgType arranged = arrangingCategory(width, height, fileName, allowed)) {
            choice = {CategoryChoice::Accepted, arranged};
        }
    }
    if (choice.outcome == CategoryChoice::Accepted && !maker2003 &&
        kMaker2003Resort.contains(choice.type)) {
        choice.type = itUncategorized;
    }
    return choice;
}

int largestSideToSort(TImgTypes allowed) {
    return namedCategory(allowed) != itNone ? kMaxFitSide : kMaxImgTypeSide;
}

} // namespace pelmora
