#pragma once

#include "colour/ColorLookup.h"

#include <cstdint>

namespace pelmora {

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
        const std::uint8_t index =
            fastMatcher_ ? fastMatcher_->match(red, green, blue, outRed, outGreen, outBlue)
                         : matcher_.MatchColor(red, green, blue, outRed, outGreen, outBlue);
        AdvanceColumn();
        return index;
    }
    // Reverses the scan direction for the next row.
    virtual void NextRow();
    // Runs the current row from ScanColumn along ScanStep: reads 24-bit pixels (blue,
    // green, red) from `source` and stores each index at the same column of `target`.
    virtual void DitherRow(const std::uint8_t* source, std::uint8_t* target);

    int ScanStep() const { return scanStep_; }
    int ScanColumn() const { return scanColumn_; }
    int LineWidth() const { return lineWidth_; }

protected:
    void AdvanceColumn() { scanColumn_ += scanStep_; }

    // The row loop for an engine whose DitherPixel it calls directly, so the compiler can
    // inline the whole per-pixel work.
    template <class Engine>
    static void scanRow(Engine& engine, const std::uint8_t* source, std::uint8_t* target) {
        std::uint8_t red, green, blue;
        for (int x = engine.scanColumn_; x >= 0 && x < engine.lineWidth_; x = engine.scanColumn_) {
            const std::uint8_t* p = source + 3 * x;
            target[x] = engine.Engine::DitherPixel(p[2], p[1], p[0], red, green, blue);
        }
    }

private:
    int scanStep_ = 1;
    int scanColumn_ = 0;
    TColorLookup& matcher_;
    TFastColorLookup* fastMatcher_; // the matcher again when it is the fast one
    int lineWidth_;
};

} // namespace pelmora
