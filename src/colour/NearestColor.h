#pragma once

#include "colour/ColorPoint.h"

#include <span>
#include <vector>

namespace pelmora {

// Nearest palette entry by squared RGB distance, lowest index on ties. The entries are
// kept sorted by red + green + blue, and a search walks out from a guess in both
// directions until that sum alone rules out every entry further away; a guess that lies
// closer than half way to its own nearest neighbour is the answer at once. Good guesses
// (the previous pixel's answer, a colour's previous cluster) make most searches short.
class TNearestColor {
public:
    explicit TNearestColor(std::span<const ColorPoint> palette);

    int size() const { return int(index_.size()); }

    // The nearest entry to `c`; `guess` is any valid index.
    int nearest(const ColorPoint& c, int guess) const;

private:
    float distanceTo(std::size_t sorted, const ColorPoint& c) const {
        const float dr = red_[sorted] - c.red, dg = green_[sorted] - c.green,
                    db = blue_[sorted] - c.blue;
        return dr * dr + dg * dg + db * db;
    }

    // By place in the sorted order.
    std::vector<float> key_, red_, green_, blue_;
    std::vector<int> index_;
    // By palette index: the place in the sorted order, and a quarter of the squared
    // distance to the nearest other entry.
    std::vector<int> placeOf_;
    std::vector<float> clearRadius_;
};

} // namespace pelmora
