#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace pelmora::test {

// A GIF89a written with giflib: one full-screen frame whose pixels take `index(x, y)` of
// `palette` (a power of two of entries), its graphic control extension marking
// `transparentIndex` (NO_TRANSPARENT_COLOR for none). Throws std::runtime_error on failure.
void writeGif(const std::filesystem::path& path, int width, int height,
              const std::vector<std::array<std::uint8_t, 3>>& palette, int transparentIndex,
              const std::function<int(int x, int y)>& index);

} // namespace pelmora::test
