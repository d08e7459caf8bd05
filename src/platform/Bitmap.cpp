/*
 * Keeps an image as one block of padded rows and converts it between indexed and 24-bit formats.
 * Colour access goes through pixel and setPixel, which rely on indexAt and setIndexAt for packed
 * indices. Format changes build a second bitmap and move its members over at the end, so an
 * exception on the way leaves the old image whole. Sizes are held to fixed maxima everywhere;
 * checkImageSize, and through it assign, also obeys a per-thread limit that ScopedImageSizeLimit
 * narrows.
 */
#include "platform/Bitmap.h"

#include "platform/BmpReader.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace pelmora {

namespace {

// Per thread, so a limit set on one thread leaves decoding on the others alone. The values never
// exceed kMaxDimension, since the scope only ever lowers them and then puts them back.
thread_local int maxWidthInForce = Bitmap::kMaxDimension;
thread_local int maxHeightInForce = Bitmap::kMaxDimension;

void checkSizeAgainst(std::int64_t width, std::int64_t height, std::int64_t maxWidth,
                      std::int64_t maxHeight) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 0 || height < 0) {
        throw EInvalidGraphic("Image size " + size + " is not supported");
    }
    // The product is computed only once both sides are within their maxima, so it cannot overflow.
    // It matters on its own: 32768 x 32768 passes both side checks but has 2^30 pixels, over the
    // 2^26 allowed, while 8192 x 8192 just fits.
    if (width > maxWidth || height > maxHeight || width * height > Bitmap::kMaxPixels) {
        throw EImageTooLarge("Image size " + size + " is too large", width, height);
    }
}

} // namespace

ScopedImageSizeLimit::ScopedImageSizeLimit(int maxWidth, int maxHeight)
    : previousWidth_(maxWidthInForce), previousHeight_(maxHeightInForce) {
    maxWidthInForce = std::min(maxWidthInForce, maxWidth);
    maxHeightInForce = std::min(maxHeightInForce, maxHeight);
}

// Restores what the constructor saw, so nested limits must end in the reverse order of their
// making, as local objects do.
ScopedImageSizeLimit::~ScopedImageSizeLimit() {
    maxWidthInForce = previousWidth_;
    maxHeightInForce = previousHeight_;
}

std::optional<std::uint64_t> imageFileSizeLimit() {
    if (maxWidthInForce >= Bitmap::kMaxDimension && maxHeightInForce >= Bitmap::kMaxDimension) {
        return std::nullopt;
    }
    constexpr std::uint64_t kAncillary = std::uint64_t(16) << 20;
    // A limit of 100 x 100 gives 80,000 bytes plus 16 MiB, or 16,857,216. If only one side is
    // limited, the other counts as kMaxDimension.
    return std::uint64_t(maxWidthInForce) * std::uint64_t(maxHeightInForce) * 8 + kAncillary;
}

void checkImageSize(std::int64_t width, std::int64_t height) {
    checkSizeAgainst(width, height, maxWidthInForce, maxHeightInForce);
}

Bitmap::Bitmap(int width, int height, PixelFormat format) {
    reallocate(width, height, format);
    fill(kWhite);
}

// Checks against the fixed maxima only, so a scoped limit does not stop bitmaps made in memory.
// The new rows are zeroed and allocated before a member changes; the palette is left to the
// caller.
void Bitmap::reallocate(int width, int height, PixelFormat format) {
    try {
        checkSizeAgainst(width, height, Bitmap::kMaxDimension, Bitmap::kMaxDimension);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphicOperation(e.message());
    }
    // Five 24-bit pixels take 120 bits, rounded up to 128, so the stride is 16 bytes.
    const std::size_t stride = AlignedRowBytes(std::size_t(width), bitsPerPixel(format), 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(height));
    width_ = width;
    height_ = height;
    format_ = format;
    stride_ = stride;
    pixels_ = std::move(pixels);
}

Bitmap Bitmap::fromRows(int width, int height, PixelFormat format, Palette palette,
                        std::vector<std::uint8_t> pixels) {
    Bitmap bitmap;
    bitmap.assign(width, height, format, std::move(palette), std::move(pixels));
    return bitmap;
}

