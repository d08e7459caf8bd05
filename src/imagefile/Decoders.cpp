/*
 * Binds each factory pointer to the newGraphic instantiation for one image class. A caller needs
 * just the pointer to create an empty image, which it then fills through loadFromData. The class
 * headers are included because instantiating the template needs complete types.
 */
#include "imagefile/Decoders.h"

#include "imagefile/BmpInput.h"
#include "imagefile/GifInput.h"
#include "imagefile/IcoInput.h"
#include "imagefile/JpegInput.h"
#include "imagefile/MetafileInput.h"
#include "imagefile/PngInput.h"
#include "imagefile/XYZ.h"

namespace pelmora {

// Constant-initialised: usable from any static initialiser.
constinit const GraphicFactory newMetafileImage = newGraphic<TMetafile>;
constinit const GraphicFactory newIconImage = newGraphic<TIconImage>;
constinit const GraphicFactory newBitmapImage = newGraphic<TBitmapImage>;
constinit const GraphicFactory newJpegImage = newGraphic<TJPEGImage>;
constinit const GraphicFactory newPngImage = newGraphic<TPNGObject>;
constinit const GraphicFactory newGifImage = newGraphic<TGIFImage>;
constinit const GraphicFactory newXyzImage = newGraphic<TXYZImage>;

} // namespace pelmora
