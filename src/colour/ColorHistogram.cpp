#include "colour/ColorHistogram.h"

#include "platform/SpareCores.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>

namespace pelmora {

namespace {

constexpr std::size_t kCellCount = 1 << 18;
constexpr std::uint32_t kNoSlot = ~std::uint32_t(0);
// Rows a part of the image is tallied in at least, where idle cores share the tally.
constexpr std::size_t kRowsPerPart = 64;

struct CellSums {
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    std::uint64_t count = 0;

    void add(const CellSums& other) {
        red += other.red;
        green += other.green;
        blue += other.blue;
        count += other.count;
    }
};

std::size_t cellOf(Color c) {
    return std::size_t((redOf(c) >> 2) | (greenOf(c) >> 2) << 6 | (blueOf(c) >> 2) << 12);
}

// Up to this many distinct colours are kept as they are: steps of one level, as in
// smooth ramps, must not be merged into one cell.
constexpr std::size_t kMostExact = 1 << 15;
constexpr std::size_t kExactSlots = 4 * kMostExact; // open addressing, never over 1/4 full

// Each distinct colour of some rows with its count, in the order first met; gives up past
// kMostExact colours.
class ExactTally {
public:
    ExactTally() : slots_(kExactSlots, kNoSlot) {}

    void add(Color c, std::uint32_t count) {
        if (tooMany_) {
            return;
        }
        std::size_t h = (std::size_t(c) * 0x9E3779B1u) >> 12 & (kExactSlots - 1);
        while (slots_[h] != kNoSlot && counts_[slots_[h]].color != c) {
            h = (h + 1) & (kExactSlots - 1);
        }
        if (slots_[h] == kNoSlot) {
            tooMany_ = counts_.size() == kMostExact;
            slots_[h] = std::uint32_t(counts_.size());
            counts_.push_back({c, 0});
        }
        counts_[slots_[h]].count += count;
    }
    // Another part's colours, as if its rows were tallied after these.
    void join(const ExactTally& later) {
        tooMany_ = tooMany_ || later.tooMany_;
        for (const Entry& e : later.counts_) {
            add(e.color, e.count);
        }
    }
    bool tooMany() const { return tooMany_; }
    std::vector<WeightedColor> colors() const {
        std::vector<WeightedColor> result;
        result.reserve(counts_.size());
        for (const Entry& e : counts_) {
            result.push_back({pointOf(e.color), float(e.count)});
        }
        return result;
    }

private:
    struct Entry {
        Color color;
        std::uint32_t count;
    };
    std::vector<std::uint32_t> slots_;
    std::vector<Entry> counts_;
    bool tooMany_ = false;
};

// The sums of each cell of 4 x 4 x 4 levels that some rows meet, in the order first met.
class CellTally {
public:
    CellTally() : slotOfCell_(std::make_unique<std::array<std::uint32_t, kCellCount>>()) {
        slotOfCell_->fill(kNoSlot);
    }

    void add(std::size_t cell, const CellSums& sums) {
        std::uint32_t& slot = (*slotOfCell_)[cell];
        if (slot == kNoSlot) {
            slot = std::uint32_t(sums_.size());
            sums_.emplace_back();
            cells_.push_back(std::uint32_t(cell));
        }
        sums_[slot].add(sums);
    }
    void add(Color c) { add(cellOf(c), {redOf(c), greenOf(c), blueOf(c), 1}); }
    void join(const CellTally& later) {
        for (std::size_t i = 0; i < later.sums_.size(); ++i) {
            add(later.cells_[i], later.sums_[i]);
        }
    }
    std::vector<WeightedColor> colors() const {
        std::vector<WeightedColor> result;
        result.reserve(sums_.size());
        for (const CellSums& s : sums_) {
            const double n = double(s.count);
            result.push_back(
                {{float(double(s.red) / n), float(double(s.green) / n), float(double(s.blue) / n)},
                 float(n)});
        }
        return result;
    }

private:
    std::unique_ptr<std::array<std::uint32_t, kCellCount>> slotOfCell_;
    std::vector<CellSums> sums_;
    std::vector<std::uint32_t> cells_;
};

// The rows tallied in parts, on idle cores where there are any, and the parts joined in
// row order: the same tally, in the same order, as one pass from the top.
template <class Tally, class Add>
Tally tallyRows(const Bitmap& source24, std::span<const std::uint8_t> seeThrough, Add add) {
    std::mutex partsLock;
    std::vector<std::pair<std::size_t, Tally>> parts;
    splitOverSpareCores(std::size_t(source24.height()), kRowsPerPart,
                        [&](std::size_t top, std::size_t bottom) {
                            Tally tally;
                            forEachOpaquePixel(
                                source24, seeThrough, [&](int, int, Color c) { add(tally, c); },
                                int(top), int(bottom));
                            const std::lock_guard<std::mutex> hold(partsLock);
                            parts.emplace_back(top, std::move(tally));
                        });
    std::sort(parts.begin(), parts.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Tally whole = std::move(parts.front().second);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        whole.join(parts[i].second);
    }
    return whole;
}

} // namespace

std::vector<WeightedColor> colorHistogram(const Bitmap& source24,
                                          std::span<const std::uint8_t> seeThrough) {
    if (source24.height() == 0) {
        return {};
    }
    const ExactTally exact =
        tallyRows<ExactTally>(source24, seeThrough, [](ExactTally& t, Color c) { t.add(c, 1); });
    if (!exact.tooMany()) {
        return exact.colors();
    }
    return tallyRows<CellTally>(source24, seeThrough, [](CellTally& t, Color c) { t.add(c); })
        .colors();
}

} // namespace pelmora
