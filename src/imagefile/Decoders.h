#pragma once

#include "imagefile/Graphic.h"

#include <memory>

namespace pelmora {

// A new, empty image of kind T: the factory a registry entry holds.
template <typename T> std::unique_ptr<TGraphic> newGraphic() {
    return std::make_unique<T>();
}

// Factories of the picture kinds the registry creates.
extern const GraphicFactory newMetafileImage;
extern const GraphicFactory newIconImage;
extern const GraphicFactory newBitmapImage;
extern const GraphicFactory newJpegImage;
extern const GraphicFactory newPngImage;
extern const GraphicFactory newGifImage;
extern const GraphicFactory newXyzImage;

} // namespace pelmora
