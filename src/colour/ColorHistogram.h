#pragma once

#include "colour/ColorPoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// The opaque pixels of a 24-bit bitmap as weighted colours: each distinct colour with its
// count when there are at most 32768, else gathered into cells of 4 x 4 x 4 levels: one
// weighted colour per cell that holds pixels, at the mean of its pixels and weighted by
// their count, in the order the cells are first met (rows top to bottom). Means rather
// than cell centres keep the fit accurate while the cells keep it small.
std::vector<WeightedColor> colorHistogram(const Bitmap& source24,
                                          std::span<const std::uint8_t> seeThrough);

} // namespace pelmora
