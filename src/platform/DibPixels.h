#pragma once

#include "platform/Bitmap.h"
#include "platform/DibHeader.h"

#include <cstdint>
#include <vector>

namespace pelmora {

// Pixel rows of a device-independent bitmap in the form a Bitmap holds them.
struct DibPixels {
    PixelFormat format = PixelFormat::pf24bit;
    std::vector<std::uint8_t> rows; // top-down, each padded to 4 bytes
    // One byte per pixel, top-down; filled only when asked for and the header has an
    // alpha mask (masks[3]).
    std::vector<std::uint8_t> alpha;
};

// The format a depth is kept in: 1, 4 and 8 bits as they are, 2 bits widened to 4,
// 16, 24 and 32 bits as 24-bit.
PixelFormat dibPixelFormat(const ByteReader& in, unsigned bits);

// Decodes the pixel array at `offset`: uncompressed, bit fields, RLE8 or RLE4.
DibPixels decodeDibPixels(const ByteReader& in, std::size_t offset, const DibHeader& h,
                          bool wantAlpha);

} // namespace pelmora
