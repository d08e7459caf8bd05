/*
 * Redraws a source onto a canvas of the size its plan gives, and words that step for listings.
 * Colours and mask are laid as ground first, then drawn on together by the sheet arranger or the
 * picture fitter. The finished pair becomes the new straight image, and a copy of it over white
 * becomes the new bitmap. The key and palette colours are carried over unchanged.
 */
#include "import/ArrangedSource.h"

#include "import/PictureFit.h"
#include "import/SheetArrangement.h"

#include <memory>
#include <utility>

namespace pelmora {

namespace {

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The picture's ground before anything is drawn: see-through, in the colour the source gave
// its see-through pixels, or black and shown.
void layGround(Bitmap& colors, SeeThroughMask& seeThrough, Color ground, bool opaqueGround) {
    colors.fill(opaqueGround ? kBlack : ground);
    for (int y = 0; y < seeThrough.height(); ++y) {
        std::fill_n(seeThrough.row(y), seeThrough.width(), std::uint8_t(opaqueGround ? 0 : 1));
    }
}

// The arranged colours drawn over white, as a source bitmap is.
std::unique_ptr<Bitmap> overWhite(const Bitmap& colors, const SeeThroughMask& seeThrough) {
    // Works on a copy, because the straight image keeps the colours under its see-through pixels.
    auto bitmap = std::make_unique<Bitmap>(colors);
    for (int y = 0; y < seeThrough.height(); ++y) {
        for (int x = 0; x < seeThrough.width(); ++x) {
            if (seeThrough.at(x, y)) {
                bitmap->setPixel(x, y, kWhite);
            }
        }
    }
    return bitmap;
}

} // namespace

SourceImage arrangedSource(SourceImage source, const Arrangement& plan, TFitMode fit,
                           bool opaqueGround) {
    source.bitmap.reset(); // its straight colours are what is arranged
    const StraightImage& straight = source.straight;
    Bitmap colors(plan.size.width, plan.size.height);
    SeeThroughMask seeThrough(plan.size.width, plan.size.height);
    // The palette colour wins over the key colour, and black stands in when the source has
    // neither.
    layGround(colors, seeThrough, source.paletteColor.value_or(source.keyColor.value_or(kBlack)),
              opaqueGround);
    const MaskedPicture picture{straight.colors, straight.seeThrough};
    const MaskedCanvas canvas{colors, seeThrough};
    // The layout is read only for a sheet; the fit mode matters only to the other branch.
    if (plan.kind == Arrangement::sheet) {
        arrangeSheet(picture, *plan.layout, canvas);
    } else {
        fitPicture(picture, plan, fit, canvas);
    }
    // An opaque source gains transparency when uncovered ground stays see-through. A source with
    // its own keeps the alpha kind and its mask even if no see-through pixel is left after
    // arranging.
    const bool ownTransparency = straight.kind != TOwnTransparency::none || seeThrough.any();
    SourceImage arranged;
    // Must come before the moves below, which empty both the colours and the mask.
    arranged.bitmap = overWhite(colors, seeThrough);
    arranged.straight = {std::move(colors),
                         ownTransparency ? std::move(seeThrough) : SeeThroughMask(),
                         ownTransparency ? TOwnTransparency::alpha : TOwnTransparency::none};
    arranged.keyColor = source.keyColor;
    arranged.paletteColor = source.paletteColor;
    // Read from the bitmap over white, so a see-through corner gives white.
    arranged.topLeftColor = arranged.bitmap->pixel(0, 0);
    return arranged;
}

std::string arrangedFrom(const Arrangement& plan, int width, int height, TFitMode fit) {
    const std::string size = sizeText(width, height);
    if (plan.kind == Arrangement::sheet) {
        return size + " " + std::string(plan.layout->name);
    }
    // The fit mode is left out of the text for a plan that keeps the aspect.
    if (plan.keepsAspect) {
        return size + " picture";
    }
    return size + " picture, " + kFitModes[std::size_t(fit)].name;
}

std::string arrangementText(const Arrangement& plan, int width, int height, TImgType category,
                            TFitMode fit) {
    return arrangedFrom(plan, width, height, fit) + " -> " + std::string(imgTypeFolder(category)) +
           " " + sizeText(plan.size.width, plan.size.height);
}

} // namespace pelmora
