#pragma once

#include "colour/ColorPoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// Nearest palette entry by squared RGB distance, lowest index on ties, for the many
// lookups of a remap. Colour space is cut into cells of 8 x 8 x 8 levels; the first
// lookup in a cell lists the entries that can be nearest to some colour of the cell
// (those whose least distance to the cell is within the smallest greatest distance of
// any entry), sorted by that least distance, and every lookup in the cell scans only
// them, stopping at the first that cannot beat the best found.
class TCellNearest {
public:
    // The entries are whole levels, as a palette of bytes has.
    explicit TCellNearest(std::span<const ColorPoint> palette);

    // `c` has channels in 0 .. 255.
    int nearest(const ColorPoint& c);

private:
    struct Candidate {
        ColorPoint color;
        float least; // least squared distance to the cell
        int index;
    };

    std::uint32_t candidatesOf(std::size_t cell);
    int nearestOfAll(const ColorPoint& c) const;

    std::vector<ColorPoint> palette_;
    std::vector<int> red_, green_, blue_, least_; // the entries by channel, for the cell lists
    // Per cell one past the start of its list in candidates_, 0 while not yet made.
    std::vector<std::uint32_t> start_;
    std::vector<std::uint16_t> count_;
    std::vector<Candidate> candidates_;
};

} // namespace pelmora
