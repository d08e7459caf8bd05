#include "catalogue/Arrangement.h"

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

int roundedSide(double side, int most) {
    return std::clamp(int(std::lround(side)), 1, most);
}

// The nearest height on the rule's step, within its bounds.
int steppedHeight(const SizeRule& rule, int height) {
    const int step = rule.heightStep;
    const int onStep = std::max(step, (height + step / 2) / step * step);
    return std::clamp(std::max(onStep, rule.minHeight), rule.minHeight, rule.maxHeight);
}

// A category of RPG Maker 2000 takes exactly this size: another kind's resource, refused as
// it was. (2003's Battle2 is 640 x 640, a common size of pictures of every kind.)
bool isOtherResource(int width, int height) {
    return !imgTypesWhere([&](const ImgTypeRow& row) {
                return row.size.exact() && row.size.takes(width, height) &&
                       !kMaker2003Only.contains(row.type);
            }).empty();
}

} // namespace

PixelSize scaledWithin(int width, int height, PixelSize bounds) {
    const double scale = std::min(double(bounds.width) / width, double(bounds.height) / height);
    return {roundedSide(width * scale, bounds.width), roundedSide(height * scale, bounds.height)};
}

PixelSize fitSize(const SizeRule& rule, int width, int height) {
    if (rule.exact()) {
        return {rule.maxWidth, rule.maxHeight};
    }
    const PixelSize scaled = scaledWithin(width, height, {rule.maxWidth, rule.maxHeight});
    return {std::max(scaled.width, rule.minWidth), steppedHeight(rule, scaled.height)};
}

Arrangement arrangementFor(TImgType category, int width, int height, std::string_view fileName) {
    const ImgTypeRow& row = imgTypeRow(category);
    if (row.folder.empty() || width < 1 || height < 1 || row.size.takes(width, height)) {
        return {};
    }
    const SheetLayout* layout = findSheetLayout(width, height, fileName);
    if (layout != nullptr && layout->target == category) {
        return {Arrangement::sheet, layout, {row.size.maxWidth, row.size.maxHeight}, false};
    }
    // A sheet or a resource of another kind is that kind's art: squeezed into this category
    // it would only hide the user's slip.
    if (layout != nullptr || isOtherResource(width, height) ||
        !row.size.exceededBy(width, height) || width > kMaxFitSide || height > kMaxFitSide) {
        return {};
    }
    const PixelSize size = fitSize(row.size, width, height);
    const PixelSize whole = scaledWithin(width, height, {row.size.maxWidth, row.size.maxHeight});
    return {Arrangement::fitted, nullptr, size, size == whole};
}

} // namespace pelmora
