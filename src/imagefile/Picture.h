#pragma once

#include "imagefile/Graphic.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct TPictureFormat {
    std::string_view extension; // lower case, without the dot
    std::string_view description;
    GraphicFactory create = nullptr;
};

// The picture kinds, in the registry's order: one constant table that loading, the open
// dialog's preview and the batch importer's file collection read. A new input format is one
// row here and its decoder.
std::span<const TPictureFormat> pictureFormats();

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
