/*
 * Works out which part of a picture is scaled and where it lands, then hands both rectangles to
 * the resampler.
 */
#include "import/PictureFit.h"

#include <algorithm>

namespace pelmora {

FitPlacement fitPlacement(PixelSize picture, const Arrangement& plan, TFitMode fit) {
    const PixelSize size = plan.size;
    const AreaRect whole{0, 0, double(picture.width), double(picture.height)};
    if (plan.keepsAspect) {
        return {whole, {0, 0, size.width, size.height}};
    }
    if (fit == TFitMode::contain) {
        const PixelSize inside = scaledWithin(picture.width, picture.height, size);
        // Integer division puts the odd pixel of a margin on the right or bottom: 51 spare columns
        // leave 25 on the left and 26 on the right.
        return {whole,
                {(size.width - inside.width) / 2, (size.height - inside.height) / 2, inside.width,
                 inside.height}};
    }
    // The larger ratio fills both sides. A 400 x 200 picture for 100 x 100 gets scale 0.5, so its
    // middle 200 x 200 is taken, from x = 100. The `min` below keeps rounding from reaching past
    // the picture.
    const double scale =
        std::max(double(size.width) / picture.width, double(size.height) / picture.height);
    const double width = std::min(double(picture.width), size.width / scale);
    const double height = std::min(double(picture.height), size.height / scale);
    return {{(picture.width - width) / 2, (picture.height - height) / 2, width, height},
            {0, 0, size.width, size.height}};
}

void fitPicture(MaskedPicture picture, const Arrangement& plan, TFitMode fit, MaskedCanvas canvas) {
    const FitPlacement placement =
        fitPlacement({picture.colors.width(), picture.colors.height()}, plan, fit);
    resampleArea(picture, placement.from, canvas, placement.to);
}

} // namespace pelmora
