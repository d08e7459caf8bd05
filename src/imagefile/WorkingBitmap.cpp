/*
 * Holds what a writer of 256-colour files needs from a bitmap: a check that its shape can be
 * stored, and its palette flattened to bytes. The check comes first, since the flattened length
 * follows the palette's real size.
 */
#include "imagefile/WorkingBitmap.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <string>

namespace pelmora {

void requireWorkingBitmap(const Bitmap& bitmap, std::string_view format) {
    if (bitmap.pixelFormat() != PixelFormat::pf8bit) {
        throw EInvalidGraphic(
            formatText("Cannot save as %s: the image has %s bits per pixel, 8 are needed",
                       {format, std::to_string(bitsPerPixel(bitmap.pixelFormat()))}));
    }
    if (bitmap.palette().size() != Palette::kMaxEntries) {
        throw EInvalidGraphic(
            formatText("Cannot save as %s: the image has %s palette colours, 256 are needed",
                       {format, std::to_string(bitmap.palette().size())}));
    }
}

std::vector<std::uint8_t> paletteRgb(const Palette& palette) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(3 * palette.size());
    for (const PaletteEntry& entry : palette.entries()) {
        // Entry i lands at byte 3 * i, so 256 entries give 768 bytes.
        rgb.insert(rgb.end(), {entry.peRed, entry.peGreen, entry.peBlue});
    }
    return rgb;
}

} // namespace pelmora
