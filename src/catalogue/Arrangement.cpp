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
    if (const SheetLayout* layout = findSheetLayout(width, height, fileName);
        layout != nullptr && layout->target == category) {
        return {Arrangement::sheet, layout, {row.size.maxWidth, row.size.maxHeight}, false};
    }
    if (!row.size.exceededBy(width, height) || width > kMaxFitSide || height > kMaxFitSide) {
        return {};
    }
    const PixelSize size = fitSize(row.size, width, height);
    const PixelSize whole = scaledWithin(width, height, {row.size.maxWidth, row.size.maxHeight});
    return {Arrangement::fitted, nullptr, size, size == whole};
}

} // namespace pelmora
