#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <cstdint>

namespace pelmora {

// What a source says about its own see-through pixels.
enum class TOwnTransparency : std::uint8_t {
    none,         // nothing of its own (JPEG, BMP of more than 8 bits, PNG without tRNS or alpha)
    alpha,        // alpha below 128: alpha channel, tRNS, a GIF's transparent index, an icon mask
    paletteEntry, // an indexed source without alpha: the game draws its entry 0 see-through
};

// A source's pixels in their own colours, not drawn over anything, beside the pixels that
// are see-through. Colours of see-through pixels are kept as stored.
struct StraightImage {
    Bitmap colors;             // 24 bits
    SeeThroughMask seeThrough; // empty for `none`, else of the image's size
    TOwnTransparency kind = TOwnTransparency::none;
};

// The straight image of an indexed bitmap whose pixels of palette index `index` are what
// the game leaves out; a 24-bit bitmap has none of its own.
StraightImage straightFromPaletteEntry(const Bitmap& bitmap, unsigned index,
                                       TOwnTransparency kind = TOwnTransparency::paletteEntry);

// The same with the pixels of every palette index marked in `seeThrough` (one flag per
// entry) left out.
StraightImage straightFromPaletteEntries(const Bitmap& bitmap, const std::vector<bool>& seeThrough,
                                         TOwnTransparency kind);

// A bitmap taken as it is, with no transparency of its own.
StraightImage straightOpaque(Bitmap bitmap);

// The pixels of an indexed bitmap whose palette index is in `indices` (one flag per entry).
SeeThroughMask pixelsWithIndices(const Bitmap& bitmap, const std::vector<bool>& indices);

} // namespace pelmora
