#pragma once

#include "platform/Color.h"
#include "platform/Palette.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

enum class PixelFormat { pf1bit = 1, pf4bit = 4, pf8bit = 8, pf24bit = 24 };

constexpr int bitsPerPixel(PixelFormat format) {
    return int(format);
}

// Bytes of one row of `width` pixels padded to a multiple of `alignment` bits.
constexpr std::size_t AlignedRowBytes(std::size_t width, std::size_t bitsPerPixel,
                                      std::size_t alignment) {
    return ((width * bitsPerPixel + alignment - 1) & ~(alignment - 1)) >> 3;
}

// An in-memory raster image: 1, 4, 8 or 24 bits per pixel, rows addressed from the top
// and padded to 4 bytes, 24-bit rows holding blue, green, red triplets. Formats of 8 bits
// or fewer carry a palette; an index beyond the palette shows black.
class Bitmap {
public:
    // Largest side and pixel count a bitmap accepts: more than any real resource needs,
    // small enough that a hostile header cannot make us take gigabytes.
    static constexpr int kMaxDimension = 32768;
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

    Bitmap() = default;
    // A white bitmap. Throws EInvalidGraphicOperation for sizes beyond the limits.
    Bitmap(int width, int height, PixelFormat format = PixelFormat::pf24bit);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    PixelFormat pixelFormat() const { return format_; }
    std::size_t rowBytes() const { return stride_; }

    // Changes the format in place keeping every pixel's colour; towards fewer bits each
    // pixel takes the nearest entry of the current palette (or of a default palette).
    void setPixelFormat(PixelFormat format);

    const Palette& palette() const { return palette_; }
    // On an indexed bitmap every pixel keeps its colour and takes the lowest index holding
    // exactly that colour (the nearest entry when no entry holds it). On a 24-bit bitmap
    // the palette is only kept.
    void setPalette(Palette palette);
    // On an indexed bitmap every pixel keeps its index and so shows the new palette's colour
    // there; throws EInvalidGraphicOperation for more entries than the format holds.
    void replaceColors(Palette palette);

    // Row 0 is the top row. Throws EInvalidGraphicOperation outside 0 .. height-1.
    std::uint8_t* scanLine(int row);
    const std::uint8_t* scanLine(int row) const;

    // Canvas access to single pixels; out-of-range coordinates read black and draw nothing.
    Color pixel(int x, int y) const;
    // The palette index of a pixel of an indexed bitmap; 0 outside it or on a 24-bit one.
    unsigned pixelIndex(int x, int y) const;
    void setPixel(int x, int y, Color color);
    void fill(Color color);

    Color transparentColor() const { return transparentColor_; }
    void setTransparentColor(Color color) { transparentColor_ = color; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }

    // Replaces the image with the one in an in-memory BMP file. On error the bitmap is
    // unchanged and the reader's exception propagates.
    void loadFromBmp(std::span<const std::uint8_t> data);

    // A bitmap made by a reader from its size, format, palette and top-down padded rows.
    static Bitmap fromRows(int width, int height, PixelFormat format, Palette palette,
                           std::vector<std::uint8_t> pixels);

    // Raw replacement used by readers: size, format, palette and top-down rows at once.
    void assign(int width, int height, PixelFormat format, Palette palette,
                std::vector<std::uint8_t> pixels);

private:
    // Throws EInvalidGraphicOperation for more entries than an indexed format holds.
    void checkPaletteFits(const Palette& palette) const;
    Color indexedColor(const std::uint8_t* row, int x) const;
    unsigned indexAt(const std::uint8_t* row, int x) const;
    void setIndexAt(std::uint8_t* row, int x, unsigned index);
    void reallocate(int width, int height, PixelFormat format);
    void expandTo24Bit();

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::pf24bit;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> pixels_;
    Palette palette_;
    Color transparentColor_ = kBlack;
    bool transparent_ = false;
};

// Checks a size against the bitmap limits: EInvalidGraphic for a negative size,
// EImageTooLarge for one beyond the limits or beyond a ScopedImageSizeLimit in force.
// Every decoder calls it on the size in the header, before it decodes.
void checkImageSize(std::int64_t width, std::int64_t height);

// The largest file that can hold an image within the ScopedImageSizeLimit in force (eight
// bytes a pixel, raw, and room for any ancillary data); nothing without a limit. A larger
// file is refused from its size, without being read.
std::optional<std::uint64_t> imageFileSizeLimit();

// While it lives, images larger than this in either side are refused on this thread as
// too large before they are decoded: whoever cannot use a larger image need not pay for
// decoding one. Limits nest; the smaller one holds.
class ScopedImageSizeLimit {
public:
    ScopedImageSizeLimit(int maxWidth, int maxHeight);
    ~ScopedImageSizeLimit();
    ScopedImageSizeLimit(const ScopedImageSizeLimit&) = delete;
    ScopedImageSizeLimit& operator=(const ScopedImageSizeLimit&) = delete;

private:
    int previousWidth_;
    int previousHeight_;
};

} // namespace pelmora
