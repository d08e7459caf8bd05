#include "colour/BestQuality.h"

#include "colour/FittedPalette.h"
#include "colour/FittedRemap.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace pelmora {

namespace {

void checkArguments(const Bitmap& source24, TDitherKind dither,
                    std::span<const std::uint8_t> seeThrough) {
    if (source24.pixelFormat() != PixelFormat::pf24bit) {
        throw EInvalidGraphicOperation("The best-quality reduction needs a 24-bit image");
    }
    const std::size_t pixels = std::size_t(source24.width()) * std::size_t(source24.height());
    if (!seeThrough.empty() && seeThrough.size() != pixels) {
        throw EInvalidGraphicOperation("The see-through mask does not match the image size");
    }
    if (dither > dkBurkes) {
        throw EInvalidGraphicOperation("Unknown dithering kind");
    }
}

// A colour none of `used` has, for the see-through entry.
Color unusedColour(const std::vector<Color>& used) {
    for (int blue = 255;; --blue) {
        const Color c = makeColor(255, 0, std::uint8_t(blue));
        if (std::find(used.begin(), used.end(), c) == used.end()) {
            return c; // 255 colours cannot take all 256 blues
        }
    }
}

} // namespace

std::unique_ptr<Bitmap> ReduceBestQuality(const Bitmap& source24, TDitherKind dither,
                                          std::span<const std::uint8_t> seeThrough) {
    checkArguments(source24, dither, seeThrough);
    const bool masked = !seeThrough.empty();
    const std::vector<Color> fitted = fitPalette(source24, seeThrough, masked ? 255 : 256);
    std::vector<PaletteEntry> entries;
    if (masked) {
        entries.push_back(PaletteEntry::fromColor(unusedColour(fitted)));
    }
    std::vector<ColourPoint> points;
    for (Color c : fitted) {
        entries.push_back(PaletteEntry::fromColor(c));
        points.push_back(pointOf(c));
    }
    const std::size_t stride = AlignedRowBytes(std::size_t(source24.width()), 8, 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(source24.height()));
    remapToPalette(source24, seeThrough, points, masked ? 1 : 0, dither, {pixels.data(), stride});
    return std::make_unique<Bitmap>(
        Bitmap::fromRows(source24.width(), source24.height(), PixelFormat::pf8bit,
                         Palette(std::move(entries)), std::move(pixels)));
}

} // namespace pelmora
