#pragma once

#include "colour/ColorPoint.h"

#include <span>
#include <vector>

namespace pelmora {

// Lloyd's k-means over weighted colours: each pass gives every colour to its nearest
// entry and moves every entry to the weighted mean of its colours, which never raises
// the total squared error. `entryOf` holds each colour's entry before and after; an entry
// left without colours moves to the colour worst served, so that no entry is wasted.
// Stops after `maxPasses` or when a pass moves no colour.
void refineByKMeans(std::vector<ColorPoint>& palette, std::span<const WeightedColor> colors,
                    std::vector<int>& entryOf, int maxPasses);

} // namespace pelmora
