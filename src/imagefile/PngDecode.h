#pragma once

#include "platform/Palette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct png_struct_def;
struct png_info_def;

namespace pelmora {

struct PngHeader {
    int width = 0;
    int height = 0;
    int colorType = 0;
    int bitDepth = 0;
    int passes = 1;
};

// How the samples of each pixel come out of the decoder.
enum class PngSamples {
    asStored, // one to four per pixel by colour type, palette indices one per byte
    rgba,     // red, green, blue and alpha, tRNS turned into alpha as libpng does
};

// Reads a PNG file with libpng, leaving gamma, background and transparency to the caller:
// samples come out at 8 bits (16-bit ones as their high byte, grey levels below 8 bits
// scaled up), laid out as `samples` says.
class PngDecoder {
public:
    // Reads everything up to the image data. Throws EInvalidGraphic with libpng's reason.
    explicit PngDecoder(std::span<const std::uint8_t> data,
                        PngSamples samples = PngSamples::asStored);
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    const PngHeader& header() const { return header_; }
    int channels() const;
    std::vector<PaletteEntry> palette() const; // the PLTE entries as stored

    // Decodes every row (interlaced images included) into `rows`, top row first,
    // `stride` bytes apart; each row needs width * channels() bytes.
    void readRows(std::span<std::uint8_t> rows, std::size_t stride);

    // The state libpng's callbacks see: the data being read and the last error text.
    struct Source {
        std::span<const std::uint8_t> data;
        std::size_t position = 0;
        char message[256] = {};
        // Rows still to come once decoding began; when none are left, the image data is
        // not read further.
        std::size_t rowsLeft = SIZE_MAX;
        std::size_t trailingBudget = 64 << 10;
        bool stoppedAfterRows = false;
    };

private:
    [[noreturn]] void fail() const;

    // Owns libpng's structures so that they go on every path, a throwing constructor too.
    struct Structs {
        png_struct_def* png = nullptr;
        png_info_def* info = nullptr;
        Structs() = default;
        Structs(const Structs&) = delete;
        Structs& operator=(const Structs&) = delete;
        ~Structs();
    };

    Source source_;
    Structs structs_;
    PngHeader header_;
};

} // namespace pelmora
