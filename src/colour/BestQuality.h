#pragma once

#include "colour/Ditherers.h"
#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <memory>

namespace pelmora {

// The best-quality reduction: a palette fitted to the image (variance-based median cut
// over a colour histogram, refined by k-means), then each pixel mapped to its nearest
// entry, with the error of `dither` diffused (damped and bounded) unless it is dkNone.
//
// What the caller may rely on:
// - The result is a new 8-bit bitmap of the source's size; the source is not changed.
// - `seeThrough` is empty or of the source's size. With a mask (any mask that is not
//   empty, even one without see-through pixels), exactly the see-through
//   pixels have index 0; they count for nothing in the fit and neither take nor pass on
//   dithering error. The fitted colours are entries 1..255 and entry 0 holds the lowest
//   colour value none of them has (unusedColor), so that no opaque pixel maps to it even
//   by colour.
// - Without a mask every entry is a fitted colour and index 0 is one of them.
// - When the opaque pixels have at most 256 distinct colours (255 with a mask), the result
//   is remapExactly's for them (shownColorsOf): every opaque pixel keeps its colour,
//   whatever `dither`.
// - The palette has 256 entries. The same input always gives the same bytes.
// Throws EInvalidGraphicOperation, changing nothing, for a source that is not 24-bit, a
// mask of the wrong size or a dither kind above dkBurkes.
std::unique_ptr<Bitmap> reduceBestQuality(const Bitmap& source24, TDitherKind dither,
                                          const SeeThroughMask& seeThrough = {});

} // namespace pelmora
