#pragma once

#include "platform/Bitmap.h"

#include <string_view>

namespace pelmora {

// Both output formats store what the game engine reads: one byte per pixel indexing a
// palette of exactly 256 colours. Throws EInvalidGraphic naming `format` for any other
// bitmap, before anything is written.
void requireWorkingBitmap(const Bitmap& bitmap, std::string_view format);

} // namespace pelmora
