/*
 * Decodes an 8-bit palette PNG straight into a bitmap of the same depth, taking size and palette
 * from the decoder before it reads the rows.
 */
#include "imagefile/IndexedPng.h"

#include "imagefile/PngDecode.h"
#include "platform/Exceptions.h"

namespace pelmora {

namespace {

constexpr int kPaletteType = 3;

} // namespace

Bitmap readIndexedPng(std::span<const std::uint8_t> data) {
    PngDecoder decoder(data);
    const PngHeader& h = decoder.header();
    // Palette files of 1, 2 or 4 bits are refused as well.
    if (h.colorType != kPaletteType || h.bitDepth != 8) {
        throw EInvalidGraphic("Not an 8-bit palette PNG");
    }
    Bitmap image(h.width, h.height, PixelFormat::pf8bit); // checks the size first
    image.replaceColors(Palette(decoder.palette()));
    decoder.readRows({image.scanLine(0), image.rowBytes() * std::size_t(h.height)},
                     image.rowBytes());
    return image;
}

} // namespace pelmora
