/*
 * Builds small image files byte by byte in memory and hands each finished buffer to
 * writeFileBytes. Both formats share put, which writes BMP numbers low byte first and PNG numbers
 * high byte first.
 */
#include "support/ImageFiles.h"

#include "support/TestSupport.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace pelmora::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low `bytes` bytes of the value: 0x1234 in two bytes becomes 12 34 when bigEndian,
// else 34 12.
void put(Bytes& out, std::uint32_t value, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out.push_back(std::uint8_t(value >> shift));
    }
}

// The length counts the data alone, while the checksum covers type and data, so both are joined in
// `body` first.
void chunk(Bytes& out, const char* type, const Bytes& data) {
    put(out, std::uint32_t(data.size()), 4, true);
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))), 4, true);
}

} // namespace

void writeBmp(const std::filesystem::path& path, int width, int height, std::uint32_t rgb) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives
    // 16.
    const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = stride * std::uint32_t(height);
    Bytes out{'B', 'M'};
    put(out, 54 + imageBytes, 4, false);
    put(out, 0, 4, false);
    put(out, 54, 4, false);
    put(out, 40, 4, false);
    put(out, std::uint32_t(width), 4, false);
    put(out, std::uint32_t(height), 4, false);
    put(out, 1, 2, false);
    put(out, 24, 2, false);
    for (int i = 0; i < 6; ++i) {
        put(out, i == 1 ? imageBytes : 0, 4, false);
    }
    // One row serves for the whole picture, its padding left zero; the colour goes in as blue,
    // green, red.
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
        row[std::size_t(3 * x)] = std::uint8_t(rgb);
        row[std::size_t(3 * x + 1)] = std::uint8_t(rgb >> 8);
        row[std::size_t(3 * x + 2)] = std::uint8_t(rgb >> 16);
    }
    for (int y = 0; y < height; ++y) {
        out.insert(out.end(), row.begin(), row.end());
    }
    writeFileBytes(path, out);
}

void writePngHeader(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put(header, width, 4, true);
    put(header, height, 4, true);
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey, not interlaced
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00});
    chunk(out, "IEND", {});
    writeFileBytes(path, out);
}

} // namespace pelmora::test
