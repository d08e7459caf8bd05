#pragma once

#include "colour/DiffusionKernel.h"
#include "colour/DitherEngine.h"
#include "colour/Lanes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

// An error-diffusion engine driven by a kernel table. Errors stay multiplied by their
// weights in the rows until a pixel reads its cell, rounds and divides.
template <const DiffusionKernel& K> class TKernelDitherer final : public TDitherEngine {
public:
    TKernelDitherer(int lineWidth, TColorLookup& matcher)
        : TDitherEngine(lineWidth, matcher), rowCursor_(K.margin) {
        for (auto& row : rows_) {
            row.assign(std::size_t(lineWidth) + 2 * std::size_t(K.margin), Lanes{});
        }
    }

    std::uint8_t DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                             std::uint8_t& outRed, std::uint8_t& outGreen,
                             std::uint8_t& outBlue) override {
        State s = state();
        const Match m = ditherWith(s, red, green, blue);
        rowCursor_ = s.rowCursor;
        return finishPixel(m, outRed, outGreen, outBlue);
    }

    void NextRow() override {
        std::fill(rows_[0].begin(), rows_[0].end(), Lanes{});
        std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
        TDitherEngine::NextRow();
        rowCursor_ = ScanColumn() + K.margin;
    }

    void ditherRow(const std::uint8_t* source, std::uint8_t* target) override {
        State s = state();
        scanRow(source, target, [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            return ditherWith(s, r, g, b).index;
        });
        rowCursor_ = s.rowCursor;
    }

    // A see-through pixel reads no cell and spreads nothing; the rows are cleared as they
    // move down, so what others spread to it goes nowhere.
    void ditherRowMasked(const std::uint8_t* source, std::uint8_t* target,
                         const TRowMask& mask) override {
        State s = state();
        scanRow(
            source, target,
            [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
                return ditherWith(s, r, g, b).index;
            },
            mask, [&] { s.rowCursor += ScanStep(); });
        rowCursor_ = s.rowCursor;
    }

private:
    // What a row loop keeps in registers: the rows' cells and the cursor.
    struct State {
        std::array<Lanes*, std::size_t(K.rows)> rows; // [0] current, [dy] dy rows below
        int rowCursor;                                // cell c + margin is column c
    };

    State state() {
        State s{{}, rowCursor_};
        for (std::size_t dy = 0; dy < rows_.size(); ++dy) {
            s.rows[dy] = rows_[dy].data();
        }
        return s;
    }

    Match ditherWith(State& s, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        // Integer division truncates toward zero, as the rounding term expects.
        const Lanes sum = s.rows[0][s.rowCursor] + K.divisor / 2;
        const Lanes correction{sum[0] / K.divisor, sum[1] / K.divisor, sum[2] / K.divisor, 0};
        const int step = ScanStep();
        const Match m = matchCorrected(lanesOf(makeColor(red, green, blue)) + correction);
        if (m.color != m.entry) {
            const Lanes error = lanesOf(m.color) - lanesOf(m.entry);
            for (int t = 0; t < K.tapCount; ++t) {
                const KernelTap& tap = K.taps[std::size_t(t)];
                s.rows[std::size_t(tap.dy)][s.rowCursor + tap.dx * step] += error * tap.weight;
            }
        }
        s.rowCursor += step;
        return m;
    }

    std::array<std::vector<Lanes>, std::size_t(K.rows)> rows_;
    int rowCursor_;
};

} // namespace pelmora
