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

// Reduces a source to the working bitmap and gives it its first transparent colour: the
// choice's colour, else palette entry 0. A given colour is flagged as transparent. The
// source is consumed.
std::unique_ptr<Bitmap> ReduceSourceImage(SourceImage source, TDitherKind ditherKind,
                                          const TransparentChoice& choice = {});

// ReduceSourceImage, then the chooser for `choose`, then the transparent colour moved to
// palette entry 0; for `fromSource`, index 0 then holds exactly the source's marked pixels.
std::unique_ptr<Bitmap> MakeWorkingBitmap(SourceImage source, const ImportSettings& settings,
                                          const TransparentChooser& chooser = {});

// What a source becomes when nobody is asked: MakeWorkingBitmap without a chooser, encoded
// in the chosen file type; nothing when no writer handles it. Every choice of the settings
// that changes the output's bytes takes effect here.
std::optional<std::vector<std::uint8_t>> ConvertSourceImage(SourceImage source,
                                                            const ImportSettings& settings);

} // namespace pelmora
