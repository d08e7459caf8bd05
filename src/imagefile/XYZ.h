#pragma once

#include "imagefile/Graphic.h"
#include "platform/Bitmap.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pelmora {

// An XYZ image: RPG Maker's zlib-compressed 256-colour format.
class TXYZImage : public TGraphic {
public:
    TXYZImage() = default;
    explicit TXYZImage(Bitmap image) : image_(std::move(image)) {}

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }

    // Replaces size, palette and pixels; on any error the image is unchanged.
    void loadFromData(std::span<const std::uint8_t> data) override;
    std::unique_ptr<Bitmap> toSourceBitmap() const override;
    // The pixels of palette entry 0 are what the game leaves out.
    StraightImage straightImage() const override { return straightFromPaletteEntry(image_, 0); }
    TransparencyFacts transparencyFacts() const override { return {true, {}, {}, {}}; }
    void saveTo(ByteSink& sink) const;

    const Bitmap& image() const { return image_; }
    // Compression grade 0..3, used only when saving; loading leaves it alone.
    std::uint8_t XyzLevel() const { return xyzLevel_; }
    void setXyzLevel(std::uint8_t level) { xyzLevel_ = level; }

private:
    Bitmap image_;
    std::uint8_t xyzLevel_ = 0;
};

// Creates or replaces `path` with the working bitmap as an XYZ file (level 0..3). The file
// is replaced only when completely written; any failure raises an exception.
void SaveAsXYZ(const Bitmap& bitmap, const std::string& path, int level);

} // namespace pelmora
