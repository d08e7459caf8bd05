#pragma once

#include "imagefile/RasterImage.h"

#include <optional>

namespace pelmora {

// The first frame of a GIF file on its logical screen. A frame as large as the screen keeps
// its colour-table form; a smaller one is drawn opaque at its offset over white.
class TGIFImage : public TRasterImage {
public:
    void loadFromData(std::span<const std::uint8_t> data) override;

    // The transparent index the first frame declares within its colour table, if any.
    std::optional<unsigned> transparentIndex() const { return transparentIndex_; }
    std::optional<Color> transparentColor() const { return transparentColor_; }

    // With a transparent index, its pixels and the screen the frame leaves uncovered are
    // see-through; without one, a full-screen frame leaves out its palette entry 0.
    StraightImage straightImage() const override;
    TransparencyFacts transparencyFacts() const override {
        return {true, transparentIndex_, transparentColor_, std::nullopt};
    }

private:
    std::optional<unsigned> transparentIndex_;
    std::optional<Color> transparentColor_;
    SeeThroughMask seeThrough_; // a smaller frame's with a transparent index, else empty
};

} // namespace pelmora
