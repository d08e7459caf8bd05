#pragma once

#include "colour/DitherEngine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

// One weight of a diffusion kernel: dx columns ahead along the scan direction (negative:
// behind), dy rows below the current pixel.
struct KernelTap {
    int dx;
    int dy;
    int weight;
};

struct DiffusionKernel {
    int rows;    // error rows kept per channel: the current one and those below
    int margin;  // the kernel's sideways reach; error rows have this many spare cells each side
    int divisor; // sum of the weights
    int tapCount;
    std::array<KernelTap, 12> taps;
};

// An error-diffusion engine driven by a kernel table. Errors stay multiplied by their
// weights in the rows until a pixel reads its cell, rounds and divides.
template <const DiffusionKernel& K> class TKernelDitherer : public TDitherEngine {
public:
    TKernelDitherer(int lineWidth, TColorLookup& matcher)
        : TDitherEngine(lineWidth, matcher), rowCursor_(K.margin) {
        for (auto& row : rows_) {
            row.assign(std::size_t(lineWidth) + 2 * std::size_t(K.margin), Channels{});
        }
    }

    std::uint8_t DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                             std::uint8_t& outRed, std::uint8_t& outGreen,
                             std::uint8_t& outBlue) override {
        const Channels& cell = rows_[0][std::size_t(rowCursor_)];
        const Channels input{red, green, blue};
        Channels clamped;
        for (std::size_t c = 0; c < 3; ++c) {
            // Integer division truncates toward zero, as the rounding term expects.
            clamped[c] = std::clamp(input[c] + (cell[c] + K.divisor / 2) / K.divisor, 0, 255);
        }
        const int step = ScanStep();
        const std::uint8_t index =
            TDitherEngine::DitherPixel(std::uint8_t(clamped[0]), std::uint8_t(clamped[1]),
                                       std::uint8_t(clamped[2]), outRed, outGreen, outBlue);
        const Channels error{clamped[0] - outRed, clamped[1] - outGreen, clamped[2] - outBlue};
        if (error[0] != 0 || error[1] != 0 || error[2] != 0) {
            spread(error, step);
        }
        rowCursor_ += step;
        return index;
    }

    void NextRow() override {
        std::fill(rows_[0].begin(), rows_[0].end(), Channels{});
        std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
        TDitherEngine::NextRow();
        rowCursor_ = ScanColumn() + K.margin;
    }

    void DitherRow(const std::uint8_t* source, std::uint8_t* target) override {
        scanRow(*this, source, target);
    }

private:
    using Channels = std::array<std::int32_t, 3>; // red, green, blue

    void spread(const Channels& error, int step) {
        for (int t = 0; t < K.tapCount; ++t) {
            const KernelTap& tap = K.taps[std::size_t(t)];
            Channels& cell = rows_[std::size_t(tap.dy)][std::size_t(rowCursor_ + tap.dx * step)];
            for (std::size_t c = 0; c < 3; ++c) {
                cell[c] += error[c] * tap.weight;
            }
        }
    }

    // rows_[0] is the current row, rows_[dy] the row dy below; cell c + margin is column c.
    std::array<std::vector<Channels>, std::size_t(K.rows)> rows_;
    int rowCursor_;
};

} // namespace pelmora
