#include "colour/FittedPalette.h"

#include "colour/ColorHistogram.h"
#include "colour/KMeansRefine.h"
#include "colour/MedianCut.h"

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

// Enough passes for the fit to settle on photographs; later passes move it by little.
constexpr int kKMeansPasses = 8;

std::uint8_t roundedByte(float v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

std::vector<Color> fitPalette(const Bitmap& source24, const SeeThroughMask& seeThrough, int slots) {
    const std::vector<WeightedColor> histogram = colorHistogram(source24, maskBytes(seeThrough));
    InitialPalette fit = medianCutPalette(histogram, slots);
    refineByKMeans(fit.colors, histogram, fit.entryOf, kKMeansPasses);
    std::vector<Color> colors;
    for (const ColorPoint& c : fit.colors) {
        colors.push_back(makeColor(roundedByte(c.red), roundedByte(c.green), roundedByte(c.blue)));
    }
    return colors;
}

} // namespace pelmora
