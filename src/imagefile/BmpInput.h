#pragma once

#include "imagefile/Graphic.h"

namespace pelmora {

// A BMP file as stored: its own depth and colour table (16 and 32-bit ones as 24-bit).
class TBitmapImage : public TGraphic {
public:
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void loadFromData(std::span<const std::uint8_t> data) override;
    std::unique_ptr<Bitmap> toSourceBitmap() const override;

private:
    Bitmap image_;
};

} // namespace pelmora
