#pragma once

#include "imagefile/Graphic.h"

namespace pelmora {

// A decoded JPEG image: 24-bit RGB, or an 8-bit grey image of at most 236 levels for
// greyscale files. CMYK and YCCK files are converted to RGB.
class TJPEGImage : public TGraphic {
public:
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void loadFromData(std::span<const std::uint8_t> data) override;
    std::unique_ptr<Bitmap> toSourceBitmap() const override;

private:
    Bitmap image_;
};

} // namespace pelmora
