/*
 * Decodes a PNG through libpng's simplified API into one packed BGR buffer, then copies that row
 * by row into a Bitmap.
 */
#include "PngPhoto.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace pelmora::test {

std::optional<Bitmap> readPng24(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGR; // the byte order of 24-bit bitmap rows
    // The zero fill counts: with no background given, libpng blends see-through pixels onto what
    // the buffer holds, so they come out over black.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Bitmap bitmap(int(image.width), int(image.height));
    const std::size_t rowBytes = 3 * std::size_t(image.width);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(bitmap.scanLine(y), pixels.data() + std::size_t(y) * rowBytes, rowBytes);
    }
    return bitmap;
}

} // namespace pelmora::test
