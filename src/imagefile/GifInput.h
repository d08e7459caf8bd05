#pragma once

#include "imagefile/Graphic.h"

namespace pelmora {

// The first frame of a GIF file on its logical screen. A frame as large as the screen keeps
// its colour-table form; a smaller one is drawn opaque at its offset over white.
class TGIFImage : public TGraphic {
public:
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void loadFromData(std::span<const std::uint8_t> data) override;
    std::unique_ptr<Bitmap> toSourceBitmap() const override;

private:
    Bitmap image_;
};

} // namespace pelmora