// Both checks come before the first member changes, so refused data leaves the bitmap as it was.
// The byte count must match exactly, row padding included. The transparent colour and flag are not
// touched.
void Bitmap::assign(int width, int height, PixelFormat format, Palette palette,
                    std::vector<std::uint8_t> pixels) {
    checkImageSize(width, height);
    const std::size_t stride = AlignedRowBytes(std::size_t(width), bitsPerPixel(format), 32);
    if (pixels.size() != stride * std::size_t(height)) {
        throw EInvalidGraphicOperation("Pixel data does not match the image size");
    }
    width_ = width;
    height_ = height;
    format_ = format;
    stride_ = stride;
    pixels_ = std::move(pixels);
    palette_ = format == PixelFormat::pf24bit ? Palette() : std::move(palette);
}

std::uint8_t* Bitmap::scanLine(int row) {
    // Casting const away is sound because this overload runs only on a non-const bitmap; the row
    // check stays in one place.
    return const_cast<std::uint8_t*>(std::as_const(*this).scanLine(row));
}

const std::uint8_t* Bitmap::scanLine(int row) const {
    if (row < 0 || row >= height_) {
        throw EInvalidGraphicOperation("Bereichsüberschreitung bei Zeilenindex");
    }
    return pixels_.data() + std::size_t(row) * stride_;
}

unsigned Bitmap::indexAt(const std::uint8_t* row, int x) const {
    switch (format_) {
    case PixelFormat::pf1bit:
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case PixelFormat::pf4bit:
        // An even x is the high half of its byte, an odd x the low half.
        return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}

void Bitmap::setIndexAt(std::uint8_t* row, int x, unsigned index) {
    switch (format_) {
    case PixelFormat::pf1bit: {
        // Pixels share bytes in the packed formats, so each write must keep the neighbours' bits:
        // x = 10 has mask 0x20 and changes only that bit of byte 1.
        const auto mask = std::uint8_t(0x80 >> (x & 7));
        row[x >> 3] = std::uint8_t(index ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
        break;
    }
    case PixelFormat::pf4bit:
        row[x >> 1] = (x & 1) ? std::uint8_t((row[x >> 1] & 0xF0) | (index & 0x0F))
                              : std::uint8_t((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default:
        row[x] = std::uint8_t(index);
        break;
    }
}

Color Bitmap::indexedColor(const std::uint8_t* row, int x) const {
    const unsigned index = indexAt(row, x);
    return index < palette_.size() ? palette_[index].color() : kBlack;
}

Color Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return kBlack;
    }
    const std::uint8_t* row = scanLine(y);
    if (format_ == PixelFormat::pf24bit) {
        return makeColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return indexedColor(row, x);
}

unsigned Bitmap::pixelIndex(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || format_ == PixelFormat::pf24bit) {
        return 0;
    }
    return indexAt(scanLine(y), x);
}

void Bitmap::setPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* row = scanLine(y);
    if (format_ == PixelFormat::pf24bit) {
        row[3 * x] = blueOf(color);
        row[3 * x + 1] = greenOf(color);
        row[3 * x + 2] = redOf(color);
        return;
    }
    // Searches the palette on every call, which is why whole-image work elsewhere uses tables or
    // row copies. A negative result falls back to index 0.
    const int index = palette_.nearestIndex(color);
    setIndexAt(row, x, unsigned(index < 0 ? 0 : index));
}

void Bitmap::fill(Color color) {
    if (empty()) {
        return;
    }
    // Every new source bitmap is filled, so only the top row is drawn pixel by pixel and
    // the others copy it.
    std::uint8_t* top = scanLine(0);
    for (int x = 0; x < width_; ++x) {
        setPixel(x, 0, color);
    }
    for (int y = 1; y < height_; ++y) {
        std::copy(top, top + stride_, scanLine(y));
    }
}

// The palettes used when a bitmap's own is empty or too large for the new format. The local
// statics are built once, on first use, and shared by reference.
static const Palette& defaultPaletteFor(PixelFormat format) {
    static const Palette mono(std::vector<PaletteEntry>{{0, 0, 0, 0}, {255, 255, 255, 0}});
    static const Palette vga = [] {
        std::vector<PaletteEntry> entries;
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19}) {
            entries.push_back(kSystemColors[std::size_t(i)]);
        }
        return Palette(std::move(entries));
    }();
    switch (format) {
    case PixelFormat::pf1bit:
        return mono;
    case PixelFormat::pf4bit:
        return vga;
    default:
        return Palette::halftonePalette();
    }
}

