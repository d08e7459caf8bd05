#pragma once

#include "imagefile/RasterImage.h"

namespace pelmora {

// A BMP file as stored: its own depth and colour table (16 and 32-bit ones as 24-bit).
class TBitmapImage : public TRasterImage {
public:
    void loadFromData(std::span<const std::uint8_t> data) override;
    // One of 8 bits or fewer leaves out the pixels of its palette entry 0, as the game does.
    StraightImage straightImage() const override { return straightFromPaletteEntry(image(), 0); }
    TransparencyFacts transparencyFacts() const override { return {true, {}, {}, {}}; }
};

} // namespace pelmora
