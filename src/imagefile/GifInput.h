#pragma once

#include "imagefile/RasterImage.h"

namespace pelmora {

// The first frame of a GIF file on its logical screen. A frame as large as the screen keeps
// its colour-table form; a smaller one is drawn opaque at its offset over white.
class TGIFImage : public TRasterImage {
public:
    void loadFromData(std::span<const std::uint8_t> data) override;
};

} // namespace pelmora
