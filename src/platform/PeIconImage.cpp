/*
 * Checks the bytes of one icon resource and copies them into a PeIconImage with the size read from
 * their header. The PNG signature decides which of two parsers reads the header; each returns an
 * image without data, or nothing. The caller then adds the whole resource as data. An
 * EInvalidGraphic thrown on the way also ends as nothing, so callers see one kind of failure.
 */
#include "platform/PeIconImage.h"

#include "platform/ByteReader.h"
#include "platform/PngSignature.h"

namespace pelmora {

namespace {

constexpr std::int32_t kMaxIconSide = 256;
// A 256 x 256 icon of 32 bits with its mask takes about 270 KB; more is no icon image.
constexpr std::size_t kMaxIconBytes = std::size_t(1) << 20;
constexpr std::uint32_t kBiRgb = 0;

bool validSide(std::int64_t side) {
    return side >= 1 && side <= kMaxIconSide;
}

// Bitmap rows are padded to whole 32-bit units: 33 pixels of 1 bit take (33 + 31) / 32 * 4 = 8
// bytes.
std::uint64_t rowBytes(std::uint64_t width, std::uint64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

std::optional<PeIconImage> pngImage(const ByteReader& in) {
    // After the 8 signature bytes come the chunk length, its type, the width and the height, each
    // 4 bytes and big-endian.
    const bool ihdrFirst = in.u32be(8) == 13 && in.u32be(12) == 0x49484452; // "IHDR"
    const std::int64_t width = in.u32be(16);
    const std::int64_t height = in.u32be(20);
    if (!ihdrFirst || !validSide(width) || !validSide(height)) {
        return std::nullopt;
    }
    // The depth is given as 32 whatever the PNG itself uses.
    return PeIconImage{int(width), int(height), 32, true, {}};
}

std::optional<PeIconImage> dibImage(const ByteReader& in) {
    const std::uint32_t headerSize = in.u32(0);
    const std::int64_t width = in.s32(4);
    const std::int64_t doubleHeight = in.s32(8);
    const std::uint32_t bits = in.u16(14);
    const std::uint32_t colorsUsed = in.u32(32);
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
    // The stored height covers bitmap and mask, so a 32 x 32 icon says 64. An odd height is
    // refused, and so is a negative one, which would mean rows from the top down.
    if (headerSize < 40 || headerSize > 124 || !validSide(width) || doubleHeight % 2 != 0 ||
        !validSide(doubleHeight / 2) || in.u16(12) != 1 || !knownDepth || in.u32(16) != kBiRgb) {
        return std::nullopt;
    }
    // Depths above 8 bits have no colour table here, so a nonzero colour count is refused for
    // them.
    const std::uint64_t tableSize = bits <= 8 ? (std::uint64_t(1) << bits) : 0;
    if (colorsUsed > tableSize) {
        return std::nullopt;
    }
    const std::uint64_t height = std::uint64_t(doubleHeight / 2);
    const std::uint64_t colors = colorsUsed != 0 ? colorsUsed : tableSize;
    // For 32 x 32 at 4 bits: 40 + 4 * 16 + 16 * 32 + 4 * 32 = 744 bytes. Extra bytes after that
    // are accepted. The limits checked above keep the sum far from overflowing.
    const std::uint64_t needed = headerSize + 4 * colors +
                                 rowBytes(std::uint64_t(width), bits) * height +
                                 rowBytes(std::uint64_t(width), 1) * height;
    if (needed > in.size()) {
        return std::nullopt;
    }
    return PeIconImage{int(width), int(height), int(bits), false, {}};
}

} // namespace

std::optional<PeIconImage> iconImageFromResource(std::span<const std::uint8_t> data) {
    if (data.size() > kMaxIconBytes) {
        return std::nullopt;
    }
    try {
        const ByteReader in(data, "Invalid icon image");
        auto image = hasPngSignature(data) ? pngImage(in) : dibImage(in);
        if (image) {
            image->data.assign(data.begin(), data.end());
        }
        return image;
    } catch (const EInvalidGraphic&) {
        return std::nullopt;
    }
}

} // namespace pelmora
