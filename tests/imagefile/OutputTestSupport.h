#pragma once

#include "platform/Bitmap.h"
#include "support/LibpngReader.h"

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

struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};
// The chunks after the signature, in order; throws std::runtime_error when cut short.
std::vector<PngChunk> pngChunks(const std::vector<std::uint8_t>& file);
// The data of all IDAT chunks, joined.
std::vector<std::uint8_t> idatStream(const std::vector<PngChunk>& chunks);

// Inflates a whole zlib stream with plain zlib; throws std::runtime_error when it is not one
// complete stream.
std::vector<std::uint8_t> inflateWithZlib(std::span<const std::uint8_t> stream);
// Whether a zlib stream holds only stored (uncompressed) deflate blocks.
bool onlyStoredBlocks(std::span<const std::uint8_t> stream);

} // namespace pelmora::test
