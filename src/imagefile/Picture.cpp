#include "imagefile/Picture.h"

#include "imagefile/Decoders.h"
#include "imagefile/XYZ.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace pelmora {

namespace {

std::vector<TPictureFormat>& registry() {
    static std::vector<TPictureFormat> formats = {
        {"wmf", "Metadateien", newMetafileImage},
        {"emf", "Erweiterte Metadateien", newMetafileImage},
        {"ico", "Symbole", newIconImage},
        {"bmp", "Bitmaps", newBitmapImage},
    };
    return formats;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void throwOpenError(const std::string& fileName, const std::string& reason) {
    throw EFOpenError(formatText("Datei %s kann nicht geöffnet werden. %s", {fileName, reason}));
}

} // namespace

void AddPictureFormat(std::string_view extension, std::string_view description,
                      GraphicFactory create) {
    registry().push_back({asciiLower(extension), std::string(description), create});
}

const std::vector<TPictureFormat>& pictureFormats() {
    return registry();
}

void RegisterPictureFormats() {
    static std::once_flag once;
    std::call_once(once, [] {
        AddPictureFormat("jpeg", "JPEG-Grafikdatei", newJpegImage);
        AddPictureFormat("jpg", "JPEG-Grafikdatei", newJpegImage);
        RegisterXYZFormat();
        AddPictureFormat("PNG", "Portable Network Graphics", newPngImage);
        AddPictureFormat("GIF", "GIF Image", newGifImage);
    });
}

std::string fileExtension(std::string_view fileName) {
    const std::string name = lastPathComponent(fileName);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::vector<std::uint8_t> readWholeFile(const std::string& fileName, std::size_t maxBytes) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        throwOpenError(fileName, std::strerror(errno));
    }
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (data.size() + got > maxBytes) {
            throw EReadError("File " + fileName + " is too large");
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    if (std::ferror(file.get())) {
        throwOpenError(fileName, std::strerror(errno));
    }
    return data;
}

void LoadPicture(TPicture& picture, const std::string& fileName) {
    const std::string extension = fileExtension(fileName);
    const std::string lower = asciiLower(extension);
    const auto& formats = registry();
    const TPictureFormat* format = nullptr;
    for (auto it = formats.rbegin(); it != formats.rend(); ++it) {
        if (it->extension == lower) {
            format = &*it;
            break;
        }
    }
    if (format == nullptr) {
        throw EInvalidGraphic(formatText("Unbekannte Bilddateierweiterung (.%s)", {extension}));
    }
    std::unique_ptr<TGraphic> graphic = format->create();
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
