#pragma once

#include "imagefile/Picture.h"
#include "imagefile/StraightImage.h"
#include "platform/Bitmap.h"

#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// A loaded file: its source bitmap (drawn over white), its straight colours with its own
// see-through pixels, and the colours that may become transparent.
struct SourceImage {
    std::unique_ptr<Bitmap> bitmap;
    StraightImage straight;
    std::optional<Color> keyColor;        // a PNG source's key colour
    std::optional<Color> paletteColor;    // see markPaletteTransparency
    std::optional<unsigned> paletteIndex; // its index in the bitmap's palette
    Color topLeftColor = kBlack;
};

// Converts a loaded picture into a fresh source bitmap and its straight colours.
SourceImage sourceImageOf(const TPicture& picture);

// Loads a file and converts it as sourceImageOf does; the picture is gone on return.
SourceImage loadSourceImage(const std::string& path);

} // namespace pelmora
