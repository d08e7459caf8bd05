#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// Up to `slots` colours for the opaque pixels of a 24-bit bitmap: the image's own colours
// in the order first met when they fit, else a fit that keeps the squared error of the
// pixels low (median cut over a colour histogram refined by k-means), rounded to bytes.
std::vector<Color> fitPalette(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                              int slots);

} // namespace pelmora
