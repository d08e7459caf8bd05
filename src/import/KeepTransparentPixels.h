#pragma once

#include "platform/Bitmap.h"

#include <vector>

namespace pelmora {

// Which pixels of an indexed source use palette index `index`, row by row.
std::vector<bool> pixelsAtIndex(const Bitmap& source, unsigned index);

// Makes palette index 0 of a working bitmap of the source's size hold exactly the pixels
// of `mask`, in exactly the working bitmap's transparent colour, where colour reduction or
// dithering moved pixels in or out. Other pixels that had index 0 get an entry of their
// own; where their colour is the transparent one, that entry's blue differs by one, so
// that no writer folds them back into index 0.
void keepTransparentPixels(Bitmap& working, const std::vector<bool>& mask);

} // namespace pelmora
