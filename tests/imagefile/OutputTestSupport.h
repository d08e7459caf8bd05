#pragma once

#include "platform/Bitmap.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora::test {

// 256 different colours, entry i = (i, 255 - i, 7 i).
Palette distinctPalette();

// An 8-bit bitmap with `palette` whose pixel (x, y) holds index(x, y).
Bitmap workingBitmap(int width, int height, const std::function<std::uint8_t(int, int)>& index,
                     const Palette& palette = distinctPalette());

// Indices of a bitmap row by row, without the row padding.
std::vector<std::uint8_t> indicesOf(const Bitmap& bitmap);

// A PNG file as libpng decodes it, without transformations.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::optional<std::vector<std::uint8_t>> transparency; // the tRNS bytes, when present
    std::vector<std::uint8_t> pixels;                      // width * height bytes
};

// Throws std::runtime_error with libpng's message when the file does not decode.
DecodedPng decodeWithLibpng(const std::vector<std::uint8_t>& file);

struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};
// The chunks after the signature, in order; throws std::runtime_error when cut short.
std::vector<PngChunk> pngChunks(const std::vector<std::uint8_t>& file);
// The data of all IDAT chunks, joined.
std::vector<std::uint8_t> idatStream(const std::vector<PngChunk>& chunks);

// pngcheck's verdict: empty when it accepts the file or is not installed, else its output.
std::string pngcheckComplaint(const std::filesystem::path& file);

// Inflates a whole zlib stream with plain zlib; throws std::runtime_error when it is not one
// complete stream.
std::vector<std::uint8_t> inflateWithZlib(std::span<const std::uint8_t> stream);
// Whether a zlib stream holds only stored (uncompressed) deflate blocks.
bool onlyStoredBlocks(std::span<const std::uint8_t> stream);

} // namespace pelmora::test
