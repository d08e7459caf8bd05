/*
 * Converts between 8-bit sRGB channels and linear light through two tables, each filled on first
 * use and then kept: one holds the light of each channel, the other the borders between
 * neighbouring channels.
 */
#include "colour/LinearLight.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelmora {

namespace {

double decoded(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

} // namespace

const std::array<double, 256>& linearLevels() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> light{};
        for (int i = 0; i < 256; ++i) {
            light[std::size_t(i)] = decoded(i / 255.0);
        }
        return light;
    }();
    return table;
}

namespace {

// The light halfway between two channels, in the encoding: above bounds[i] lies channel i + 1.
const std::array<double, 255>& boundsTable() {
    static const std::array<double, 255> table = [] {
        std::array<double, 255> bounds{};
        for (int i = 0; i < 255; ++i) {
            bounds[std::size_t(i)] = decoded((i + 0.5) / 255.0);
        }
        return bounds;
    }();
    return table;
}

} // namespace

double linearOf(std::uint8_t channel) {
    return linearLevels()[channel];
}

std::uint8_t srgbOf(double light) {
    const std::array<double, 255>& bounds = boundsTable();
    // The number of borders at or below the light is the channel: light under bounds[0] gives 0,
    // light from bounds[254] up gives 255.
    return std::uint8_t(std::upper_bound(bounds.begin(), bounds.end(), light) - bounds.begin());
}

} // namespace pelmora
