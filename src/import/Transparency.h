#pragma once

#include "platform/Bitmap.h"

namespace pelmora {

// Moves the palette entry nearest to the bitmap's transparent colour to index 0 (the
// entry the game engine draws as transparent) and re-indexes the pixels by colour, so
// every pixel of that colour ends at index 0. The transparent colour and flag stay.
void MoveTransparentToFront(Bitmap& working);

} // namespace pelmora
