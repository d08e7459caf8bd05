/*
 * Turns a 24-bit image into an 8-bit one along one of two paths: an image with few enough shown
 * colours is remapped exactly, any other gets a fitted palette and the chosen dithering. The
 * arguments are checked before either path starts, so a bad dither kind is refused even where the
 * exact path would not use it.
 */
#include "colour/BestQuality.h"

#include "colour/ExactColors.h"
#include "colour/FittedPalette.h"
#include "colour/FittedRemap.h"
#include "platform/Exceptions.h"

namespace pelmora {

namespace {

void checkArguments(const Bitmap& source24, TDitherKind dither, const SeeThroughMask& seeThrough) {
    if (source24.pixelFormat() != PixelFormat::pf24bit) {
        throw EInvalidGraphicOperation("The best-quality reduction needs a 24-bit image");
    }
    if (!seeThrough.empty() &&
        (seeThrough.width() != source24.width() || seeThrough.height() != source24.height())) {
        throw EInvalidGraphicOperation("The see-through mask does not match the image size");
    }
    if (dither >= kDitherKindCount) {
        throw EInvalidGraphicOperation("Unknown dithering kind");
    }
}

} // namespace

std::unique_ptr<Bitmap> reduceBestQuality(const Bitmap& source24, TDitherKind dither,
                                          const SeeThroughMask& seeThrough) {
    checkArguments(source24, dither, seeThrough);
    const bool masked = !seeThrough.empty();
    const int slots = masked ? 255 : 256;
    // Tried before the fit, which could alter colours: with a mask, 255 shown colours still take
    // this path and 256 go on to fitPalette().
    if (const auto exact = shownColorsOf(source24, seeThrough, std::size_t(slots))) {
        return remapExactly(source24, seeThrough, *exact, masked);
    }
    const std::vector<Color> fitted = fitPalette(source24, seeThrough, slots);
    std::vector<PaletteEntry> entries;
    // Has to be added before the fitted colours, so that they start at entry 1. It is kept out of
    // `points`, and the offset of 1 passed to remapToPalette() makes up for that: points[0] is
    // entry 1.
    if (masked) {
        entries.push_back(PaletteEntry::fromColor(unusedColor(fitted)));
    }
    std::vector<ColorPoint> points;
    for (Color c : fitted) {
        entries.push_back(PaletteEntry::fromColor(c));
        points.push_back(pointOf(c));
    }
    const std::size_t stride = AlignedRowBytes(std::size_t(source24.width()), 8, 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(source24.height()));
    remapToPalette(source24, maskBytes(seeThrough), points, masked ? 1 : 0, dither,
                   {pixels.data(), stride});
    return std::make_unique<Bitmap>(
        Bitmap::fromRows(source24.width(), source24.height(), PixelFormat::pf8bit,
                         Palette(std::move(entries)), std::move(pixels)));
}

} // namespace pelmora
