#include "import/SourceImage.h"

#include "imagefile/PngInput.h"
#include "import/SourceTransparency.h"

namespace pelmora {

SourceImage SourceImageOf(const TPicture& picture, bool withStraight) {
    SourceImage source;
    if (const TPNGObject* png = pngImageOf(picture);
        png != nullptr && png->TransparencyKind() == trColorKey) {
        source.keyColor = png->KeyColor();
    }
    source.bitmap = ConvertToSourceBitmap(picture);
    if (withStraight) {
        source.straight = picture.graphic()->straightImage();
    }
    MarkPaletteTransparency(picture, source);
    source.topLeftColor = source.bitmap->pixel(0, 0);
    return source;
}

SourceImage LoadSourceImage(const std::string& path, bool withStraight) {
    TPicture picture;
    LoadPicture(picture, path);
    return SourceImageOf(picture, withStraight);
}

} // namespace pelmora
