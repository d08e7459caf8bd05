#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <vector>

namespace pelmora {

// Up to `slots` colours for the opaque pixels of a 24-bit bitmap, fitted to keep the
// squared error of the pixels low (median cut over a colour histogram refined by
// k-means) and rounded to bytes.
// `slots` is at most 256.
std::vector<Color> fitPalette(const Bitmap& source24, const SeeThroughMask& seeThrough, int slots);

} // namespace pelmora
