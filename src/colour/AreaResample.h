#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

namespace pelmora {

// A part of a picture in its pixels; fractions where a scale does not meet whole pixels.
struct AreaRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A picture in its own 24-bit colours beside the pixels it does not show (an empty mask:
// none), read or drawn on.
struct MaskedPicture {
    const Bitmap& colors;
    const SeeThroughMask& seeThrough;
};
struct MaskedCanvas {
    Bitmap& colors;
    SeeThroughMask& seeThrough; // of the canvas's size
};

// Scales `from` of `picture` into `to` of `canvas` with an area filter: each pixel is the
// mean, in linear light, of the shown pixels under its area, each weighed by how much of it
// lies there, so that no see-through ground bleeds into a figure's edge. A pixel less than
// half of whose area is shown is see-through, in the mean of all the pixels under it. A
// scale of whole pixels is an exact box; a scale of one copies.
void resampleArea(MaskedPicture picture, AreaRect from, MaskedCanvas canvas, PixelRect to);

} // namespace pelmora
