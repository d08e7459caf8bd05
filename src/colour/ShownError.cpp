#include "colour/ShownError.h"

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
    const bool masked = !seeThrough.empty();
    if (!sameSize || indexed.pixelFormat() != PixelFormat::pf8bit ||
        (masked &&
         (seeThrough.width() != source.width() || seeThrough.height() != source.height()))) {
        return std::nullopt;
    }
    const Palette& palette = indexed.palette();
    double squares = 0;
    std::int64_t shown = 0;
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* indices = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            if (masked && seeThrough.at(x, y)) {
                continue;
            }
            const Color drawn = indices[x] < palette.size() ? palette[indices[x]].color() : kBlack;
            squares += squaredError(source.pixel(x, y), drawn);
            ++shown;
        }
    }
    if (shown == 0) {
        return std::nullopt;
    }
    const double mse = squares / (3.0 * double(shown));
    return mse == 0 ? std::numeric_limits<double>::infinity()
                    : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace pelmora
