#pragma once

#include "imagefile/StraightImage.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace pelmora {

// What a source says of its transparency beyond its pixels, as its format keeps it: the
// facts the import's transparency rules read.
struct TransparencyFacts {
    // Its pixels index a palette of its own (an indexed PNG, a GIF, a BMP, an XYZ file).
    bool ownPalette = false;
    // The palette entry it declares transparent (a GIF's transparent index), and its colour.
    std::optional<unsigned> transparentIndex;
    std::optional<Color> transparentColor;
    // The one colour its transparency record names (a PNG's key colour).
    std::optional<Color> keyColor;
};

// One decoded image of some registered kind. A picture holds at most one.
class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // Decodes a whole file held in memory. Throws (EInvalidGraphic or the format's own
    // exception) with a clear message on malformed, truncated or hostile data.
    virtual void loadFromData(std::span<const std::uint8_t> data) = 0;

    // A fresh bitmap of the image's size holding its pixels over a white background.
    virtual std::unique_ptr<Bitmap> toSourceBitmap() const = 0;

    // The pixels in their own colours and which of them the source itself makes
    // see-through. Kinds with transparency of their own say so; others have none.
    virtual StraightImage straightImage() const {
        return straightOpaque(std::move(*toSourceBitmap()));
    }

    // Nothing but its pixels, unless its kind says more.
    virtual TransparencyFacts transparencyFacts() const { return {}; }
};

using GraphicFactory = std::unique_ptr<TGraphic> (*)();

} // namespace pelmora
