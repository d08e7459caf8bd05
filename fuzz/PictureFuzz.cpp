// Fuzz target over the picture loader: the first byte picks a registered format, the rest
// is the file. Every decoder must refuse bad data with an exception, never crash, hang or
// allocate without bound, and a loaded picture must convert into a source bitmap.
#include "imagefile/Picture.h"
#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const auto& formats = pelmora::pictureFormats();
    const pelmora::TPictureFormat& format = formats[data[0] % formats.size()];
    try {
        std::unique_ptr<pelmora::TGraphic> graphic = format.create();
        graphic->loadFromData(std::span(data + 1, size - 1));
        graphic->toSourceBitmap();
    } catch (const std::exception&) {
        // A refusal is the right answer to a bad file.
    }
    return 0;
}
