#include "colour/FittedPalette.h"

#include "colour/ColourHistogram.h"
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
    const std::vector<WeightedColour> histogram = colourHistogram(source24, maskBytes(seeThrough));
    InitialPalette fit = medianCutPalette(histogram, slots);
    refineByKMeans(fit.colours, histogram, fit.entryOf, kKMeansPasses);
    std::vector<Color> colours;
    for (const ColourPoint& c : fit.colours) {
        colours.push_back(makeColor(roundedByte(c.red), roundedByte(c.green), roundedByte(c.blue)));
    }
    return colours;
}

} // namespace pelmora
