#include "imagefile/Decoders.h"

#include "imagefile/BmpInput.h"
#include "imagefile/GifInput.h"
#include "imagefile/IcoInput.h"
#include "imagefile/JpegInput.h"
#include "imagefile/MetafileInput.h"
#include "imagefile/PngInput.h"

namespace pelmora {

std::unique_ptr<TGraphic> newMetafileImage() {
    return std::make_unique<TMetafile>();
}
std::unique_ptr<TGraphic> newIconImage() {
    return std::make_unique<TIconImage>();
}
std::unique_ptr<TGraphic> newBitmapImage() {
    return std::make_unique<TBitmapImage>();
}
std::unique_ptr<TGraphic> newJpegImage() {
    return std::make_unique<TJPEGImage>();
}
std::unique_ptr<TGraphic> newPngImage() {
    return std::make_unique<TPNGObject>();
}
std::unique_ptr<TGraphic> newGifImage() {
    return std::make_unique<TGIFImage>();
}

} // namespace pelmora
