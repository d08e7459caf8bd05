#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pelmora {

// Both output formats store what the game engine reads: one byte per pixel indexing a
// palette of exactly 256 colours. Throws EInvalidGraphic naming `format` for any other
// bitmap, before anything is written.
void requireWorkingBitmap(const Bitmap& bitmap, std::string_view format);

// The palette as both formats store it: red, green and blue of each entry.
std::vector<std::uint8_t> paletteRgb(const Palette& palette);

} // namespace pelmora
