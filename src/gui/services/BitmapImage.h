#pragma once

#include <QImage>

namespace pelmora {

class Bitmap;
struct StraightImage;

// A copy of a bitmap for drawing: 24-bit bitmaps as RGB, indexed ones with their palette.
// When the bitmap's transparent flag is set, its transparent colour is left see-through.
QImage toQImage(const Bitmap& bitmap);

// An 8-bit bitmap as the game draws it: palette index 0 see-through when
// `indexZeroSeeThrough`, every other pixel opaque in its palette colour.
QImage engineImage(const Bitmap& indexed, bool indexZeroSeeThrough);

// A source in its own colours, its see-through pixels left see-through.
QImage straightQImage(const StraightImage& straight);

} // namespace pelmora
