#include "imagefile/XYZ.h"

#include "imagefile/Picture.h"
#include "platform/Exceptions.h"

namespace pelmora {

namespace {

// Placeholder until the XYZ reader lands: the extension is known but does not decode.
class PendingXYZImage : public TGraphic {
public:
    int width() const override { return 0; }
    int height() const override { return 0; }
    void loadFromData(std::span<const std::uint8_t>) override {
        throw EInvalidGraphic("XYZ images cannot be read yet");
    }
    std::unique_ptr<Bitmap> toSourceBitmap() const override { return nullptr; }
};

std::unique_ptr<TGraphic> newXYZImage() {
    return std::make_unique<PendingXYZImage>();
}

} // namespace

void RegisterXYZFormat() {
    AddPictureFormat("XYZ", "ASCII XYZ image format", newXYZImage);
}

} // namespace pelmora
