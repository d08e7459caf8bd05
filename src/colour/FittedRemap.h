#pragma once

#include "colour/ColorPoint.h"
#include "colour/Ditherers.h"

#include <cstdint>
#include <span>

namespace pelmora {

// Where the indices go: `height` rows of `stride` bytes.
struct IndexRows {
    std::uint8_t* data;
    std::size_t stride;
};

// Maps each opaque pixel of a 24-bit bitmap to its nearest entry of `palette`, stored as
// `firstIndex` + entry; see-through pixels get index 0. With a dither kind other than
// dkNone the error is diffused by that kind's kernel in serpentine order, damped and
// bounded so that it breaks up banding without piling up into noise: only a part of each
// pixel's error is carried, and no channel carries more than a few levels. See-through
// pixels neither take nor pass on error. The same input always gives the same indices.
void remapToPalette(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                    std::span<const ColorPoint> palette, int firstIndex, TDitherKind dither,
                    IndexRows out);

} // namespace pelmora
