/*
 * Picks a decoder by file extension and runs it. The format table supplies a factory, LoadPicture
 * lets the new graphic parse the whole file in memory and then hands it to the picture, and
 * ConvertToSourceBitmap asks that graphic for its pixels.
 */
#include "imagefile/Picture.h"

#include "imagefile/Decoders.h"
#include "platform/Bitmap.h"
#include "platform/Exceptions.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <array>
#include <sys/stat.h>

namespace pelmora {

std::span<const TPictureFormat> pictureFormats() {
    // Made on first use, after the factories it names, whichever file starts first.
    static const std::array<TPictureFormat, 9> formats = {{
        {"wmf", "Metadateien", newMetafileImage},
        {"emf", "Erweiterte Metadateien", newMetafileImage},
        {"ico", "Symbole", newIconImage},
        {"bmp", "Bitmaps", newBitmapImage},
        {"jpeg", "JPEG-Grafikdatei", newJpegImage},
        {"jpg", "JPEG-Grafikdatei", newJpegImage},
        {"xyz", "ASCII XYZ image format", newXyzImage},
        {"png", "Portable Network Graphics", newPngImage},
        {"gif", "GIF Image", newGifImage},
    }};
    return formats;
}

std::string fileExtension(std::string_view fileName) {
    const std::string name = lastPathComponent(fileName);
    // Only the last path component is searched, so a dot in a folder name does not count.
    // "a.tar.PNG" gives "PNG" with its case kept, and "name." gives an empty string.
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

namespace {

// A stat is cheaper than reading hundreds of megabytes only to refuse their image.
void refuseFileTooLarge(const std::string& fileName) {
    // With no limit set, a failed stat or something other than a regular file, the check passes
    // quietly and reading goes ahead.
    const auto limit = imageFileSizeLimit();
    struct stat info {};
    if (limit && ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        std::uint64_t(info.st_size) > *limit) {
        throw EImageTooLarge("File of " + std::to_string(info.st_size) +
                                 " bytes is too large for any image that can be used",
                             0, 0);
    }
}

} // namespace

void LoadPicture(TPicture& picture, const std::string& fileName) {
    const std::string extension = fileExtension(fileName);
    const std::string lower = asciiLower(extension);
    const std::span<const TPictureFormat> formats = pictureFormats();
    const TPictureFormat* format = nullptr;
    // Searched from the end, so a later row would win over an earlier one with the same extension.
    for (auto it = formats.rbegin(); it != formats.rend(); ++it) {
        if (it->extension == lower) {
            format = &*it;
            break;
        }
    }
    if (format == nullptr) {
        // The message shows the extension as typed; only the lookup uses lower case.
        throw EInvalidGraphic(formatText("Unbekannte Bilddateierweiterung (.%s)", {extension}));
    }
    std::unique_ptr<TGraphic> graphic = format->create();
    // Covers both wmf and emf, which share this factory. The call throws, so nothing below runs
    // for them.
    if (format->create == newMetafileImage) {
        graphic->loadFromData({}); // refused whatever the file holds, so it is not read
    }
    refuseFileTooLarge(fileName);
    const std::vector<std::uint8_t> data = readWholeFile(fileName);
    graphic->loadFromData(data);
    picture.setGraphic(std::move(graphic));
}

std::unique_ptr<Bitmap> ConvertToSourceBitmap(const TPicture& picture) {
    if (picture.graphic() == nullptr) {
        throw EInvalidGraphic("The picture holds no image");
    }
    return picture.graphic()->toSourceBitmap();
}

} // namespace pelmora
