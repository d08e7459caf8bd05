/*
 * Turns a BMP file or an icon's DIB held in memory into a Bitmap. Each entry point parses the
 * header first, because the colour table and the pixels are located and sized from it. A file
 * states where its pixels start, while for an icon that position is computed from the end of the
 * colour table.
 */
#include "platform/BmpReader.h"

#include "platform/DibHeader.h"
#include "platform/DibPixels.h"

namespace pelmora {

namespace {

constexpr std::size_t kFileHeader = 14;

Palette colorTableBefore(const ByteReader& in, const DibHeader& h, std::size_t pixelOffset) {
    if (h.bits > 8) {
        return Palette();
    }
    // A pixel offset inside the header says nothing about where the table ends.
    return readDibColorTable(in, h, pixelOffset > h.tableOffset ? pixelOffset : in.size());
}

std::vector<std::uint8_t> readIconMask(const ByteReader& in, std::size_t offset,
                                       const DibHeader& h) {
    const std::size_t stride = AlignedRowBytes(std::size_t(h.width), 1, 32);
    // A cut-off mask gives an empty vector instead of an error, so the icon still loads.
    if (!in.has(offset, stride * std::size_t(h.height))) {
        return {};
    }
    const auto bits = in.bytes(offset, stride * std::size_t(h.height));
    std::vector<std::uint8_t> mask(std::size_t(h.width * h.height));
    for (std::int64_t y = 0; y < h.height; ++y) {
        // The mask is stored bottom-up, so output row 0 comes from the last stored row.
        const std::uint8_t* row = bits.data() + std::size_t(h.height - 1 - y) * stride;
        for (std::int64_t x = 0; x < h.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            mask[std::size_t(y * h.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    return mask;
}

} // namespace

Bitmap readBmp(std::span<const std::uint8_t> data) {
    const ByteReader in(data, "Invalid bitmap");
    if (in.size() < kFileHeader || in.u16(0) != 0x4D42) {
        in.fail("missing BM signature");
    }
    const std::size_t pixelOffset = in.u32(10);
    const DibHeader h = readDibHeader(in, kFileHeader);
    dibPixelFormat(in, h.bits); // an unknown depth fails before the colour table is read
    Palette palette = colorTableBefore(in, h, pixelOffset);
    DibPixels pixels = decodeDibPixels(in, pixelOffset, h, false);
    return Bitmap::fromRows(int(h.width), int(h.height), pixels.format, std::move(palette),
                            std::move(pixels.rows));
}

IconDib readIconDib(std::span<const std::uint8_t> data) {
    const ByteReader in(data, "Invalid icon image");
    DibHeader h = readDibHeader(in, 0);
    // A stored height of 64 means 32 image rows plus 32 mask rows. A stored 1 halves to 0, hence
    // the second zero check.
    h.height /= 2;
    if (h.height == 0 || h.topDown) {
        in.fail("invalid icon height");
    }
    // RLE data has no fixed length, so the mask position computed below would not hold for it.
    if (h.compression != DibCompression::rgb && h.compression != DibCompression::bitfields) {
        in.fail("unsupported compression " + std::to_string(h.compressionCode));
    }
    // Plain 32-bit headers get no alpha mask from readDibHeader; setting one makes decodeDibPixels
    // extract the top byte as alpha.
    if (h.bits == 32 && h.compression == DibCompression::rgb) {
        h.masks[3] = 0xFF000000u;
    }
    const std::size_t pixelOffset = h.tableOffset + h.tableCount * h.tableEntrySize;
    Palette palette = colorTableBefore(in, h, pixelOffset);
    DibPixels pixels = decodeDibPixels(in, pixelOffset, h, true);
    const std::size_t colorBytes =
        AlignedRowBytes(std::size_t(h.width), h.bits, 32) * std::size_t(h.height);
    IconDib icon;
    icon.mask = readIconMask(in, pixelOffset + colorBytes, h);
    icon.alpha = std::move(pixels.alpha);
    icon.image.assign(int(h.width), int(h.height), pixels.format, std::move(palette),
                      std::move(pixels.rows));
    return icon;
}

} // namespace pelmora
