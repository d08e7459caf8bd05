#pragma once

#include "platform/Bitmap.h"

#include <cstdint>

namespace pelmora::test {

// FNV-1a over an 8-bit bitmap's indices, row by row, and its palette's colours: a golden
// digest holds a reduction's exact bytes in one number.
inline std::uint64_t bitmapDigest(const Bitmap& image) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            add(std::uint8_t(image.pixelIndex(x, y)));
        }
    }
    for (const PaletteEntry& e : image.palette().entries()) {
        add(e.peRed);
        add(e.peGreen);
        add(e.peBlue);
    }
    return hash;
}

} // namespace pelmora::test
