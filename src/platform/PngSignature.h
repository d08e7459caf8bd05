#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace pelmora {

// The eight bytes every PNG file starts with.
inline constexpr std::array<std::uint8_t, 8> kPngSignature = {137, 80, 78, 71, 13, 10, 26, 10};

// Whether `data` starts with them.
inline bool hasPngSignature(std::span<const std::uint8_t> data) {
    return data.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

} // namespace pelmora
