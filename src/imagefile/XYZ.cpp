/*
 * Ties the image class and the save function to the XYZ reader and writer, which do the format
 * work.
 */
#include "imagefile/XYZ.h"

#include "imagefile/XYZFormat.h"
#include "platform/AtomicFile.h"

namespace pelmora {

void TXYZImage::loadFromData(std::span<const std::uint8_t> data) {
    // readXYZ throws before the assignment begins, which is what keeps the old image after a
    // failed load.
    image_ = readXYZ(data);
}

std::unique_ptr<Bitmap> TXYZImage::toSourceBitmap() const {
    return std::make_unique<Bitmap>(image_);
}

void TXYZImage::saveTo(ByteSink& sink) const {
    writeXYZ(image_, xyzLevel_, sink);
}

void SaveAsXYZ(const Bitmap& bitmap, const std::string& path, int level) {
    writeFileAtomically(path, [&](ByteSink& file) { writeXYZ(bitmap, level, file); });
}

} // namespace pelmora
