/*
 * Matches rows of pixels to palette indices without carrying any error between pixels; each row
 * runs from the current scan column, and NextRow must be called between rows to turn the scan
 * round.
 */
#include "colour/DitherEngine.h"

namespace pelmora {

TDitherEngine::TDitherEngine(int lineWidth, TColorLookup& matcher)
    : matcher_(matcher), fastMatcher_(dynamic_cast<TFastColorLookup*>(&matcher)),
      lineWidth_(lineWidth) {}

void TDitherEngine::NextRow() {
    scanStep_ = -scanStep_;
    // For a width of 5, the column becomes 4 after the first call and 0 after the second.
    scanColumn_ = scanStep_ == 1 ? 0 : lineWidth_ - 1;
}

void TDitherEngine::ditherRow(const std::uint8_t* source, std::uint8_t* target) {
    std::uint8_t red, green, blue;
    scanRow(source, target, [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return matchColor(r, g, b, red, green, blue);
    });
}

void TDitherEngine::ditherRowMasked(const std::uint8_t* source, std::uint8_t* target,
                                    const TRowMask& mask) {
    std::uint8_t red, green, blue;
    scanRow(
        source, target,
        [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            return matchColor(r, g, b, red, green, blue);
        },
        mask, [] {});
}

} // namespace pelmora
