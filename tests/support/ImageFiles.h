#pragma once

#include <cstdint>
#include <filesystem>

namespace pelmora::test {

// A 24-bit BMP of the given size, filled with one colour (red, green, blue).
void writeBmp(const std::filesystem::path& path, int width, int height,
              std::uint32_t rgb = 0x336699);

// A PNG whose header asks for the given size but whose image data is only a stub: enough
// for a reader to learn the size, not to decode the image.
void writePngHeader(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height);

} // namespace pelmora::test
