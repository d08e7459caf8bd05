#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// Throws EInvalidGraphicOperation for a level outside 0..9.
void checkDeflateLevel(int level);

// `data` as one zlib stream with a 32 KiB window, at a zlib-style level: 0 only stores, 1 to 9
// compress ever harder. At each level the streams are no larger in total than zlib's at
// that level on photographs and on game art, and are made several times faster.
// Throws EInvalidGraphicOperation for a level outside 0..9, std::bad_alloc without memory.
std::vector<std::uint8_t> deflateWhole(std::span<const std::uint8_t> data, int level);

// The same for image rows stored unfiltered, whose bytes are palette indices, except that
// level 9 spends its time where it pays: small images (up to 128 KiB of rows, where it
// costs a few milliseconds) get libdeflate's level 10; larger ones a fast level, and where
// that compresses them to under a third (flat art, maps, smooth pictures) also the quicker
// strong level that suits their runs of equal indices, the smaller stream kept.
std::vector<std::uint8_t> deflateIndices(std::span<const std::uint8_t> data, int level);

} // namespace pelmora
