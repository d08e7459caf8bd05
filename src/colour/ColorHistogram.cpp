#include "colour/ColorHistogram.h"

#include <array>
#include <memory>
#include <optional>

namespace pelmora {

namespace {

constexpr std::size_t kCellCount = 1 << 18;
constexpr std::uint32_t kNoSlot = ~std::uint32_t(0);

struct CellSums {
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    std::uint64_t count = 0;
};

std::size_t cellOf(Color c) {
    return std::size_t((redOf(c) >> 2) | (greenOf(c) >> 2) << 6 | (blueOf(c) >> 2) << 12);
}

// Up to this many distinct colours are kept as they are: steps of one level, as in
// smooth ramps, must not be merged into one cell.
constexpr std::size_t kMostExact = 1 << 15;
constexpr std::size_t kExactSlots = 4 * kMostExact; // open addressing, never over 1/4 full

struct ExactCount {
    Color color;
    std::uint32_t count;
};

// Every distinct colour with its count in the order first met, or none when there are
// more than kMostExact.
std::optional<std::vector<WeightedColor>> exactHistogram(const Bitmap& source24,
                                                         std::span<const std::uint8_t> seeThrough) {
    std::vector<std::uint32_t> slots(kExactSlots, kNoSlot);
    std::vector<ExactCount> counts;
    bool tooMany = false;
    forEachOpaquePixel(source24, seeThrough, [&](int, int, Color c) {
        if (tooMany) {
            return;
        }
        std::size_t h = (std::size_t(c) * 0x9E3779B1u) >> 12 & (kExactSlots - 1);
        while (slots[h] != kNoSlot && counts[slots[h]].color != c) {
            h = (h + 1) & (kExactSlots - 1);
        }
        if (slots[h] == kNoSlot) {
            tooMany = counts.size() == kMostExact;
            slots[h] = std::uint32_t(counts.size());
            counts.push_back({c, 0});
        }
        ++counts[slots[h]].count;
    });
    if (tooMany) {
        return std::nullopt;
    }
    std::vector<WeightedColor> result;
    result.reserve(counts.size());
    for (const ExactCount& e : counts) {
        result.push_back({pointOf(e.color), float(e.count)});
    }
    return result;
}

} // namespace

std::vector<WeightedColor> colorHistogram(const Bitmap& source24,
                                          std::span<const std::uint8_t> seeThrough) {
    if (auto exact = exactHistogram(source24, seeThrough)) {
        return *exact;
    }
    // Only the cells met get sums; the table maps a cell to its place among them.
    auto slotOfCell = std::make_unique<std::array<std::uint32_t, kCellCount>>();
    slotOfCell->fill(kNoSlot);
    std::vector<CellSums> sums;
    forEachOpaquePixel(source24, seeThrough, [&](int, int, Color c) {
        std::uint32_t& slot = (*slotOfCell)[cellOf(c)];
        if (slot == kNoSlot) {
            slot = std::uint32_t(sums.size());
            sums.emplace_back();
        }
        CellSums& s = sums[slot];
        s.red += redOf(c);
        s.green += greenOf(c);
        s.blue += blueOf(c);
        ++s.count;
    });
    std::vector<WeightedColor> result;
    result.reserve(sums.size());
    for (const CellSums& s : sums) {
        const double n = double(s.count);
        result.push_back(
            {{float(double(s.red) / n), float(double(s.green) / n), float(double(s.blue) / n)},
             float(n)});
    }
    return result;
}

} // namespace pelmora
