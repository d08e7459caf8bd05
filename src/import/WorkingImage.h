#pragma once

#include "import/ImportSettings.h"
#include "import/SourceImage.h"
#include "import/TransparentChoice.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pelmora {

// Lets the user pick the transparent colour of a working bitmap. It changes the bitmap's
// transparent colour and sets its flag only when confirmed, and says whether the user
// confirmed.
using TransparentChooser = std::function<bool(Bitmap& working)>;

// Whether the settings read a source's straight colours: its own transparency does, and
// the chooser shows an alpha source's see-through pixels.
bool UsesStraightImage(const ImportSettings& settings);

// What a conversion will make of a source, found without converting it.
struct ConversionPlan {
    bool exact = false;               // the palette is exactly the shown colours
    std::optional<Color> transparent; // none when no pixel can be see-through
};
ConversionPlan PlanConversion(const SourceImage& source, const ImportSettings& settings);

// Turns a source into the working bitmap and gives it its first transparent colour: the
// choice's colour, else palette entry 0. A given colour is flagged as transparent. The
// shown colours stay exactly when they fit and the settings say so; otherwise the image is
// reduced. For `fromSource`, entry 0 holds exactly the source's own see-through pixels
// already. The source is consumed.
std::unique_ptr<Bitmap> ReduceSourceImage(SourceImage source, const ImportSettings& settings);

// ReduceSourceImage, then the chooser for `choose`, then the transparent colour moved to
// palette entry 0.
std::unique_ptr<Bitmap> MakeWorkingBitmap(SourceImage source, const ImportSettings& settings,
                                          const TransparentChooser& chooser = {});

// What a source becomes when nobody is asked: MakeWorkingBitmap without a chooser, encoded
// in the chosen file type; nothing when no writer handles it. Every choice of the settings
// that changes the output's bytes takes effect here.
std::optional<std::vector<std::uint8_t>> ConvertSourceImage(SourceImage source,
                                                            const ImportSettings& settings);

} // namespace pelmora
