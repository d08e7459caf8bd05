#pragma once

#include "platform/Bitmap.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <span>

namespace pelmora {

// The XYZ file: "XYZ1", width and height (16 bits each, little-endian), then one zlib
// stream holding 256 RGB palette entries and one index byte per pixel, rows top down.

// Decodes a whole XYZ file into an 8-bit bitmap with a 256-entry palette. Throws
// EXYZHeaderError, EXYZPaletteError, EXYZFileSizeError, EZlibError ("Fehler") for corrupt
// compressed data, or EInvalidGraphic for a size beyond the bitmap limits.
Bitmap readXYZ(std::span<const std::uint8_t> data);

// Writes a working bitmap as an XYZ file; xyzLevel 0..3 selects zlib level 0, 1, 6 or 9.
// Each pixel is stored as the lowest palette index holding its colour.
void writeXYZ(const Bitmap& image, int xyzLevel, ByteSink& sink);

} // namespace pelmora
