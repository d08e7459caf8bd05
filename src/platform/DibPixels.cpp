/*
 * Decodes the pixel data of a DIB into top-down rows in one of the output formats. decodeDibPixels
 * chooses the format from the depth, then sends RLE data to expandRle and the rest to
 * decodeUncompressed, which converts, widens or copies row by row. Whether the alpha vector is
 * empty tells decodeUncompressed if alpha is wanted, so it must be sized before that call.
 */
#include "platform/DibPixels.h"

#include "platform/BmpRle.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace pelmora {

namespace {

// One channel of a bit-field pixel, scaled to 8 bits.
class MaskChannel {
public:
    // Mask 0x03E0 gives shift 5 and maximum 31. A zero mask is handled apart because its
    // trailing-zero count is 32, and shifting a 32-bit value that far is undefined.
    explicit MaskChannel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0),
          max_(mask ? (mask >> shift_) : 0) {}
    std::uint8_t operator()(std::uint32_t value) const {
        // A channel without a mask reads as 0, which also avoids dividing by zero.
        if (max_ == 0) {
            return 0;
        }
        const std::uint64_t v = (value & mask_) >> shift_;
        // Adding half the maximum rounds to nearest: with maximum 31, 16 becomes (4080 + 15) / 31
        // = 132 and 31 becomes 255. The 64-bit product leaves room for masks up to 32 bits wide.
        return std::uint8_t((v * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t max_;
};

struct MaskedLayout {
    MaskChannel red, green, blue, alpha;
    unsigned bytes;
};

void convertMaskedRow(const std::uint8_t* src, std::uint8_t* dst, std::uint8_t* alpha,
                      std::int64_t width, const MaskedLayout& m) {
    for (std::int64_t x = 0; x < width; ++x) {
        std::uint32_t value = 0;
        for (unsigned b = 0; b < m.bytes; ++b) {
            // Building the value from bytes, lowest first, works for any alignment and host byte
            // order.
            value |= std::uint32_t(src[x * m.bytes + b]) << (8 * b);
        }
        dst[3 * x] = m.blue(value);
        dst[3 * x + 1] = m.green(value);
        dst[3 * x + 2] = m.red(value);
        if (alpha != nullptr) {
            alpha[x] = m.alpha(value);
        }
    }
}

// 2-bit indices widened to 4-bit ones, four pixels of each source byte.
void widenTwoBitRow(const std::uint8_t* src, std::uint8_t* dst, std::int64_t width) {
    for (std::int64_t x = 0; x < width; ++x) {
        // Pixel 5 lies in byte 1, shifted right by 4.
        const unsigned index = (src[x >> 2] >> (6 - 2 * (x & 3))) & 3u;
        // The even pixel overwrites the whole byte and the odd one adds its low nibble, so pixels
        // must go left to right.
        dst[x >> 1] = std::uint8_t((x & 1) ? (dst[x >> 1] | index) : (index << 4));
    }
}

DibPixels decodeUncompressed(const ByteReader& in, std::size_t offset, const DibHeader& h,
                             DibPixels out) {
    const std::size_t srcStride = AlignedRowBytes(std::size_t(h.width), h.bits, 32);
    const std::size_t dstStride =
        AlignedRowBytes(std::size_t(h.width), bitsPerPixel(out.format), 32);
    // Checking the whole block here lets the row loop use raw pointers without further checks.
    const auto src = in.bytes(offset, srcStride * std::size_t(h.height));
    const bool masked = h.bits == 16 || h.bits == 32;
    const MaskedLayout layout{MaskChannel(h.masks[0]), MaskChannel(h.masks[1]),
                              MaskChannel(h.masks[2]), MaskChannel(h.masks[3]), h.bits / 8};
    out.rows.assign(dstStride * std::size_t(h.height), 0);
    for (std::int64_t y = 0; y < h.height; ++y) {
        const std::int64_t srcRow = h.topDown ? y : h.height - 1 - y;
        const std::uint8_t* s = src.data() + std::size_t(srcRow) * srcStride;
        std::uint8_t* d = out.rows.data() + std::size_t(y) * dstStride;
        if (masked) {
            // Alpha rows have no padding, so they advance by the width and not by a stride.
            std::uint8_t* a =
                out.alpha.empty() ? nullptr : out.alpha.data() + std::size_t(y * h.width);
            convertMaskedRow(s, d, a, h.width, layout);
        } else if (h.bits == 2) {
            widenTwoBitRow(s, d, h.width);
        } else {
            // The remaining depths, 1, 4, 8 and 24, keep their layout, so a row is copied as it
            // is.
            std::memcpy(d, s, std::min(srcStride, dstStride));
        }
    }
    return out;
}

} // namespace

PixelFormat dibPixelFormat(const ByteReader& in, unsigned bits) {
    switch (bits) {
    case 1:
        return PixelFormat::pf1bit;
    case 2:
    case 4:
        return PixelFormat::pf4bit;
    case 8:
        return PixelFormat::pf8bit;
    case 16:
    case 24:
    case 32:
        return PixelFormat::pf24bit;
    default:
        in.fail("unsupported bit depth " + std::to_string(bits));
    }
}

DibPixels decodeDibPixels(const ByteReader& in, std::size_t offset, const DibHeader& h,
                          bool wantAlpha) {
    DibPixels out;
    out.format = dibPixelFormat(in, h.bits);
    switch (h.compression) {
    case DibCompression::rgb:
    case DibCompression::bitfields:
        if (wantAlpha && h.bits == 32 && h.masks[3] != 0) {
            out.alpha.assign(std::size_t(h.width * h.height), 0);
        }
        return decodeUncompressed(in, offset, h, std::move(out));
    case DibCompression::rle8:
    case DibCompression::rle4: {
        // RLE8 occurs only at 8 bits and RLE4 only at 4, so the source depth is also the output
        // depth.
        const std::size_t stride = AlignedRowBytes(std::size_t(h.width), h.bits, 32);
        // Pixels that the commands skip keep index 0 from this fill.
        out.rows.assign(stride * std::size_t(h.height), 0);
        expandRle(in, offset, h, out.rows, stride);
        return out;
    }
    default:
        in.fail("unsupported compression " + std::to_string(h.compressionCode));
    }
}

} // namespace pelmora
