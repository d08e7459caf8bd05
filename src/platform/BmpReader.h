#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <span>

namespace pelmora {

// Reads a BMP file held in memory (file header included). 1, 4 and 8-bit images keep
// their depth and colour table; 16 and 32-bit images become 24-bit. Throws EInvalidGraphic
// with a clear message for anything malformed or truncated.
Bitmap readBmp(std::span<const std::uint8_t> data);

} // namespace pelmora
