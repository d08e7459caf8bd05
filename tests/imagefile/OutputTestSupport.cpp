/*
 * Builds small paletted bitmaps for the PNG output tests and takes written files apart again. A
 * test fills a bitmap with workingBitmap and compares decoded pixels with indicesOf. On the file
 * side pngChunks splits the bytes, idatStream joins the image data from those chunks, and the
 * joined stream goes to inflateWithZlib for the raw rows or to onlyStoredBlocks for its block
 * types. Data cut short throws std::runtime_error, except in onlyStoredBlocks, which answers
 * false. Signature and chunk checksums are not compared.
 */
#include "OutputTestSupport.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace pelmora::test {

Palette distinctPalette() {
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) {
        // Blue wraps modulo 256, so entry 40 gets 280 - 256 = 24; red alone already keeps the
        // entries distinct.
        entries.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(7 * i), 0});
    }
    return Palette(std::move(entries));
}

Bitmap workingBitmap(int width, int height, const std::function<std::uint8_t(int, int)>& index,
                     const Palette& palette) {
    Bitmap bitmap(width, height, PixelFormat::pf8bit);
    bitmap.setPalette(palette);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x] = index(x, y);
        }
    }
    return bitmap;
}

std::vector<std::uint8_t> indicesOf(const Bitmap& bitmap) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* row = bitmap.scanLine(y);
        indices.insert(indices.end(), row, row + bitmap.width());
    }
    return indices;
}

std::vector<PngChunk> pngChunks(const std::vector<std::uint8_t>& file) {
    std::vector<PngChunk> chunks;
    std::size_t at = 8;
    while (at < file.size()) {
        // Twelve bytes are the least a chunk takes: length, type and checksum of four each, around
        // empty data. The length check further down relies on this one, as its subtraction would
        // wrap otherwise.
        if (file.size() - at < 12) {
            throw std::runtime_error("chunk cut short");
        }
        const std::size_t length = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 |
                                   std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (file.size() - at - 12 < length) {
            throw std::runtime_error("chunk data cut short");
        }
        const auto* type = reinterpret_cast<const char*>(&file[at + 4]);
        chunks.push_back({std::string(type, 4),
                          std::vector<std::uint8_t>(file.begin() + long(at + 8),
                                                    file.begin() + long(at + 8 + length))});
        at += 12 + length;
    }
    return chunks;
}

std::vector<std::uint8_t> idatStream(const std::vector<PngChunk>& chunks) {
    std::vector<std::uint8_t> stream;
    for (const PngChunk& chunk : chunks) {
        if (chunk.type == "IDAT") {
            stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
        }
    }
    return stream;
}

std::vector<std::uint8_t> inflateWithZlib(std::span<const std::uint8_t> stream) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        throw std::runtime_error("inflateInit failed");
    }
    // Set up once inflateInit has succeeded, so the zlib state is released on the throw below as
    // well as on return.
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    std::vector<std::uint8_t> out;
    int result = Z_OK;
    // A stream cut short ends the loop too: once no input is left and no output comes, inflate
    // returns Z_BUF_ERROR.
    while (result == Z_OK) {
        std::uint8_t buffer[65536];
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    if (result != Z_STREAM_END || z.avail_in != 0) {
        throw std::runtime_error("not one complete zlib stream");
    }
    return out;
}

bool onlyStoredBlocks(std::span<const std::uint8_t> stream) {
    // Every stored block ends on a byte boundary, so the next header starts a byte.
    std::size_t at = 2;
    // The walk starts after the two-byte zlib header. A block takes five header bytes plus its
    // data, so a single block of 3 bytes makes a stream of 2 + 5 + 3 + 4 = 14, the last four being
    // the checksum.
    for (;;) {
        if (stream.size() < at + 5) {
            return false;
        }
        const bool last = stream[at] & 1;
        if (((stream[at] >> 1) & 3) != 0) {
            return false;
        }
        const std::size_t length = stream[at + 1] | stream[at + 2] << 8;
        const std::size_t inverse = stream[at + 3] | stream[at + 4] << 8;
        if ((length ^ 0xFFFF) != inverse) {
            return false;
        }
        at += 5 + length;
        if (last) {
            return at + 4 == stream.size();
        }
    }
}

} // namespace pelmora::test
