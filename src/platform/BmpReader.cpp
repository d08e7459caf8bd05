#include "platform/BmpReader.h"

#include "platform/Exceptions.h"

#include <bit>
#include <cstdlib>
#include <string>

namespace pelmora {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

[[noreturn]] void fail(const std::string& why) {
    throw EInvalidGraphic("Invalid bitmap: " + why);
}

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint32_t u16(std::size_t at) const {
        need(at, 2);
        return std::uint32_t(data_[at]) | (std::uint32_t(data_[at + 1]) << 8);
    }
    std::uint32_t u32(std::size_t at) const { return u16(at) | (u16(at + 2) << 16); }
    std::int32_t s32(std::size_t at) const { return std::int32_t(u32(at)); }
    void need(std::size_t at, std::size_t count) const {
        if (at > data_.size() || count > data_.size() - at) {
            fail("the file is truncated");
        }
    }
    const std::uint8_t* at(std::size_t offset) const { return data_.data() + offset; }
    std::size_t size() const { return data_.size(); }

private:
    std::span<const std::uint8_t> data_;
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t paletteCount = 0;
    std::size_t pixelOffset = 0;
};

Header readHeader(const ByteReader& in) {
    if (in.size() < 14 || in.u16(0) != 0x4D42) {
        fail("missing BM signature");
    }
    Header h;
    h.pixelOffset = in.u32(10);
    const std::uint32_t infoSize = in.u32(14);
    std::uint32_t colorsUsed = 0;
    if (infoSize == 12) {
        h.width = in.u16(18);
        h.height = in.u16(20);
        h.bits = in.u16(24);
        h.paletteEntrySize = 3;
    } else if (infoSize >= 40 && infoSize <= 1024) {
        h.width = in.s32(18);
        h.height = in.s32(22);
        h.bits = in.u16(28);
        h.compression = in.u32(30);
        colorsUsed = in.u32(46);
        if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
            // Masks follow a 40-byte header, or sit inside a larger one.
            for (int i = 0; i < 3; ++i) {
                h.masks[i] = in.u32(54 + 4 * std::size_t(i));
            }
        }
    } else {
        fail("unsupported header size " + std::to_string(infoSize));
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (h.width <= 0 || h.height <= 0) {
        fail("invalid dimensions");
    }
    checkImageSize(h.width, h.height);
    std::size_t extra = 0;
    if (infoSize == 40 && h.compression == kBiBitfields) {
        extra = 12;
    } else if (infoSize == 40 && h.compression == kBiAlphaBitfields) {
        extra = 16;
    }
    h.paletteOffset = 14 + infoSize + extra;
    if (h.bits <= 8) {
        const std::size_t maxColors = std::size_t(1) << h.bits;
        h.paletteCount = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
    }
    return h;
}

Palette readPalette(const ByteReader& in, const Header& h) {
    std::vector<PaletteEntry> entries;
    const std::size_t available =
        h.paletteOffset < in.size() ? (in.size() - h.paletteOffset) / h.paletteEntrySize : 0;
    const std::size_t count = std::min(h.paletteCount, available);
    if (count == 0 && h.paletteCount > 0) {
        fail("the colour table is missing");
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = in.at(h.paletteOffset + i * h.paletteEntrySize);
        entries.push_back({e[2], e[1], e[0], 0});
    }
    return Palette(std::move(entries));
}

// Scales a masked channel to 8 bits.
std::uint8_t channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask >> shift);
    const std::uint32_t v = (value & mask) >> shift;
    const std::uint32_t max = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
    return std::uint8_t((std::uint64_t(v) * 255 + max / 2) / max);
}

void convertMaskedRow(const std::uint8_t* src, std::uint8_t* dst, std::int64_t width,
                      const Header& h) {
    const unsigned bytes = h.bits / 8;
    for (std::int64_t x = 0; x < width; ++x) {
        std::uint32_t value = 0;
        for (unsigned b = 0; b < bytes; ++b) {
            value |= std::uint32_t(src[x * bytes + b]) << (8 * b);
        }
        dst[3 * x] = channel(value, h.masks[2]);
        dst[3 * x + 1] = channel(value, h.masks[1]);
        dst[3 * x + 2] = channel(value, h.masks[0]);
    }
}

} // namespace

Bitmap readBmp(std::span<const std::uint8_t> data) {
    const ByteReader in(data);
    Header h = readHeader(in);
    if (h.compression != kBiRgb && h.compression != kBiBitfields &&
        h.compression != kBiAlphaBitfields) {
        fail("unsupported compression " + std::to_string(h.compression));
    }
    PixelFormat format;
    switch (h.bits) {
    case 1:
        format = PixelFormat::pf1bit;
        break;
    case 4:
        format = PixelFormat::pf4bit;
        break;
    case 8:
        format = PixelFormat::pf8bit;
        break;
    case 16:
    case 24:
    case 32:
        format = PixelFormat::pf24bit;
        break;
    default:
        fail("unsupported bit depth " + std::to_string(h.bits));
    }
    if (h.compression == kBiRgb && h.bits == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.compression == kBiRgb && h.bits == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    } else if (h.compression != kBiRgb && h.bits != 16 && h.bits != 32) {
        fail("bit fields need 16 or 32 bits per pixel");
    }
    const Palette palette = h.bits <= 8 ? readPalette(in, h) : Palette();

    const std::size_t srcStride = AlignedRowBytes(std::size_t(h.width), h.bits, 32);
    in.need(h.pixelOffset, srcStride * std::size_t(h.height));

    const std::size_t dstStride = AlignedRowBytes(std::size_t(h.width), bitsPerPixel(format), 32);
    std::vector<std::uint8_t> pixels(dstStride * std::size_t(h.height));
    for (std::int64_t y = 0; y < h.height; ++y) {
        const std::int64_t srcRow = h.topDown ? y : h.height - 1 - y;
        const std::uint8_t* src = in.at(h.pixelOffset + std::size_t(srcRow) * srcStride);
        std::uint8_t* dst = pixels.data() + std::size_t(y) * dstStride;
        if (h.bits == 16 || h.bits == 32) {
            convertMaskedRow(src, dst, h.width, h);
        } else {
            std::copy(src, src + std::min(srcStride, dstStride), dst);
        }
    }
    Bitmap bitmap;
    bitmap.assign(int(h.width), int(h.height), format, palette, std::move(pixels));
    return bitmap;
}

} // namespace pelmora
