#include "import/SourceImage.h"

#include "imagefile/PngInput.h"
#include "import/SourceTransparency.h"

namespace pelmora {

SourceImage sourceImageOf(const TPicture& picture) {
    SourceImage source;
    if (const TPNGObject* png = pngImageOf(picture);
        png != nullptr && png->TransparencyKind() == trColorKey) {
        source.keyColor = png->KeyColor();
    }
    source.bitmap = ConvertToSourceBitmap(picture);
    source.straight = picture.graphic()->straightImage();
    markPaletteTransparency(picture, source);
    source.topLeftColor = source.bitmap->pixel(0, 0);
    return source;
}

SourceImage loadSourceImage(const std::string& path) {
    TPicture picture;
    LoadPicture(picture, path);
    return sourceImageOf(picture);
}

} // namespace pelmora
