#pragma once

#include <QImage>

namespace pelmora {

class Bitmap;

// A copy of a bitmap for drawing: 24-bit bitmaps as RGB, indexed ones with their palette.
// When the bitmap's transparent flag is set, its transparent colour is left see-through.
QImage toQImage(const Bitmap& bitmap);

} // namespace pelmora
