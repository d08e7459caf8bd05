#include "import/SourceTransparency.h"

#include "imagefile/BmpInput.h"
#include "imagefile/GifInput.h"
#include "imagefile/PngInput.h"
#include "imagefile/XYZ.h"
#include "import/KeepTransparentPixels.h"

namespace pelmora {

namespace {

constexpr int kIndexedPng = 3; // PNG colour type

bool hasOwnPalette(const TGraphic* graphic) {
    if (const auto* png = dynamic_cast<const TPNGObject*>(graphic)) {
        return png->colorType() == kIndexedPng;
    }
    return dynamic_cast<const TGIFImage*>(graphic) != nullptr ||
           dynamic_cast<const TBitmapImage*>(graphic) != nullptr ||
           dynamic_cast<const TXYZImage*>(graphic) != nullptr;
}

} // namespace

void markPaletteTransparency(const TPicture& picture, SourceImage& source) {
    const bool indexed =
        source.bitmap->pixelFormat() != PixelFormat::pf24bit && !source.bitmap->palette().empty();
    if (const auto* gif = dynamic_cast<const TGIFImage*>(picture.graphic());
        gif != nullptr && gif->transparentColor()) {
        source.paletteColor = gif->transparentColor();
        source.paletteIndex = indexed ? gif->transparentIndex() : std::nullopt;
    } else if (hasOwnPalette(picture.graphic()) && indexed) {
        source.paletteColor = source.bitmap->palette()[0].color();
        source.paletteIndex = 0;
    }
}

std::vector<bool> pixelsToKeepTransparent(const SourceImage& source,
                                          const TransparentChoice& choice) {
    if (choice.kind != TransparentChoice::fromSource || !source.paletteIndex) {
        return {};
    }
    return pixelsAtIndex(*source.bitmap, *source.paletteIndex);
}

std::optional<Color> chosenTransparentColor(const SourceImage& source,
                                            const TransparentChoice& choice) {
    switch (choice.kind) {
    case TransparentChoice::fromSource:
        // The game draws entry 0 and ignores tRNS, so a palette outranks the key colour.
        return source.paletteColor ? source.paletteColor : source.keyColor;
    case TransparentChoice::choose: // the chooser starts from where first-entry does
    case TransparentChoice::firstEntry:
        return source.keyColor;
    case TransparentChoice::topLeft:
        return source.topLeftColor;
    case TransparentChoice::given:
        return choice.color;
    }
    return std::nullopt;
}

std::optional<Color> colorToLeaveOut(const SourceImage& source, const TransparentChoice& choice) {
    const StraightImage& straight = source.straight;
    switch (choice.kind) {
    case TransparentChoice::topLeft:
        if (straight.kind == TOwnTransparency::alpha && straight.seeThrough.at(0, 0)) {
            return std::nullopt;
        }
        return straight.colors.pixel(0, 0);
    case TransparentChoice::fromSource:
    case TransparentChoice::choose:
    case TransparentChoice::firstEntry:
    case TransparentChoice::given:
        break;
    }
    return chosenTransparentColor(source, choice).value_or(kBlack);
}

} // namespace pelmora
