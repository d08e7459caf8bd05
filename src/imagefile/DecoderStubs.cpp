/*
 * Supplies factories for six picture kinds that share one placeholder class. Each call returns a
 * new object of size 0 by 0, so creating an image succeeds and the failure comes only when a file
 * is loaded into it.
 */
#include "imagefile/Decoders.h"

#include "platform/Exceptions.h"

namespace pelmora {

namespace {

// Placeholder until the decoders land: every kind is registered but fails to decode.
class PendingImage : public TGraphic {
public:
    int width() const override { return 0; }
    int height() const override { return 0; }
    // Throws without looking at the data, so even a well-formed file is refused.
    void loadFromData(std::span<const std::uint8_t>) override {
        throw EInvalidGraphic("This image format cannot be read yet");
    }
    std::unique_ptr<Bitmap> toSourceBitmap() const override { return nullptr; }
};

std::unique_ptr<TGraphic> pending() {
    return std::make_unique<PendingImage>();
}

} // namespace

std::unique_ptr<TGraphic> newMetafileImage() {
    return pending();
}
std::unique_ptr<TGraphic> newIconImage() {
    return pending();
}
std::unique_ptr<TGraphic> newBitmapImage() {
    return pending();
}
std::unique_ptr<TGraphic> newJpegImage() {
    return pending();
}
std::unique_ptr<TGraphic> newPngImage() {
    return pending();
}
std::unique_ptr<TGraphic> newGifImage() {
    return pending();
}

} // namespace pelmora
