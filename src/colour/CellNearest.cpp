#include "colour/CellNearest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelmora {

namespace {

// A palette whose entries lie closer than this to each other on average (a smooth
// picture's, a level or two apart) gets cells of 4 levels: cells of 8 would list dozens of
// entries each. A spread palette (a photograph's) keeps cells of 8, whose lists are made
// in a quarter of the cells a photograph meets.
constexpr double kCrowded = 4;
// Photographs list about 30,000 candidates in all; this bounds the lists (5 MiB) however
// crowded a palette is, and cells met after that are answered by looking at every entry.
constexpr std::size_t kMostCandidates = std::size_t(1) << 18;

int cellCoordinate(float v, int shift) {
    return std::clamp(int(v), 0, 255) >> shift;
}

// The mean distance from some 32 entries to the nearest entry of another colour: enough to
// tell a crowded palette from a spread one, at an eighth of the cost of all.
double meanSpacing(std::span<const ColorPoint> palette) {
    const std::size_t stride = std::max<std::size_t>(1, palette.size() / 32);
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < palette.size(); i += stride, ++counted) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const ColorPoint& other : palette) {
            const float d = squaredDistance(palette[i], other);
            nearest = d > 0 ? std::min(nearest, d) : nearest;
        }
        sum += std::isinf(nearest) ? 255.0 : std::sqrt(double(nearest));
    }
    return counted == 0 ? 255.0 : sum / double(counted);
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

// The block holding a cell of `bits` bits a channel: the cell's coordinates halved.
std::size_t blockOf(std::size_t cell, int bits) {
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    std::size_t block = 0;
    for (int channel = 0; channel < 3; ++channel) {
        block |= ((cell >> (channel * bits) & mask) >> 1) << (channel * (bits - 1));
    }
    return block;
}

} // namespace

TCellNearest::TCellNearest(std::span<const ColorPoint> palette)
    : palette_(palette.begin(), palette.end()), shift_(meanSpacing(palette) < kCrowded ? 2 : 3),
      bits_(8 - shift_), start_(std::size_t(1) << (3 * bits_), 0),
      count_(std::size_t(1) << (3 * bits_), 0), blocks_(std::size_t(1) << (3 * (bits_ - 1))) {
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
    const std::size_t block = blockOf(cell, bits_);
    if (blocks_[block].empty()) {
        blocks_[block] = possibleNearest(cellBounds(block, shift_ + 1), allEntries_);
    }
    return blocks_[block];
}

std::uint32_t TCellNearest::candidatesOf(std::size_t cell) {
    // Taken from the block's entries only, the bound may be looser than over all; the
    // list is then longer, never short of an entry that can be nearest.
    const std::vector<std::uint8_t> possible =
        possibleNearest(cellBounds(cell, shift_), entriesOfBlock(cell));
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
    const std::size_t cell = std::size_t(cellCoordinate(c.red, shift_)) |
                             std::size_t(cellCoordinate(c.green, shift_)) << bits_ |
                             std::size_t(cellCoordinate(c.blue, shift_)) << (2 * bits_);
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
