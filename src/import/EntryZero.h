#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <cstdint>
#include <optional>

namespace pelmora {

// Palette entry 0 of an 8-bit working bitmap is what the game leaves out. These change it
// index by index: re-matching pixels by colour would fold shown pixels of entry 0's colour
// into it.

// Swaps entry `index` with entry 0, pixels and all.
void swapWithEntryZero(Bitmap& working, std::uint8_t index);

// Moves every pixel off entry 0 to another entry of the same colour (one is made where
// none is), so that no pixel is see-through.
void freeEntryZero(Bitmap& working);

// What becomes of `preferred` for entry 0 when another entry holds it.
enum class TwinEntry {
    yields, // entry 0 takes a colour no other entry holds instead
    nudged, // entry 0 takes it, and the other entry's blue differs by one
};

// Gives entry 0 `preferred` (see TwinEntry) and makes entry 0's colour the transparent one.
// Pixels keep their indices.
void setEntryZeroColor(Bitmap& working, Color preferred, TwinEntry twin);

// Puts the pixels `pixels` marks at index 0, whatever their colour; an empty mask marks none.
void pinToEntryZero(Bitmap& working, const SeeThroughMask& pixels);

// The pixels at index 0.
SeeThroughMask pixelsAtEntryZero(const Bitmap& working);

} // namespace pelmora
