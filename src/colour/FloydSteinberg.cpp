#include "colour/FloydSteinberg.h"

#include <algorithm>

namespace pelmora {

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int lineWidth, TColorLookup& matcher)
    : TDitherEngine(lineWidth, matcher), errRow_(std::size_t(lineWidth) + 2) {}

std::uint8_t TFloydSteinbergDitherer::DitherPixel(std::uint8_t red, std::uint8_t green,
                                                  std::uint8_t blue, std::uint8_t& outRed,
                                                  std::uint8_t& outGreen, std::uint8_t& outBlue) {
    Channels& cell = errRow_[std::size_t(rowCursor_)];
    const Channels input{red, green, blue};
    Channels clamped;
    for (std::size_t c = 0; c < 3; ++c) {
        clamped[c] = std::clamp(input[c] + (cell[c] + carry_[c] + 8) / 16, 0, 255);
    }
    const std::uint8_t index =
        TDitherEngine::DitherPixel(std::uint8_t(clamped[0]), std::uint8_t(clamped[1]),
                                   std::uint8_t(clamped[2]), outRed, outGreen, outBlue);
    const Channels chosen{outRed, outGreen, outBlue};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::int32_t e = clamped[c] - chosen[c];
        if (e != 0) {
            cell[c] = belowBack_[c] + 3 * e;
            belowBack_[c] = below_[c] + 5 * e;
            below_[c] = e;
        }
        // A zero error leaves the cell and the row-below bookkeeping as they are.
        carry_[c] = 7 * e;
    }
    rowCursor_ += ScanStep();
    return index;
}

void TFloydSteinbergDitherer::NextRow() {
    errRow_[std::size_t(rowCursor_)] = belowBack_;
    carry_ = {};
    below_ = {};
    belowBack_ = {};
    TDitherEngine::NextRow();
    rowCursor_ = ScanStep() == 1 ? 0 : LineWidth() + 1;
}

void TFloydSteinbergDitherer::DitherRow(const std::uint8_t* source, std::uint8_t* target) {
    scanRow(*this, source, target);
}

} // namespace pelmora
