/*
 * Takes a source through reduction, the optional chooser and the move of the transparent colour to
 * palette entry 0, then hands the result to the encoder. The source is passed by value and used up
 * on the way, so whatever depends on it is worked out first.
 */
#include "import/WorkingImage.h"

#include "colour/Reduce.h"
#include "import/EncodeOutput.h"
#include "import/KeepTransparentPixels.h"
#include "import/SourceTransparency.h"
#include "import/Transparency.h"

namespace pelmora {

std::unique_ptr<Bitmap> ReduceSourceImage(SourceImage source, TDitherKind ditherKind,
                                          const TransparentChoice& choice) {
    std::unique_ptr<Bitmap> working =
        ReduceToPalette(*source.bitmap, rkOctreeSystem, ditherKind, 0, nullptr);
    source.bitmap.reset();
    // value_or evaluates its argument even when a colour was chosen, so the reduced palette needs
    // at least one entry in every case.
    working->setTransparentColor(
        chosenTransparentColor(source, choice).value_or(working->palette()[0].color()));
    if (choice.kind == TransparentChoice::given) {
        working->setTransparent(true);
    }
    return working;
}

std::unique_ptr<Bitmap> MakeWorkingBitmap(SourceImage source, const ImportSettings& settings,
                                          const TransparentChooser& chooser) {
    const TransparentChoice& choice = settings.transparent;
    // Must be read before the source is moved into the reduction.
    const std::vector<bool> keep = PixelsToKeepTransparent(source, choice);
    std::unique_ptr<Bitmap> working =
        ReduceSourceImage(std::move(source), settings.ditherKind, choice);
    if (choice.kind == TransparentChoice::choose && chooser) {
        chooser(*working);
    }
    // Follows the chooser, which may change the transparent colour. The kept pixels come last,
    // because re-indexing by colour here could overwrite indices set on single pixels earlier.
    MoveTransparentToFront(*working);
    if (!keep.empty()) {
        KeepTransparentPixels(*working, keep);
    }
    return working;
}

std::optional<std::vector<std::uint8_t>> ConvertSourceImage(SourceImage source,
                                                            const ImportSettings& settings) {
    return EncodeWorkingBitmap(*MakeWorkingBitmap(std::move(source), settings), settings);
}

} // namespace pelmora
