#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::test {

// A PNG file as libpng decodes it, without transformations: the independent reader of
// every test that checks what the program writes.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::optional<std::vector<std::uint8_t>> transparency; // the tRNS bytes, when present
    std::vector<std::uint8_t> pixels;                      // rows of png_get_rowbytes bytes
};

// Throws std::runtime_error with libpng's message when the file does not decode, and when
// a pixel of an 8-bit palette image names an entry past the palette.
DecodedPng decodeWithLibpng(const std::vector<std::uint8_t>& file);

// Writes an 8-bit RGB (3 channels) or RGBA (4) PNG through libpng's simplified writer: the
// fixtures made as other programs make them. `sample(x, y)` gives a pixel's channels.
void writeWithLibpng(const std::filesystem::path& path, int width, int height, int channels,
                     const std::function<std::array<std::uint8_t, 4>(int x, int y)>& sample);

// pngcheck's verdict: empty when it accepts the file or is not installed, else its output.
std::string pngcheckComplaint(const std::filesystem::path& file);

} // namespace pelmora::test
