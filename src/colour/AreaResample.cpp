/*
 * Scales a rectangle of a masked 24-bit picture into a rectangle of a canvas by area averaging.
 * resampleArea() works out once for each output row and column which source pixels lie under it
 * and by how much; sumUnder() multiplies the two weights and gathers linear light in a LightSums,
 * whose put() turns the sums back into colour bytes and decides the mask. Output is written while
 * the source is still being read, so picture and canvas must not share pixels.
 */
#include "colour/AreaResample.h"

#include "colour/LinearLight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pelmora {

namespace {

// The source pixels under one output pixel along one axis, with how much of each lies there.
struct AxisSpan {
    // weights[k] belongs to source pixel first + k.
    int first = 0;
    std::vector<double> weights;
};

// Less than this of a pixel is rounding, not coverage.
constexpr double kNoCoverage = 1e-9;

// With start 0, length 3 and count 2 the step is 1.5: output pixel 0 takes source pixel 0 whole
// and half of pixel 1, output pixel 1 takes the other half and pixel 2 whole. A count of zero
// would divide by zero; resampleArea() returns before that.
std::vector<AxisSpan> spansAlong(double start, double length, int sourceSize, int count) {
    const double step = length / count;
    std::vector<AxisSpan> spans(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double from = start + i * step;
        const double to = from + step;
        AxisSpan& span = spans[std::size_t(i)];
        span.first = std::clamp(int(std::floor(from)), 0, sourceSize - 1);
        // An end on a whole number leaves out the pixel that starts there: to = 2.0 gives last =
        // 1. The lower clamp keeps at least one pixel in the span.
        const int last = std::clamp(int(std::ceil(to)) - 1, span.first, sourceSize - 1);
        for (int s = span.first; s <= last; ++s) {
            span.weights.push_back(
                std::max(0.0, std::min(to, s + 1.0) - std::max(from, double(s))));
        }
    }
    return spans;
}

// Light sums of one output pixel: of its shown pixels and of all.
struct LightSums {
    std::array<double, 3> shown{};
    std::array<double, 3> all{};
    double shownWeight = 0;
    double allWeight = 0;

    void add(const std::array<double, 256>& levels, const std::uint8_t* bgr, double weight,
             bool seeThrough) {
        for (std::size_t c = 0; c < 3; ++c) {
            const double light = weight * levels[bgr[c]];
            all[c] += light;
            shown[c] += seeThrough ? 0.0 : light;
        }
        allWeight += weight;
        shownWeight += seeThrough ? 0.0 : weight;
    }
    // Writes the pixel; true where it is see-through.
    bool put(std::uint8_t* bgr) const {
        // Half shown is enough: of four equal pixels, two shown give 4 < 4, which is false, while
        // one gives 2 < 4 and the result is see-through. The second test catches an area without
        // any weight, where 0 < 0 would count as shown.
        const bool seeThrough = 2 * shownWeight < allWeight || shownWeight <= kNoCoverage;
        const std::array<double, 3>& sum = seeThrough ? all : shown;
        const double weight = seeThrough ? allWeight : shownWeight;
        for (std::size_t c = 0; c < 3; ++c) {
            bgr[c] = weight > 0 ? srgbOf(sum[c] / weight) : 0;
        }
        return seeThrough;
    }
};

LightSums sumUnder(MaskedPicture picture, const AxisSpan& rows, const AxisSpan& columns) {
    const std::array<double, 256>& levels = linearLevels();
    LightSums sums;
    for (std::size_t j = 0; j < rows.weights.size(); ++j) {
        const int y = rows.first + int(j);
        const std::uint8_t* line = picture.colors.scanLine(y);
        const std::uint8_t* marks =
            picture.seeThrough.empty() ? nullptr : picture.seeThrough.row(y);
        for (std::size_t i = 0; i < columns.weights.size(); ++i) {
            const double weight = rows.weights[j] * columns.weights[i];
            if (weight > kNoCoverage) {
                const int x = columns.first + int(i);
                sums.add(levels, line + 3 * x, weight, marks != nullptr && marks[x] != 0);
            }
        }
    }
    return sums;
}

} // namespace

void resampleArea(MaskedPicture picture, AreaRect from, MaskedCanvas canvas, PixelRect to) {
    if (to.width <= 0 || to.height <= 0 || picture.colors.empty()) {
        return;
    }
    const std::vector<AxisSpan> rows =
        spansAlong(from.y, from.height, picture.colors.height(), to.height);
    const std::vector<AxisSpan> columns =
        spansAlong(from.x, from.width, picture.colors.width(), to.width);
    for (int oy = 0; oy < to.height; ++oy) {
        // `to` is not clipped, so it must lie inside the canvas, whose mask needs real rows; only
        // the picture's mask may be empty.
        std::uint8_t* line = canvas.colors.scanLine(to.y + oy);
        std::uint8_t* marks = canvas.seeThrough.row(to.y + oy);
        for (int ox = 0; ox < to.width; ++ox) {
            const int x = to.x + ox;
            const LightSums sums =
                sumUnder(picture, rows[std::size_t(oy)], columns[std::size_t(ox)]);
            marks[x] = sums.put(line + 3 * x) ? 1 : 0;
        }
    }
}

} // namespace pelmora
