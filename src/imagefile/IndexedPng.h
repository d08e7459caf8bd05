#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <span>

namespace pelmora {

// An 8-bit palette PNG as stored: its indices and its PLTE entries, untouched by gamma or
// transparency, which is how the game reads our output. Throws EInvalidGraphic for any other
// kind of PNG or for malformed data.
Bitmap readIndexedPng(std::span<const std::uint8_t> data);

} // namespace pelmora
