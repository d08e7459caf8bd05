#pragma once

#include "colour/ColorPoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// Nearest palette entry by squared RGB distance, lowest index on ties, for the many
// lookups of a remap. Colour space is cut into cells of 8 x 8 x 8 levels (4 x 4 x 4 for a
// crowded palette); the first
// lookup in a cell lists the entries that can be nearest to some colour of the cell
// (those whose least distance to the cell is within the smallest greatest distance of
// any entry), sorted by that least distance, and every lookup in the cell scans only
// them, stopping at the first that cannot beat the best found. A cell's list is drawn
// from the list of the block of 2 x 2 x 2 cells around it, made the same way, since what
// can be nearest somewhere in a cell can be nearest somewhere in its block.
class TCellNearest {
public:
    // The entries (at most 256) are whole levels, as a palette of bytes has.
    explicit TCellNearest(std::span<const ColorPoint> palette);

    // A box of levels, per channel from low to high.
    struct Bounds {
        int low[3];
        int high[3];
    };

    // `c` has channels in 0 .. 255.
    int nearest(const ColorPoint& c);

private:
    struct Candidate {
        ColorPoint color;
        float least; // least squared distance to the cell
        int index;
    };

    std::uint32_t candidatesOf(std::size_t cell);
    const std::vector<std::uint8_t>& entriesOfBlock(std::size_t cell);
    // Of `entries`, those that can be nearest somewhere in `box`; their least distances
    // to it stay in least_, by entry.
    std::vector<std::uint8_t> possibleNearest(const Bounds& box,
                                              std::span<const std::uint8_t> entries);
    int nearestOfAll(const ColorPoint& c) const;

    std::vector<ColorPoint> palette_;
    int shift_;                                   // a cell is 1 << shift_ levels a side
    int bits_;                                    // of a cell's coordinate, per channel
    std::vector<int> red_, green_, blue_, least_; // the entries by channel, for the cell lists
    // Per cell one past the start of its list in candidates_, 0 while not yet made.
    std::vector<std::uint32_t> start_;
    std::vector<std::uint16_t> count_;
    std::vector<Candidate> candidates_;
    std::vector<std::uint8_t> allEntries_;
    // Per block, its entries once made: never none, as the entry whose farthest point from
    // the block is nearest is among them.
    std::vector<std::vector<std::uint8_t>> blocks_;
};

} // namespace pelmora
