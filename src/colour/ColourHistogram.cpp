/*
 * Reduces a bitmap's opaque pixels in one pass to the mean colour and pixel count of each occupied
 * colour cell. A table leads from a cell to its sums, which are turned into means at the end in
 * the order the cells were first met.
 */
#include "colour/ColourHistogram.h"

#include <array>
#include <memory>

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
    // Six top bits per channel make an 18-bit index below kCellCount: (255, 0, 4) gives 63 + 4096
    // = 4159.
    return std::size_t((redOf(c) >> 2) | (greenOf(c) >> 2) << 6 | (blueOf(c) >> 2) << 12);
}

} // namespace

std::vector<WeightedColour> colourHistogram(const Bitmap& source24,
                                            std::span<const std::uint8_t> seeThrough) {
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
        // Taken only after emplace_back, which may move the sums.
        CellSums& s = sums[slot];
        s.red += redOf(c);
        s.green += greenOf(c);
        s.blue += blueOf(c);
        ++s.count;
    });
    std::vector<WeightedColour> result;
    result.reserve(sums.size());
    for (const CellSums& s : sums) {
        // Never 0, as a slot is made only for a pixel that is then counted.
        const double n = double(s.count);
        result.push_back(
            {{float(double(s.red) / n), float(double(s.green) / n), float(double(s.blue) / n)},
             float(n)});
    }
    return result;
}

} // namespace pelmora
