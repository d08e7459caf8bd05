#pragma once

#include <cstdint>

namespace pelmora {

// A channel value `s` with alpha `a` drawn over white: (s * a + 255 * (255 - a) + 255) div 256.
// Alpha 255 gives s, alpha 0 gives 255.
constexpr std::uint8_t blendOverWhite(std::uint32_t s, std::uint32_t a) {
    return std::uint8_t((s * a + 255 * (255 - a) + 255) >> 8);
}

} // namespace pelmora
