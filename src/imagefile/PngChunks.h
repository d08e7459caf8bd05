#pragma once

#include "platform/PngSignature.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// What the transparency and gamma rules need from the chunks before the image data, read
// as stored (libpng drops tRNS chunks it finds invalid; our rules count them as written).
struct PngChunkInfo {
    std::optional<std::vector<std::uint8_t>> trns; // the first tRNS chunk
    std::uint32_t gamma = 0;                       // the first gAMA value; 0 without one
    std::uint64_t imageDataBytes = 0;              // sum of the IDAT lengths
};

// Walks the chunk list; chunks with a wrong CRC are skipped, as libpng skips ancillary
// ones. Throws EInvalidGraphic for a tRNS chunk of more than 256 bytes.
PngChunkInfo readPngChunks(std::span<const std::uint8_t> data);

// The gamma table: identity for 0, else 255 * (i / 255) ^ (100000 / (2.2 * gamma)),
// rounded to the nearest integer with halves to even.
std::array<std::uint8_t, 256> pngGammaTable(std::uint32_t gamma);

} // namespace pelmora
