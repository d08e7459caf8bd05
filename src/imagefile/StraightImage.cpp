/*
 * Pairs a bitmap's 24-bit colours with a mask of its see-through pixels, chosen by palette index.
 * The single-index form marks one flag and hands on to the many-index form, which takes the mask
 * from the indexed bitmap and the colours from a converted copy. A bitmap that is 24-bit or has no
 * palette goes the opaque way and gets an empty mask.
 */
#include "imagefile/StraightImage.h"

#include <utility>

namespace pelmora {

namespace {

Bitmap as24Bit(const Bitmap& bitmap) {
    Bitmap copy = bitmap;
    copy.setPixelFormat(PixelFormat::pf24bit);
    return copy;
}

} // namespace

SeeThroughMask pixelsWithIndices(const Bitmap& bitmap, const std::vector<bool>& indices) {
    SeeThroughMask mask(bitmap.width(), bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* out = mask.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            const unsigned index = bitmap.pixelIndex(x, y);
            // An index beyond the end of the flags counts as shown: with 3 flags, index 5 gives 0.
            out[x] = index < indices.size() && indices[index] ? 1 : 0;
        }
    }
    return mask;
}

StraightImage straightFromPaletteEntries(const Bitmap& bitmap, const std::vector<bool>& seeThrough,
                                         TOwnTransparency kind) {
    if (bitmap.pixelFormat() == PixelFormat::pf24bit || bitmap.palette().empty()) {
        return straightOpaque(bitmap);
    }
    return {as24Bit(bitmap), pixelsWithIndices(bitmap, seeThrough), kind};
}

StraightImage straightFromPaletteEntry(const Bitmap& bitmap, unsigned index,
                                       TOwnTransparency kind) {
    std::vector<bool> marked(256);
    // An index of 256 or more marks nothing, so the mask then has no see-through pixel.
    if (index < marked.size()) {
        marked[index] = true;
    }
    return straightFromPaletteEntries(bitmap, marked, kind);
}

StraightImage straightOpaque(Bitmap bitmap) {
    bitmap.setPixelFormat(PixelFormat::pf24bit);
    return {std::move(bitmap), SeeThroughMask(), TOwnTransparency::none};
}

} // namespace pelmora
