#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// One image of an icon as a program file stores it: a DIB (colour bitmap of twice the
// height, then the AND mask) or a PNG file. The sizes are those of the image data itself.
struct PeIconImage {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    bool png = false;
    std::vector<std::uint8_t> data;

    friend bool operator==(const PeIconImage&, const PeIconImage&) = default;
};

// The image held in an icon resource, after checking that its header is sound and that all
// the data it declares is present; nothing otherwise.
std::optional<PeIconImage> iconImageFromResource(std::span<const std::uint8_t> data);

} // namespace pelmora
