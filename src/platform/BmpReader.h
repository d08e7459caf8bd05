#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// Reads a BMP file held in memory (file header included): core, OS/2 2.x, info and v2 to v5
// headers; 1, 2, 4, 8, 16, 24 and 32 bits; RLE8, RLE4 and bit fields; top-down rows.
// 1, 4 and 8-bit images keep their depth and colour table, 2-bit ones become 4-bit;
// 16 and 32-bit images become 24-bit. Throws EInvalidGraphic with a clear message for
// anything malformed, truncated or beyond the bitmap limits.
Bitmap readBmp(std::span<const std::uint8_t> data);

// The image of one icon entry stored as a DIB: colour rows, then the AND mask.
struct IconDib {
    Bitmap image;
    std::vector<std::uint8_t> alpha; // 32-bit entries: one byte per pixel, top-down
    std::vector<std::uint8_t> mask;  // 1 where the screen shows through, top-down; empty
                                     // when the entry is cut off before its mask
};

// Reads the DIB of an icon entry (no file header; its height counts both halves).
IconDib readIconDib(std::span<const std::uint8_t> data);

} // namespace pelmora
