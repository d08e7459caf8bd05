#pragma once

#include "imagefile/Graphic.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct TPictureFormat {
    std::string extension; // lower case, without the dot
    std::string description;
    GraphicFactory create = nullptr;
};

// Appends an entry to the registry, lower-casing the extension. Call only before any
// picture is loaded on another thread.
void AddPictureFormat(std::string_view extension, std::string_view description,
                      GraphicFactory create);

// The registry in order; its first four entries (wmf, emf, ico, bmp) exist from first use.
const std::vector<TPictureFormat>& pictureFormats();

// Appends jpeg, jpg, xyz, png and gif once; every program calls it before its first window
// or its first file. Later calls do nothing.
void registerPictureFormats();

// The extension of the last path component, without the dot; empty when there is none.
std::string fileExtension(std::string_view fileName);

// Holds at most one decoded image; owned by the caller.
class TPicture {
public:
    int Width() const { return graphic_ ? graphic_->width() : 0; }
    int Height() const { return graphic_ ? graphic_->height() : 0; }
    const TGraphic* graphic() const { return graphic_.get(); }
    void setGraphic(std::unique_ptr<TGraphic> graphic) { graphic_ = std::move(graphic); }

private:
    std::unique_ptr<TGraphic> graphic_;
};

// Loads a file by its extension. On any error the picture keeps its previous image.
void LoadPicture(TPicture& picture, const std::string& fileName);

// A new source bitmap of the picture's size; throws EInvalidGraphic for an empty picture.
std::unique_ptr<Bitmap> ConvertToSourceBitmap(const TPicture& picture);

} // namespace pelmora
