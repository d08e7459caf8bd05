#pragma once

#include "colour/ColorPoint.h"

#include <span>
#include <vector>

namespace pelmora {

// A first palette for a set of weighted colours, and which entry each colour went to.
struct InitialPalette {
    std::vector<ColorPoint> colors;
    std::vector<int> entryOf; // per input colour
};

// Variance-based median cut: starting from one box holding every colour, the box with
// the largest squared error is split, along its channel of largest variance, where the
// two halves' squared errors add up least, until there are `maxColors` boxes or none
// can be split. Each box gives its weighted mean. Deterministic: ties keep input order.
InitialPalette medianCutPalette(std::span<const WeightedColor> colors, int maxColors);

} // namespace pelmora
