#pragma once

#include "imagefile/Graphic.h"

#include <memory>

namespace pelmora {

// Factories of the picture kinds the registry creates.
std::unique_ptr<TGraphic> newMetafileImage();
std::unique_ptr<TGraphic> newIconImage();
std::unique_ptr<TGraphic> newBitmapImage();
std::unique_ptr<TGraphic> newJpegImage();
std::unique_ptr<TGraphic> newPngImage();
std::unique_ptr<TGraphic> newGifImage();

} // namespace pelmora
