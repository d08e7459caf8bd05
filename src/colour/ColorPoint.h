#pragma once

#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/SeeThroughMask.h"

#include <cstdint>
#include <span>

namespace pelmora {

// A point in RGB space; fitted colours live here until they are rounded to bytes.
struct ColorPoint {
    float red;
    float green;
    float blue;
};

// A colour standing for `weight` pixels.
struct WeightedColor {
    ColorPoint color;
    float weight;
};

inline float squaredDistance(const ColorPoint& a, const ColorPoint& b) {
    const float dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

inline ColorPoint pointOf(Color c) {
    return {float(redOf(c)), float(greenOf(c)), float(blueOf(c))};
}

// A mask's bytes, row by row; empty for an empty mask.
inline std::span<const std::uint8_t> maskBytes(const SeeThroughMask& mask) {
    if (mask.empty()) {
        return {};
    }
    return {mask.row(0), std::size_t(mask.width()) * std::size_t(mask.height())};
}

// Calls visit(x, y, colour) for every pixel of rows top .. bottom-1 (all rows by default) of
// a 24-bit bitmap that the mask (one byte per pixel, row by row, non-zero = see-through)
// leaves opaque; an empty mask leaves all.
template <class Visit>
void forEachOpaquePixel(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                        Visit&& visit, int top = 0, int bottom = -1) {
    const std::size_t width = std::size_t(source24.width());
    for (int y = top; y < (bottom < 0 ? source24.height() : bottom); ++y) {
        const std::uint8_t* p = source24.scanLine(y);
        const std::uint8_t* masked =
            seeThrough.empty() ? nullptr : seeThrough.data() + std::size_t(y) * width;
        for (std::size_t x = 0; x < width; ++x, p += 3) {
            if (masked == nullptr || masked[x] == 0) {
                visit(int(x), y, makeColor(p[2], p[1], p[0]));
            }
        }
    }
}

} // namespace pelmora
