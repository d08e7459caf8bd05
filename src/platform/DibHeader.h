#pragma once

#include "platform/ByteReader.h"
#include "platform/Palette.h"

#include <cstddef>
#include <cstdint>

namespace pelmora {

enum class DibCompression { rgb, rle8, rle4, bitfields, other };

// The fields of a device-independent bitmap header (core, OS/2 2.x, info, v2 to v5) that
// decoding needs, normalised: positive height with a top-down flag, masks filled in.
struct DibHeader {
    std::size_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    unsigned bits = 0;
    DibCompression compression = DibCompression::rgb;
    std::uint32_t compressionCode = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    std::size_t tableOffset = 0;           // first colour table entry
    std::size_t tableEntrySize = 4;
    std::size_t tableCount = 0; // entries the header asks for (at most 1 << bits)
};

// Reads the header starting at `at`. Throws for unknown header sizes, impossible sizes and
// sizes beyond the bitmap limits; compression and depth are checked by the pixel decoder.
DibHeader readDibHeader(const ByteReader& in, std::size_t at);

// The colour table, cut to the entries that fit before `end` (the pixel data).
Palette readDibColorTable(const ByteReader& in, const DibHeader& h, std::size_t end);

} // namespace pelmora
