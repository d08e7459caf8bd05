/*
 * Decodes BMP bytes through readBmp and keeps the result as the image.
 */
#include "imagefile/BmpInput.h"

#include "platform/BmpReader.h"

namespace pelmora {

void TBitmapImage::loadFromData(std::span<const std::uint8_t> data) {
    setImage(readBmp(data));
}

} // namespace pelmora
