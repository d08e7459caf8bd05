#include "colour/CellNearest.h"

#include <algorithm>
#include <limits>

namespace pelmora {

namespace {

constexpr int kCellShift = 3;
constexpr float kCellSide = 1 << kCellShift;
constexpr std::size_t kCells = std::size_t(1) << (3 * (8 - kCellShift));

int cellCoordinate(float v) {
    return std::clamp(int(v), 0, 255) >> kCellShift;
}

// Squared distance from `v` to the nearest and to the farthest point of [low, high].
float leastSquare(float v, float low, float high) {
    const float d = v < low ? low - v : v > high ? v - high : 0;
    return d * d;
}
float mostSquare(float v, float low, float high) {
    const float d = std::max(v - low, high - v);
    return d * d;
}

} // namespace

TCellNearest::TCellNearest(std::span<const ColourPoint> palette)
    : palette_(palette.begin(), palette.end()), start_(kCells, 0), count_(kCells, 0) {}

std::uint32_t TCellNearest::candidatesOf(std::size_t cell) {
    const int side = 1 << (8 - kCellShift);
    const float r0 = float(int(cell) % side) * kCellSide;
    const float g0 = float(int(cell) / side % side) * kCellSide;
    const float b0 = float(int(cell) / (side * side)) * kCellSide;
    std::vector<float> least(palette_.size());
    float bound = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const ColourPoint& p = palette_[i];
        least[i] = leastSquare(p.red, r0, r0 + kCellSide) +
                   leastSquare(p.green, g0, g0 + kCellSide) +
                   leastSquare(p.blue, b0, b0 + kCellSide);
        bound = std::min(bound, mostSquare(p.red, r0, r0 + kCellSide) +
                                    mostSquare(p.green, g0, g0 + kCellSide) +
                                    mostSquare(p.blue, b0, b0 + kCellSide));
    }
    const std::size_t first = candidates_.size();
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        if (least[i] <= bound) {
            candidates_.push_back({palette_[i], least[i], int(i)});
        }
    }
    std::sort(candidates_.begin() + std::ptrdiff_t(first), candidates_.end(),
              [](const Candidate& a, const Candidate& b) {
                  return a.least < b.least || (a.least == b.least && a.index < b.index);
              });
    start_[cell] = std::uint32_t(first) + 1;
    count_[cell] = std::uint16_t(candidates_.size() - first);
    return start_[cell];
}

int TCellNearest::nearest(const ColourPoint& c) {
    const std::size_t cell = std::size_t(cellCoordinate(c.red)) |
                             std::size_t(cellCoordinate(c.green)) << (8 - kCellShift) |
                             std::size_t(cellCoordinate(c.blue)) << (2 * (8 - kCellShift));
    const std::uint32_t start = start_[cell] != 0 ? start_[cell] : candidatesOf(cell);
    const Candidate* first = candidates_.data() + (start - 1);
    const Candidate* end = first + count_[cell];
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = 0;
    for (const Candidate* k = first; k != end && k->least <= best; ++k) {
        const float d = squaredDistance(c, k->colour);
        if (d < best || (d == best && k->index < bestIndex)) {
            best = d;
            bestIndex = k->index;
        }
    }
    return bestIndex;
}

} // namespace pelmora
