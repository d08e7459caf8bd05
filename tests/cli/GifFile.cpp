/*
 * Writes a GIF through giflib in the order the format lays down its blocks: screen descriptor with
 * the palette, graphic control extension, image descriptor, then the rows from top to bottom.
 * Failed steps become exceptions, and the smart pointers then close the file and free the colour
 * map.
 */
#include "GifFile.h"

#include <gif_lib.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace pelmora::test {

namespace {

void check(bool ok, const char* step) {
    if (!ok) {
        throw std::runtime_error(std::string("giflib: ") + step + " failed");
    }
}

} // namespace

void writeGif(const std::filesystem::path& path, int width, int height,
              const std::vector<std::array<std::uint8_t, 3>>& palette, int transparentIndex,
              const std::function<int(int x, int y)>& index) {
    int error = 0;
    // Closing also writes the GIF trailer, so the file is complete only once `gif` goes out of
    // scope.
    auto close = [](GifFileType* gif) { EGifCloseFile(gif, nullptr); };
    std::unique_ptr<GifFileType, decltype(close)> gif(EGifOpenFileName(path.c_str(), false, &error),
                                                      close);
    if (!gif) {
        throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
    }
    // Has to come before the screen descriptor, since giflib writes the version stamp along with
    // it.
    EGifSetGifVersion(gif.get(), true);
    std::vector<GifColorType> colors;
    for (const auto& c : palette) {
        colors.push_back({c[0], c[1], c[2]});
    }
    // giflib gives null for a count that is no power of two, so a palette of 3 colours ends in the
    // exception below.
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
        GifMakeMapObject(int(colors.size()), colors.data()), GifFreeMapObject);
    check(map != nullptr, "the colour map");
    check(EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_OK,
          "the screen descriptor");
    GraphicsControlBlock control{};
    control.TransparentColor = transparentIndex;
    std::array<GifByteType, 4> extension{};
    const std::size_t size = EGifGCBToExtension(&control, extension.data());
    // The extension applies to the image that follows it, so it goes before the image descriptor.
    check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(size), extension.data()) ==
              GIF_OK,
          "the graphic control extension");
    check(EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_OK,
          "the image descriptor");
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[std::size_t(x)] = GifPixelType(index(x, y));
        }
        check(EGifPutLine(gif.get(), row.data(), width) == GIF_OK, "a row");
    }
}

} // namespace pelmora::test
