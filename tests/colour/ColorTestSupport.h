#pragma once

#include "platform/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace pelmora::test {

struct Rgb {
    std::uint8_t r, g, b;
};

// A 24-bit bitmap whose rows are given top to bottom.
inline Bitmap imageOf(const std::vector<std::vector<Rgb>>& rows) {
    Bitmap image(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb& p = rows[std::size_t(y)][std::size_t(x)];
            image.setPixel(x, y, makeColor(p.r, p.g, p.b));
        }
    }
    return image;
}

// Noise with a bias to the extremes, so that clamping at 0 and 255 is exercised.
inline Bitmap randomImage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(-40, 295);
    Bitmap image(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int i = 0; i < 3 * width; ++i) {
            row[i] = std::uint8_t(std::clamp(byte(random), 0, 255));
        }
    }
    return image;
}

// The indices of an 8-bit bitmap, top row first.
inline std::vector<std::vector<int>> indicesOf(const Bitmap& image) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = image.scanLine(y);
        rows.emplace_back(row, row + image.width());
    }
    return rows;
}

} // namespace pelmora::test
