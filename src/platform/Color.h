#pragma once

#include <cstdint>

namespace pelmora {

// A 24-bit colour value: red in the lowest byte, then green, then blue.
using Color = std::uint32_t;

constexpr Color makeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Color(red) | (Color(green) << 8) | (Color(blue) << 16);
}
constexpr std::uint8_t redOf(Color c) {
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t greenOf(Color c) {
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(Color c) {
    return std::uint8_t((c >> 16) & 0xFF);
}

constexpr Color kBlack = makeColor(0, 0, 0);
constexpr Color kWhite = makeColor(255, 255, 255);

} // namespace pelmora
