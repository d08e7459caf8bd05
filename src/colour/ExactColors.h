#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// The distinct colours of the shown pixels of a 24-bit bitmap (those `seeThrough` does not
// mark; an empty mask marks none), in the order they first appear, rows from the top; none
// as soon as there are more than `limit` (at most 256). Throws EInvalidGraphicOperation for
// another pixel format or a mask of another size.
std::optional<std::vector<Color>>
shownColorsOf(const Bitmap& image, const SeeThroughMask& seeThrough, std::size_t limit);

// The lowest colour value that is none of `used`.
Color unusedColor(std::span<const Color> used);

// The image in exactly `colors` (as shownColorsOf gives them): an 8-bit bitmap with a
// palette of 256 entries in which every shown pixel has its own colour. With `zeroUnused`,
// entry 0 holds a colour no pixel has, see-through pixels take it and the colours follow
// from entry 1 (at most 255); without, the colours start at entry 0 (at most 256) and no
// pixel may be see-through. Entries after the colours repeat the unused colour. Throws
// EInvalidGraphicOperation for too many colours, a see-through pixel without `zeroUnused`,
// or a shown pixel whose colour is not among `colors`.
std::unique_ptr<Bitmap> remapExactly(const Bitmap& image, const SeeThroughMask& seeThrough,
                                     std::span<const Color> colors, bool zeroUnused);

} // namespace pelmora
