#pragma once

#include "imagefile/Graphic.h"

namespace pelmora {

// A decoded image kept as the bitmap that every source bitmap of it copies.
class TRasterImage : public TGraphic {
public:
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    std::unique_ptr<Bitmap> toSourceBitmap() const override {
        return std::make_unique<Bitmap>(image_);
    }

protected:
    void setImage(Bitmap image) { image_ = std::move(image); }
    const Bitmap& image() const { return image_; }

private:
    Bitmap image_;
};

} // namespace pelmora
