#include "catalogue/CategoryChoice.h"

namespace pelmora {

CategoryChoice chooseCategory(std::int32_t width, std::int32_t height, TImgTypes allowed,
                              bool maker2003) {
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
    if (!maker2003 && kMaker2003Resort.contains(type)) {
        type = itUncategorized;
    }
    return {CategoryChoice::Accepted, type};
}

} // namespace pelmora
