#pragma once

#include "colour/DitherEngine.h"
#include "colour/Lanes.h"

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
    void ditherRow(const std::uint8_t* source, std::uint8_t* target) override;
    void ditherRowMasked(const std::uint8_t* source, std::uint8_t* target,
                         const TRowMask& mask) override;

private:
    // What changes from pixel to pixel; a row loop keeps a copy in registers.
    struct State {
        Lanes* errRow; // cell c serves column c going right, column c - 2 going left
        int rowCursor;
        Lanes carry;
        Lanes below;
        Lanes belowBack;
    };

    Match ditherWith(State& s, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void skipWith(State& s);

    std::vector<Lanes> errRow_; // LineWidth + 2 cells
    State state_;
};

} // namespace pelmora
