/*
 * Walks a PNG's chunk list without libpng and builds gamma lookup tables. The walk gathers
 * transparency, gamma and the amount of compressed image data; its gamma value fits pngGammaTable
 * directly, as 0 means no correction there.
 */
#include "imagefile/PngChunks.h"

#include <algorithm>

#include "platform/Exceptions.h"

#include <zlib.h>

#include <cfenv>
#include <cmath>
#include <cstring>

namespace pelmora {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

bool crcMatches(const std::uint8_t* typeAndData, std::uint32_t length) {
    // The CRC covers the four type bytes and the data but not the length field, hence the 4 added
    // here.
    const uLong crc = crc32(0, typeAndData, uInt(length + 4));
    return crc == bigEndian32(typeAndData + 4 + length);
}

bool isType(const std::uint8_t* p, const char* type) {
    return std::memcmp(p, type, 4) == 0;
}

} // namespace

PngChunkInfo readPngChunks(std::span<const std::uint8_t> data) {
    PngChunkInfo info;
    if (!hasPngSignature(data)) {
        return info; // libpng reports the bad signature
    }
    bool gammaSeen = false;
    std::size_t pos = 8;
    // A chunk takes at least 12 bytes: length, type and CRC. The length check below keeps pos
    // within the data, so this unsigned subtraction cannot wrap.
    while (data.size() - pos >= 12) {
        const std::uint32_t length = bigEndian32(data.data() + pos);
        if (length > 0x7FFFFFFFu || length > data.size() - pos - 12) {
            break; // truncated: libpng says so when it gets there
        }
        const std::uint8_t* type = data.data() + pos + 4;
        const std::uint8_t* body = type + 4;
        pos += 12 + std::size_t(length);
        if (isType(type, "IDAT")) {
            info.imageDataBytes += length;
        } else if (isType(type, "IEND")) {
            break;
        } else if (info.imageDataBytes > 0 || !crcMatches(type, length)) {
            continue; // chunks after the image data do not count
        } else if (isType(type, "tRNS") && !info.trns) {
            // Reached only with a matching CRC and no earlier tRNS, so a damaged or second
            // oversized chunk does not throw.
            if (length > 256) {
                throw EInvalidGraphic("PNG: invalid palette (the tRNS chunk has more than 256 "
                                      "entries)");
            }
            info.trns.emplace(body, body + length);
        } else if (isType(type, "gAMA") && !gammaSeen && length == 4) {
            // A flag of its own, because a stored gamma of 0 must still block later gAMA chunks.
            gammaSeen = true;
            info.gamma = bigEndian32(body);
        }
    }
    return info;
}

std::array<std::uint8_t, 256> pngGammaTable(std::uint32_t gamma) {
    std::array<std::uint8_t, 256> table{};
    if (gamma == 0) {
        for (int i = 0; i < 256; ++i) {
            table[std::size_t(i)] = std::uint8_t(i);
        }
        return table;
    }
    // A gamma of 100000 gives an exponent of about 0.4545, which maps 128 to 186.
    const double exponent = 100000.0 / (2.2 * double(gamma));
    const int savedRounding = std::fegetround();
    std::fesetround(FE_TONEAREST); // nearbyint then rounds halves to even
    // Entry 0 stays 0 from the initialisation.
    for (int i = 1; i < 256; ++i) {
        const double value = 255.0 * std::pow(i / 255.0, exponent);
        table[std::size_t(i)] = std::uint8_t(std::nearbyint(value));
    }
    // The rounding mode outlives this call, so the caller's must be put back.
    std::fesetround(savedRounding);
    return table;
}

} // namespace pelmora
