#pragma once

#include "colour/ColorLookup.h"
#include "colour/Lanes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace pelmora {

// The see-through pixels of one row (one byte per column, 1 = see-through) and the index
// they all take.
struct TRowMask {
    const std::uint8_t* seeThrough = nullptr;
    std::uint8_t index = 0;
};

// Matches each pixel to a palette entry without spreading any error, and keeps the
// serpentine scan's bookkeeping for itself and the error-diffusion engines.
class TDitherEngine {
public:
    TDitherEngine(int lineWidth, TColorLookup& matcher);
    virtual ~TDitherEngine() = default;
    TDitherEngine(const TDitherEngine&) = delete;
    TDitherEngine& operator=(const TDitherEngine&) = delete;

    // Index of the matched entry; out values are that entry's colour. Advances the column.
    virtual std::uint8_t DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t& outRed, std::uint8_t& outGreen,
                                     std::uint8_t& outBlue) {
        const std::uint8_t index = matchColor(red, green, blue, outRed, outGreen, outBlue);
        AdvanceColumn();
        return index;
    }
    // Reverses the scan direction for the next row.
    virtual void NextRow();
    // Runs the current row from ScanColumn along ScanStep: reads 24-bit pixels (blue,
    // green, red) from `source` and stores each index at the same column of `target`.
    virtual void ditherRow(const std::uint8_t* source, std::uint8_t* target);
    // The same, with the row's see-through pixels at the mask's index: they are not matched,
    // and neither take nor give error.
    virtual void ditherRowMasked(const std::uint8_t* source, std::uint8_t* target,
                                 const TRowMask& mask);

    int ScanStep() const { return scanStep_; }
    int ScanColumn() const { return scanColumn_; }
    int LineWidth() const { return lineWidth_; }

protected:
    void AdvanceColumn() { scanColumn_ += scanStep_; }

    // The match of the base DitherPixel, without the virtual call and the column step.
    std::uint8_t matchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue) {
        return fastMatcher_ ? fastMatcher_->match(red, green, blue, outRed, outGreen, outBlue)
                            : matcher_.MatchColor(red, green, blue, outRed, outGreen, outBlue);
    }

    // What the error-diffusion engines need of a match: the index, the colour asked for
    // (clamped to bytes) and the colour of the chosen entry.
    struct Match {
        std::uint8_t index;
        std::uint32_t color;
        std::uint32_t entry;
    };

    // Ends an engine's DitherPixel: steps the column and hands out the chosen entry.
    std::uint8_t finishPixel(const Match& m, std::uint8_t& outRed, std::uint8_t& outGreen,
                             std::uint8_t& outBlue) {
        AdvanceColumn();
        splitColor(m.entry, outRed, outGreen, outBlue);
        return m.index;
    }

    // Clamps a corrected colour to bytes and matches it, as the base DitherPixel does,
    // without advancing the column.
    Match matchCorrected(Lanes corrected) {
        Match m{0, clampedRgb(corrected), 0};
        if (fastMatcher_) {
            m.index = fastMatcher_->match(m.color, m.entry);
        } else {
            std::uint8_t r, g, b;
            m.index =
                matcher_.MatchColor(redOf(m.color), greenOf(m.color), blueOf(m.color), r, g, b);
            m.entry = makeColor(r, g, b);
        }
        return m;
    }

    // Runs the current row with `pixel` (red, green, blue) -> index standing for
    // DitherPixel, so that the compiler can inline the whole per-pixel work. `pixel`
    // leaves the column alone; it is set once when the row is done. With a `skip`
    // function, the mask's see-through pixels take its index and call `skip` instead;
    // without one, the mask is not looked at.
    template <class PixelFunction, class SkipFunction = std::nullptr_t>
    void scanRow(const std::uint8_t* source, std::uint8_t* target, PixelFunction&& pixel,
                 const TRowMask& mask = {}, SkipFunction&& skip = nullptr) {
        const int step = scanStep_;
        int x = scanColumn_;
        if (x >= 0 && x < lineWidth_) {
            const int count = step > 0 ? lineWidth_ - x : x + 1;
            for (int i = 0; i < count; ++i, x += step) {
                if constexpr (!std::is_null_pointer_v<std::decay_t<SkipFunction>>) {
                    if (mask.seeThrough[x] != 0) {
                        target[x] = mask.index;
                        skip();
                        continue;
                    }
                }
                const std::uint8_t* p = source + 3 * x;
                target[x] = pixel(p[2], p[1], p[0]);
            }
        }
        scanColumn_ = x;
    }

private:
    int scanStep_ = 1;
    int scanColumn_ = 0;
    TColorLookup& matcher_;
    TFastColorLookup* fastMatcher_; // the matcher again when it is the fast one
    int lineWidth_;
};

} // namespace pelmora
