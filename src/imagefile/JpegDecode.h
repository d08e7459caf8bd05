#pragma once

#include "platform/Palette.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pelmora {

// How decoded rows come out: 24-bit BGR, 8-bit grey indices into colorMap(), or CMYK
// (4 bytes per pixel, inverted when the file says it was written by Adobe software).
enum class JpegOutput { bgr, greyIndex, cmyk };

// Reads a JPEG file with libjpeg at full size with its default settings. Greyscale files
// go through libjpeg's quantizer with 236 colours. A file that ends early is an error.
class JpegDecoder {
public:
    // Reads the header and starts decompression. Throws EInvalidGraphic with libjpeg's reason.
    explicit JpegDecoder(std::span<const std::uint8_t> data);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    int width() const;
    int height() const;
    JpegOutput output() const { return output_; }
    bool invertedCmyk() const;
    std::size_t bytesPerPixel() const;
    // The quantizer's grey levels (greyIndex output only); kept, as libjpeg frees its own
    // table when decompression finishes.
    const Palette& colorMap() const { return colorMap_; }

    // Decodes up to `count` further rows into `rows`; returns how many came out.
    int readRows(std::uint8_t** rows, int count);
    // Reads the rest of the file after the last row.
    void finish();

    struct State;

private:
    [[noreturn]] void fail() const;
    Palette readColorMap() const;

    std::unique_ptr<State> state_;
    JpegOutput output_ = JpegOutput::bgr;
    Palette colorMap_;
};

} // namespace pelmora
