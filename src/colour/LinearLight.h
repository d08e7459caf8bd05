#pragma once

#include <array>
#include <cstdint>

namespace pelmora {

// A channel of an sRGB colour as light, from 0 to 1: means of colours are taken in light, so
// that a picture scaled down keeps its brightness and its thin lines their weight.
double linearOf(std::uint8_t channel);
// linearOf for every channel, for loops over many pixels.
const std::array<double, 256>& linearLevels();

// The channel whose light is nearest `light`; linearOf's value of a channel gives it back.
std::uint8_t srgbOf(double light);

} // namespace pelmora