void Bitmap::setPixelFormat(PixelFormat format) {
    if (format == format_) {
        return;
    }
    if (format == PixelFormat::pf24bit) {
        expandTo24Bit();
        return;
    }
    const std::size_t maxEntries = std::size_t(1) << bitsPerPixel(format);
    Bitmap converted;
    converted.reallocate(width_, height_, format);
    // A 24-bit bitmap may carry a palette set earlier, and it is used here, so setting one before
    // the conversion picks the target colours. Going to 4 bits, 16 entries are kept, but 200 give
    // way to the default.
    converted.palette_ =
        (!palette_.empty() && palette_.size() <= maxEntries) ? palette_ : defaultPaletteFor(format);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            converted.setPixel(x, y, pixel(x, y));
        }
    }
    // Only these four members move, so the transparent colour and flag survive the conversion.
    format_ = converted.format_;
    stride_ = converted.stride_;
    pixels_ = std::move(converted.pixels_);
    palette_ = std::move(converted.palette_);
}

void Bitmap::expandTo24Bit() {
    // One table look-up per pixel instead of a canvas read and write: every colour
    // reduction converts its source this way.
    std::array<Color, 256> colors{}; // black beyond the palette
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        colors[i] = palette_[i].color();
    }
    Bitmap converted;
    converted.reallocate(width_, height_, PixelFormat::pf24bit);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = scanLine(y);
        std::uint8_t* dst = converted.scanLine(y);
        for (int x = 0; x < width_; ++x, dst += 3) {
            // The table covers every value a byte can hold, so an index past the palette needs no
            // check and reads black.
            const Color c = colors[indexAt(src, x)];
            dst[0] = blueOf(c);
            dst[1] = greenOf(c);
            dst[2] = redOf(c);
        }
    }
    format_ = converted.format_;
    stride_ = converted.stride_;
    pixels_ = std::move(converted.pixels_);
    palette_ = Palette();
}

void Bitmap::checkPaletteFits(const Palette& palette) const {
    if (format_ != PixelFormat::pf24bit && palette.size() > std::size_t(1)
                                                                << bitsPerPixel(format_)) {
        throw EInvalidGraphicOperation("Palette too large for the pixel format");
    }
}

void Bitmap::replaceColors(Palette palette) {
    checkPaletteFits(palette);
    palette_ = std::move(palette);
}

void Bitmap::setPalette(Palette palette) {
    // With 24-bit pixels or none at all there are no indices to translate.
    if (format_ == PixelFormat::pf24bit || empty()) {
        palette_ = std::move(palette);
        return;
    }
    checkPaletteFits(palette);
    const std::size_t maxEntries = std::size_t(1) << bitsPerPixel(format_);
    // Every old index maps to one new index, so the pixels need a single pass.
    std::array<std::uint8_t, 256> remap{};
    // Runs over every index the format can hold, not just the old palette's entries, because a
    // pixel may hold an index beyond them; it showed black and is matched as black. Going from
    // {red, blue} to {blue, red}, remap[0] is 1 and remap[1] is 0, so the picture looks the same.
    for (std::size_t old = 0; old < maxEntries; ++old) {
        const Color color = old < palette_.size() ? palette_[old].color() : kBlack;
        int index = palette.exactIndex(color);
        if (index < 0) {
            index = palette.nearestIndex(color);
        }
        remap[old] = std::uint8_t(index < 0 ? 0 : index);
    }
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = scanLine(y);
        if (format_ == PixelFormat::pf8bit) {
            for (int x = 0; x < width_; ++x) {
                row[x] = remap[row[x]];
            }
        } else {
            for (int x = 0; x < width_; ++x) {
                // Working in place is fine: each pixel is read before its own write, and the write
                // leaves its neighbours in the byte alone.
                setIndexAt(row, x, remap[indexAt(row, x)]);
            }
        }
    }
    // Comes last, because the table above is built from the old palette.
    palette_ = std::move(palette);
}

void Bitmap::loadFromBmp(std::span<const std::uint8_t> data) {
    // The reader fills a separate bitmap, so a throw leaves this one untouched. The transparent
    // colour and flag are carried over, as they belong to this object and not to the file.
    Bitmap loaded = readBmp(data);
    loaded.transparentColor_ = transparentColor_;
    loaded.transparent_ = transparent_;
    *this = std::move(loaded);
}

} // namespace pelmora
