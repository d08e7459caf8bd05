#include "imagefile/PngOutput.h"

#include "imagefile/PngChunks.h"

#include "imagefile/Deflater.h"
#include "imagefile/WorkingBitmap.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace pelmora {

namespace {

void putBigEndian(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value >> 24);
    at[1] = std::uint8_t(value >> 16);
    at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

// Length, type, data and the CRC-32 of type and data.
void writeChunk(ByteSink& sink, std::string_view type, std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 8> head{};
    putBigEndian(head.data(), std::uint32_t(data.size()));
    std::copy(type.begin(), type.end(), head.begin() + 4);
    uLong crc = crc32(0L, head.data() + 4, 4);
    if (!data.empty()) { // zlib restarts the CRC when given no buffer
        crc = crc32(crc, data.data(), uInt(data.size()));
    }
    std::array<std::uint8_t, 4> tail{};
    putBigEndian(tail.data(), std::uint32_t(crc));
    sink.write(head);
    sink.write(data);
    sink.write(tail);
}

} // namespace

PngEncoder::PngEncoder(const Bitmap& bitmap) : bitmap_(bitmap) {
    requireWorkingBitmap(bitmap, "PNG");
    if (bitmap.empty()) {
        // The format has no room for an image without pixels.
        throw EInvalidGraphic("Cannot save as PNG: the image has no pixels");
    }
}

void PngEncoder::setLayout(PngLayout layout) {
    layout_ = layout;
    rowFilters_ = layout == PngLayout::compact ? PngFilterSet().set(ftNone) : kAllPredictors;
}

void PngEncoder::setDeflateLevel(int level) {
    checkDeflateLevel(level); // now, before any file is opened
    deflateLevel_ = level;
}

void PngEncoder::save(ByteSink& sink) const {
    sink.write(kPngSignature);
    writeHeader(sink);
    writePalette(sink);
    writeTransparency(sink);
    writeImageData(sink);
    writeChunk(sink, "IEND", {});
}

void PngEncoder::writeHeader(ByteSink& sink) const {
    std::array<std::uint8_t, 13> ihdr{};
    putBigEndian(&ihdr[0], std::uint32_t(bitmap_.width()));
    putBigEndian(&ihdr[4], std::uint32_t(bitmap_.height()));
    ihdr[8] = 8; // bit depth
    ihdr[9] = 3; // indexed colour; compression, filter and interlace methods stay 0
    writeChunk(sink, "IHDR", ihdr);
}

void PngEncoder::writePalette(ByteSink& sink) const {
    const std::vector<std::uint8_t> rgb = paletteRgb(bitmap_.palette());
    writeChunk(sink, "PLTE", std::span(rgb).first(3 * paletteEntries()));
}

// The first entry holding the transparent colour; without one, entry 0, where the import
// puts the transparent colour. -1 without a transparent colour.
int PngEncoder::transparentEntry() const {
    if (!bitmap_.transparent()) {
        return -1;
    }
    return std::max(bitmap_.palette().exactIndex(bitmap_.transparentColor()), 0);
}

// A tRNS entry past the palette would make the file invalid: the transparent one is kept.
std::size_t PngEncoder::paletteEntries() const {
    if (layout_ == PngLayout::standard) {
        return 256;
    }
    int last = transparentEntry();
    for (int y = 0; y < bitmap_.height() && last < 255; ++y) {
        const std::uint8_t* row = bitmap_.scanLine(y);
        last = std::max<int>(last, *std::max_element(row, row + bitmap_.width()));
    }
    return std::size_t(last) + 1;
}

// Entries before the transparent one stay opaque.
void PngEncoder::writeTransparency(ByteSink& sink) const {
    const int entry = transparentEntry();
    if (entry < 0) {
        return;
    }
    std::vector<std::uint8_t> trns(std::size_t(entry) + 1, 255);
    trns.back() = 0;
    writeChunk(sink, "tRNS", trns);
}

// The filtered rows are deflated as a whole, then cut into chunks.
void PngEncoder::writeImageData(ByteSink& sink) const {
    const auto width = std::size_t(bitmap_.width());
    std::vector<std::uint8_t> rows;
    rows.reserve((width + 1) * std::size_t(bitmap_.height()));
    ScanlineFilter filter(width, rowFilters_);
    for (int y = 0; y < bitmap_.height(); ++y) {
        const FilteredRow row = filter.next({bitmap_.scanLine(y), width});
        rows.push_back(row.type);
        rows.insert(rows.end(), row.bytes.begin(), row.bytes.end());
    }
    const std::vector<std::uint8_t> stream = layout_ == PngLayout::compact
                                                 ? deflateIndices(rows, deflateLevel_)
                                                 : deflateWhole(rows, deflateLevel_);
    for (std::size_t at = 0; at < stream.size(); at += IdatChunkSize) {
        writeChunk(sink, "IDAT",
                   std::span(stream).subspan(at, std::min(IdatChunkSize, stream.size() - at)));
    }
}

void SaveAsPNG(const Bitmap& bitmap, const std::string& path, int level) {
    PngEncoder encoder(bitmap);
    encoder.setDeflateLevel(level);
    writeFileAtomically(path, [&](ByteSink& file) { encoder.save(file); });
}

} // namespace pelmora
