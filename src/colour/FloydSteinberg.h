#pragma once

#include "colour/DitherEngine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

// Floyd-Steinberg diffusion with one error row and three running carries per channel in
// place of a second row: 7/16 of the error goes to the next pixel of the row, and the cell
// written for a pixel collects 3 times its error, 5 times the previous pixel's and once
// the error of the pixel before that.
class TFloydSteinbergDitherer final : public TDitherEngine {
public:
    TFloydSteinbergDitherer(int lineWidth, TColorLookup& matcher);

    std::uint8_t DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                             std::uint8_t& outRed, std::uint8_t& outGreen,
                             std::uint8_t& outBlue) override;
    void NextRow() override;
    void DitherRow(const std::uint8_t* source, std::uint8_t* target) override;

private:
    using Channels = std::array<std::int32_t, 3>; // red, green, blue

    // Cell c serves column c in a left-to-right row and column c - 2 in a right-to-left
    // row; LineWidth + 2 cells.
    std::vector<Channels> errRow_;
    int rowCursor_ = 0;
    Channels carry_{};
    Channels below_{};
    Channels belowBack_{};
};

} // namespace pelmora
