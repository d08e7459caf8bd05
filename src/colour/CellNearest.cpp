#include "colour/CellNearest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelmora {

namespace {

constexpr int kCellShift = 3;
constexpr int kCellBits = 8 - kCellShift; // per channel
constexpr std::size_t kCells = std::size_t(1) << (3 * kCellBits);
constexpr std::size_t kBlocks = kCells >> 3;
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

// The levels a cell of `shift` bits covers, its upper side included (fractions of a level
// above its last whole one belong to it).
TCellNearest::Bounds cellBounds(std::size_t cell, int shift) {
    const int bits = 8 - shift;
    TCellNearest::Bounds box{};
    for (int channel = 0; channel < 3; ++channel) {
        box.low[channel] = (int(cell >> (channel * bits)) & ((1 << bits) - 1)) << shift;
        box.high[channel] = box.low[channel] + (1 << shift);
    }
    return box;
}

// The block holding a cell: the cell's coordinates halved.
std::size_t blockOf(std::size_t cell) {
    constexpr std::size_t mask = (std::size_t(1) << kCellBits) - 1;
    std::size_t block = 0;
    for (int channel = 0; channel < 3; ++channel) {
        block |= ((cell >> (channel * kCellBits) & mask) >> 1) << (channel * (kCellBits - 1));
    }
    return block;
}

} // namespace

TCellNearest::TCellNearest(std::span<const ColorPoint> palette)
    : palette_(palette.begin(), palette.end()), start_(kCells, 0), count_(kCells, 0),
      blocks_(kBlocks) {
    for (const ColorPoint& c : palette) {
        red_.push_back(int(std::lround(c.red)));
        green_.push_back(int(std::lround(c.green)));
        blue_.push_back(int(std::lround(c.blue)));
        allEntries_.push_back(std::uint8_t(allEntries_.size()));
    }
    least_.resize(palette.size());
}

std::vector<std::uint8_t> TCellNearest::possibleNearest(const Bounds& box,
                                                        std::span<const std::uint8_t> entries) {
    int bound = std::numeric_limits<int>::max();
    for (const std::uint8_t i : entries) {
        least_[i] = leastSquare(red_[i], box.low[0], box.high[0]) +
                    leastSquare(green_[i], box.low[1], box.high[1]) +
                    leastSquare(blue_[i], box.low[2], box.high[2]);
        bound = std::min(bound, mostSquare(red_[i], box.low[0], box.high[0]) +
                                    mostSquare(green_[i], box.low[1], box.high[1]) +
                                    mostSquare(blue_[i], box.low[2], box.high[2]));
    }
    std::vector<std::uint8_t> possible;
    for (const std::uint8_t i : entries) {
        if (least_[i] <= bound) {
            possible.push_back(i);
        }
    }
    return possible;
}

const std::vector<std::uint8_t>& TCellNearest::entriesOfBlock(std::size_t cell) {
    const std::size_t block = blockOf(cell);
    if (blocks_[block].empty()) {
        blocks_[block] = possibleNearest(cellBounds(block, kCellShift + 1), allEntries_);
    }
    return blocks_[block];
}

std::uint32_t TCellNearest::candidatesOf(std::size_t cell) {
    // Taken from the block's entries only, the bound may be looser than over all; the
    // list is then longer, never short of an entry that can be nearest.
    const std::vector<std::uint8_t> possible =
        possibleNearest(cellBounds(cell, kCellShift), entriesOfBlock(cell));
    const std::size_t first = candidates_.size();
    for (const std::uint8_t i : possible) {
        candidates_.push_back({palette_[i], float(least_[i]), int(i)});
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
                             std::size_t(cellCoordinate(c.green)) << kCellBits |
                             std::size_t(cellCoordinate(c.blue)) << (2 * kCellBits);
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
