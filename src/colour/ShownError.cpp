/*
 * Measures how far an indexed image departs from its 24-bit source, adding up squared channel
 * differences over the pixels the mask leaves visible and turning their mean into decibels.
 */
#include "colour/ShownError.h"

#include "colour/ColorPoint.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace pelmora {

namespace {

double squaredError(Color a, Color b) {
    const double r = double(redOf(a)) - redOf(b);
    const double g = double(greenOf(a)) - greenOf(b);
    const double bl = double(blueOf(a)) - blueOf(b);
    return r * r + g * g + bl * bl;
}

} // namespace

std::optional<double> shownPsnr(const Bitmap& source, const SeeThroughMask& seeThrough,
                                const Bitmap& indexed) {
    const bool sameSize = source.width() == indexed.width() && source.height() == indexed.height();
    const bool maskFits = seeThrough.empty() || (seeThrough.width() == source.width() &&
                                                 seeThrough.height() == source.height());
    // Other pixel formats are turned away as well, because the loop reads the indexed rows as one
    // byte per pixel.
    if (!sameSize || !maskFits || source.pixelFormat() != PixelFormat::pf24bit ||
        indexed.pixelFormat() != PixelFormat::pf8bit) {
        return std::nullopt;
    }
    const Palette& palette = indexed.palette();
    double squares = 0;
    std::int64_t shown = 0;
    forEachOpaquePixel(source, maskBytes(seeThrough), [&](int x, int y, Color c) {
        const std::uint8_t index = indexed.scanLine(y)[x];
        // An index past the palette's end counts as black, as in the colour tables ReduceToPalette
        // writes.
        squares += squaredError(c, index < palette.size() ? palette[index].color() : kBlack);
        ++shown;
    });
    // Without this, the mean below would be 0 / 0.
    if (shown == 0) {
        return std::nullopt;
    }
    // Three samples per pixel: one pixel off by 5 in each channel gives 75 / 3 = 25, and 10 *
    // log10(65025 / 25) is about 34.15.
    const double mse = squares / (3.0 * double(shown));
    return mse == 0 ? std::numeric_limits<double>::infinity()
                    : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace pelmora
