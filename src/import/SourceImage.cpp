/*
 * Gathers from one picture all that the later choice of a transparent colour needs, so that the
 * picture itself need not be kept.
 */
#include "import/SourceImage.h"

#include "import/SourceTransparency.h"

namespace pelmora {

SourceImage sourceImageOf(const TPicture& picture) {
    SourceImage source;
    const TransparencyFacts facts =
        picture.graphic() != nullptr ? picture.graphic()->transparencyFacts() : TransparencyFacts();
    source.keyColor = facts.keyColor;
    source.bitmap = ConvertToSourceBitmap(picture);
    source.straight = picture.graphic()->straightImage();
    // Must follow the bitmap's conversion, because it reads the bitmap's pixel format and palette.
    markPaletteTransparency(facts, source);
    source.topLeftColor = source.bitmap->pixel(0, 0);
    return source;
}

SourceImage loadSourceImage(const std::string& path) {
    TPicture picture;
    LoadPicture(picture, path);
    return sourceImageOf(picture);
}

} // namespace pelmora
