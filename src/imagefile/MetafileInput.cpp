/*
 * Refuses metafiles: loading throws without looking at the bytes, and asking for a bitmap throws
 * too, so neither path yields pixels.
 */
#include "imagefile/MetafileInput.h"

#include "platform/Exceptions.h"

namespace pelmora {

void TMetafile::loadFromData(std::span<const std::uint8_t>) {
    throw EInvalidGraphic("Metafiles (wmf, emf) cannot be imported; convert the file to PNG or BMP "
                          "first");
}

std::unique_ptr<Bitmap> TMetafile::toSourceBitmap() const {
    throw EInvalidGraphic("The metafile holds no image");
}

} // namespace pelmora
