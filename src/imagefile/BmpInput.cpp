#include "imagefile/BmpInput.h"

#include "platform/BmpReader.h"

namespace pelmora {

void TBitmapImage::loadFromData(std::span<const std::uint8_t> data) {
    image_ = readBmp(data);
}

std::unique_ptr<Bitmap> TBitmapImage::toSourceBitmap() const {
    return std::make_unique<Bitmap>(image_);
}

} // namespace pelmora
