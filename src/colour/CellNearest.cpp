#include "colour/CellNearest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelmora {

namespace {

constexpr int kCellShift = 3;
constexpr int kCellSide = 1 << kCellShift;
constexpr std::size_t kCells = std::size_t(1) << (3 * (8 - kCellShift));
// Photographs list about 30,000 candidates in all; this bounds the lists (5 MiB) however
// crowded a palette is, and cells met after that are answered by looking at every entry.
constexpr std::size_t kMostCandidates = std::size_t(1) << 18;

int cellCoordinate(float v) {
    return std::clamp(int(v), 0, 255) >> kCellShift;
}

// Squared distance from `v` to the nearest and to the farthest point of [low, high].
// Branch-free integers, so that the loops over the palette run in vector registers.
int leastSquare(int v, int low, int high) {
    const int d = std::max(low - v, 0) + std::max(v - high, 0);
    return d * d;
}
int mostSquare(int v, int low, int high) {
    const int d = std::max(v - low, high - v);
    return d * d;
}

} // namespace

TCellNearest::TCellNearest(std::span<const ColorPoint> palette)
    : palette_(palette.begin(), palette.end()), start_(kCells, 0), count_(kCells, 0) {
    for (const ColorPoint& c : palette) {
        red_.push_back(int(std::lround(c.red)));
        green_.push_back(int(std::lround(c.green)));
        blue_.push_back(int(std::lround(c.blue)));
    }
    least_.resize(palette.size());
}

std::uint32_t TCellNearest::candidatesOf(std::size_t cell) {
    const int side = 1 << (8 - kCellShift);
    const int r0 = int(cell) % side << kCellShift, g0 = int(cell) / side % side << kCellShift,
              b0 = int(cell) / (side * side) << kCellShift;
    const int r1 = r0 + kCellSide, g1 = g0 + kCellSide, b1 = b0 + kCellSide;
    const std::size_t n = palette_.size();
    int bound = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < n; ++i) {
        least_[i] = leastSquare(red_[i], r0, r1) + leastSquare(green_[i], g0, g1) +
                    leastSquare(blue_[i], b0, b1);
        bound = std::min(bound, mostSquare(red_[i], r0, r1) + mostSquare(green_[i], g0, g1) +
                                    mostSquare(blue_[i], b0, b1));
    }
    const std::size_t first = candidates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (least_[i] <= bound) {
            candidates_.push_back({palette_[i], float(least_[i]), int(i)});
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

int TCellNearest::nearestOfAll(const ColorPoint& c) const {
    int best = 0;
    for (std::size_t i = 1; i < palette_.size(); ++i) {
        if (squaredDistance(c, palette_[i]) < squaredDistance(c, palette_[std::size_t(best)])) {
            best = int(i);
        }
    }
    return best;
}

int TCellNearest::nearest(const ColorPoint& c) {
    const std::size_t cell = std::size_t(cellCoordinate(c.red)) |
                             std::size_t(cellCoordinate(c.green)) << (8 - kCellShift) |
                             std::size_t(cellCoordinate(c.blue)) << (2 * (8 - kCellShift));
    if (start_[cell] == 0 && candidates_.size() + palette_.size() > kMostCandidates) {
        return nearestOfAll(c);
    }
    const std::uint32_t start = start_[cell] != 0 ? start_[cell] : candidatesOf(cell);
    const Candidate* first = candidates_.data() + (start - 1);
    const Candidate* end = first + count_[cell];
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = 0;
    for (const Candidate* k = first; k != end && k->least <= best; ++k) {
        const float d = squaredDistance(c, k->color);
        if (d < best || (d == best && k->index < bestIndex)) {
            best = d;
            bestIndex = k->index;
        }
    }
    return bestIndex;
}

} // namespace pelmora
