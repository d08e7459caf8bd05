/*
 * Reads and writes XYZ files, keeping the 8-byte header apart from the compressed body. Reading
 * checks the header and size first, then draws the palette and the rows in turn from one inflater,
 * whose position carries over between the steps, and finally checks that nothing is left. Writing
 * goes the other way: it checks the bitmap, builds and deflates the whole body in memory, and only
 * then sends header and body to the sink.
 */
#include "imagefile/XYZFormat.h"

#include "imagefile/Deflater.h"
#include "imagefile/Inflater.h"
#include "imagefile/WorkingBitmap.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <string>

namespace pelmora {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'X', 'Y', 'Z', '1'};
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kPaletteBytes = 3 * Palette::kMaxEntries;

// writeHeader cuts both sizes to 16 bits without a check of its own, so a larger limit would store
// wrong sizes silently.
static_assert(Bitmap::kMaxDimension <= 0xFFFF, "XYZ stores width and height in 16 bits");

[[noreturn]] void throwFileSizeError() {
    throw EXYZFileSizeError("Invalid XYZ file: defective file length");
}

int zlibLevelFor(int xyzLevel) {
    static constexpr std::array<int, 4> levels = {0, 1, 6, 9};
    // The level indexes the table below, so it must be checked first; level 2 picks zlib level 6.
    if (xyzLevel < 0 || xyzLevel > 3) {
        throw EInvalidGraphicOperation("XYZ compression level " + std::to_string(xyzLevel) +
                                       " is outside 0 to 3");
    }
    return levels[std::size_t(xyzLevel)];
}

Palette readPalette(Inflater& inflater) {
    std::vector<std::uint8_t> rgb;
    // Fewer bytes than asked for means that the stream ended inside the palette.
    if (inflater.read(rgb, kPaletteBytes) < kPaletteBytes) {
        throw EXYZPaletteError("Invalid XYZ file: defective color palette");
    }
    std::vector<PaletteEntry> entries(Palette::kMaxEntries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
    }
    return Palette(std::move(entries));
}

// Rows as the bitmap keeps them, each padded to its stride.
std::vector<std::uint8_t> readRows(Inflater& inflater, std::size_t width, std::size_t height) {
    const std::size_t stride = AlignedRowBytes(width, 8, 32);
    std::vector<std::uint8_t> pixels;
    for (std::size_t y = 0; y < height; ++y) {
        // Rows are stored without padding, so only the width is read, appended to the rows before
        // it; the resize then adds zero bytes up to the stride. With rows aligned to 32 bits, a
        // width of 5 gets 3 of them.
        if (inflater.read(pixels, width) < width) {
            throwFileSizeError();
        }
        pixels.resize(pixels.size() + stride - width);
    }
    return pixels;
}

// The file must end with the pixels: no further image data, a complete stream and nothing
// after it.
void requireEndOfFile(Inflater& inflater) {
    std::vector<std::uint8_t> extra;
    // The read must come first: asking for one more byte takes the inflater past the last pixel to
    // the end of the stream, which the other two checks then look at.
    if (inflater.read(extra, 1) > 0 || !inflater.finished() || inflater.unreadInput() > 0) {
        throwFileSizeError();
    }
}

void writeHeader(const Bitmap& image, ByteSink& sink) {
    const auto w = std::uint16_t(image.width());
    const auto h = std::uint16_t(image.height());
    // The low byte goes first: a width of 320 (0x0140) is stored as 0x40, 0x01.
    const std::array<std::uint8_t, kHeaderSize> header = {kMagic[0],       kMagic[1],
                                                          kMagic[2],       kMagic[3],
                                                          std::uint8_t(w), std::uint8_t(w >> 8),
                                                          std::uint8_t(h), std::uint8_t(h >> 8)};
    try {
        sink.write(header);
    } catch (const EWriteError& e) {
        throw EXYZWriteError("Failed writing XYZ file to hard disk or memory: " + e.message());
    }
}

// Equal colours share the lowest index, so the file does not depend on which of several
// equal entries a pixel happened to use.
std::array<std::uint8_t, 256> lowestIndexByColor(const Palette& palette) {
    std::array<std::uint8_t, 256> lowest{};
    for (std::size_t i = 0; i < lowest.size(); ++i) {
        // If entries 3 and 9 hold the same colour, both map to 3. The lookup cannot fail, as each
        // colour comes from this very palette.
        lowest[i] = std::uint8_t(palette.exactIndex(palette[i].color()));
    }
    return lowest;
}

// The palette and the pixels, deflated as a whole.
std::vector<std::uint8_t> compressedBody(const Bitmap& image, int zlibLevel) {
    const auto width = std::size_t(image.width());
    const auto lowest = lowestIndexByColor(image.palette());
    std::vector<std::uint8_t> body = paletteRgb(image.palette());
    // The palette fills the first 768 bytes, so a 320x240 image makes a body of 768 + 76800 =
    // 77568 bytes. The full size is set before the iterator is taken, because later growth could
    // invalidate it.
    body.resize(kPaletteBytes + width * std::size_t(image.height()));
    auto out = body.begin() + kPaletteBytes;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = image.scanLine(y);
        // Only the width is copied from each scan line, which leaves the row padding out of the
        // file.
        out = std::transform(row, row + width, out,
                             [&](std::uint8_t index) { return lowest[index]; });
    }
    return deflateWhole(body, zlibLevel);
}

} // namespace

Bitmap readXYZ(std::span<const std::uint8_t> data) {
    // The length is tested first, so that the comparison and the size bytes below stay inside the
    // data.
    if (data.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), data.begin())) {
        throw EXYZHeaderError("Invalid XYZ file: defective file header");
    }
    const int width = data[4] | (data[5] << 8);
    const int height = data[6] | (data[7] << 8);
    if (width == 0 || height == 0) {
        throw EXYZHeaderError("Invalid XYZ file: defective file header"); // nothing to show
    }
    // Done before inflating, so a size beyond the limits is refused before memory is spent on its
    // rows.
    checkImageSize(width, height);
    Inflater inflater(data.subspan(kHeaderSize));
    Palette palette = readPalette(inflater);
    std::vector<std::uint8_t> pixels = readRows(inflater, std::size_t(width), std::size_t(height));
    requireEndOfFile(inflater);
    return Bitmap::fromRows(width, height, PixelFormat::pf8bit, std::move(palette),
                            std::move(pixels));
}

void writeXYZ(const Bitmap& image, int xyzLevel, ByteSink& sink) {
    requireWorkingBitmap(image, "XYZ");
    // A level out of range or a failed compression throws here, while the sink is still untouched.
    const std::vector<std::uint8_t> body = compressedBody(image, zlibLevelFor(xyzLevel));
    writeHeader(image, sink);
    sink.write(body);
}

} // namespace pelmora
