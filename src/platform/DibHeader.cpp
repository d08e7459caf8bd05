/*
 * Reduces the different DIB header layouts to one DibHeader and reads the colour table it
 * describes. readDibHeader picks the layout from the declared length, then settles compression,
 * orientation and size before the masks and the table position, which depend on them.
 * readDibColorTable needs that finished header and builds the Palette from it.
 */
#include "platform/DibHeader.h"

#include "platform/Bitmap.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pelmora {

namespace {

constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kInfoHeader = 40;

bool isWindowsHeader(std::size_t size) {
    return size == kInfoHeader || size == 52 || size == 56 || size == 108 || size == 124;
}

// OS/2 2.x headers are 16 to 64 bytes long; fields beyond their length are zero.
bool isOs2Header(std::size_t size) {
    // Sizes 40, 52 and 56 fall inside this range but belong to the Windows layouts, so they are
    // excluded.
    return size >= 16 && size <= 64 && !isWindowsHeader(size);
}

// An RLE or bit-field code at a depth it does not fit becomes `other`, which decodeDibPixels
// rejects, naming the raw code.
DibCompression windowsCompression(std::uint32_t code, unsigned bits) {
    switch (code) {
    case 0:
        return DibCompression::rgb;
    case 1:
        return bits == 8 ? DibCompression::rle8 : DibCompression::other;
    case 2:
        return bits == 4 ? DibCompression::rle4 : DibCompression::other;
    case 3: // BI_BITFIELDS
    case 6: // BI_ALPHABITFIELDS
        return (bits == 16 || bits == 32) ? DibCompression::bitfields : DibCompression::other;
    default:
        return DibCompression::other;
    }
}

// Masks follow a 40-byte header and sit inside the larger ones, at the same place.
void readMasks(const ByteReader& in, std::size_t at, DibHeader& h) {
    // A 52-byte header ends right after three masks (40 + 12); the fourth needs 56 bytes or code
    // 6.
    const bool withAlpha = h.compressionCode == 6 || h.headerSize >= 56;
    for (std::size_t i = 0; i < (withAlpha ? 4u : 3u); ++i) {
        h.masks[i] = in.u32(at + kInfoHeader + 4 * i);
    }
}

void defaultMasks(DibHeader& h) {
    if (h.bits == 16) {
        // Five bits per channel, with the top bit unused.
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.bits == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
}

std::size_t tableOffsetOf(std::size_t at, const DibHeader& h) {
    std::size_t extra = 0;
    // Only the 40-byte header has its masks outside it: in a file, at 14 with code 3, the table
    // starts at 14 + 40 + 12 = 66.
    if (h.headerSize == kInfoHeader && h.compressionCode == 3) {
        extra = 12;
    } else if (h.headerSize == kInfoHeader && h.compressionCode == 6) {
        extra = 16;
    }
    return at + h.headerSize + extra;
}

} // namespace

DibHeader readDibHeader(const ByteReader& in, std::size_t at) {
    DibHeader h;
    h.headerSize = in.u32(at);
    std::uint32_t colorsUsed = 0;
    if (h.headerSize == kCoreHeader) {
        h.width = in.u16(at + 4);
        h.height = in.u16(at + 6);
        h.bits = in.u16(at + 10);
        h.tableEntrySize = 3;
    } else if (isWindowsHeader(h.headerSize) || isOs2Header(h.headerSize)) {
        in.need(at, h.headerSize);
        h.width = in.s32(at + 4);
        h.height = in.s32(at + 8);
        h.bits = in.u16(at + 14);
        // A field counts only if the header reaches its end: compression fills bytes 16 to 19 and
        // the colour count bytes 32 to 35.
        h.compressionCode = h.headerSize >= 20 ? in.u32(at + 16) : 0;
        colorsUsed = h.headerSize >= 36 ? in.u32(at + 32) : 0;
    } else {
        in.fail("unsupported header size " + std::to_string(h.headerSize));
    }
    // Tested first, since windowsCompression would take code 3 for bit fields.
    if (isOs2Header(h.headerSize) && h.compressionCode >= 3) {
        h.compression = DibCompression::other; // Huffman 1D and RLE24 are not read
    } else {
        h.compression = windowsCompression(h.compressionCode, h.bits);
    }
    if (h.height < 0) {
        h.topDown = true;
        // Height is 64-bit, so even the lowest 32-bit value can be negated without overflow.
        h.height = -h.height;
    }
    if (h.width <= 0 || h.height <= 0) {
        in.fail("invalid dimensions " + std::to_string(h.width) + " x " + std::to_string(h.height));
    }
    checkImageSize(h.width, h.height);
    if (h.compression == DibCompression::bitfields) {
        readMasks(in, at, h);
    } else if (h.compression == DibCompression::rgb) {
        defaultMasks(h);
    }
    h.tableOffset = tableOffsetOf(at, h);
    if (h.bits <= 8) {
        const std::size_t maxColors = std::size_t(1) << h.bits;
        // At 4 bits, a count of 0 or 300 means 16 entries, while 5 stays 5.
        h.tableCount = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
    }
    return h;
}

Palette readDibColorTable(const ByteReader& in, const DibHeader& h, std::size_t end) {
    end = std::min(end, in.size());
    // Rounding down drops a partial entry: 10 bytes hold two 4-byte entries.
    const std::size_t room = end > h.tableOffset ? (end - h.tableOffset) / h.tableEntrySize : 0;
    const std::size_t count = std::min(h.tableCount, room);
    // A shortened table is accepted, but one with no entry at all is an error.
    if (count == 0 && h.tableCount > 0) {
        in.fail("the colour table is missing");
    }
    std::vector<PaletteEntry> entries;
    entries.reserve(count);
    const auto table = in.bytes(h.tableOffset, count * h.tableEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table.data() + i * h.tableEntrySize;
        // Entries are stored blue, green, red; a fourth byte, where present, is ignored.
        entries.push_back({e[2], e[1], e[0], 0});
    }
    return Palette(std::move(entries));
}

} // namespace pelmora
