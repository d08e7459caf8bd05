#include "colour/FloydSteinberg.h"

namespace pelmora {

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int lineWidth, TColorLookup& matcher)
    : TDitherEngine(lineWidth, matcher),
      errRow_(std::size_t(lineWidth) + 2), state_{errRow_.data(), 0, Lanes{}, Lanes{}, Lanes{}} {}

inline TDitherEngine::Match TFloydSteinbergDitherer::ditherWith(State& s, std::uint8_t red,
                                                                std::uint8_t green,
                                                                std::uint8_t blue) {
    Lanes& cell = s.errRow[s.rowCursor];
    const Lanes input = lanesOf(makeColor(red, green, blue));
    const Match m = matchCorrected(input + divideTowardZero<4>(cell + s.carry + 8));
    const Lanes e = lanesOf(m.color) - lanesOf(m.entry);
    // A channel without error leaves its cell and row-below bookkeeping as they are.
    const Lanes spread = e != 0;
    cell = spread ? s.belowBack + 3 * e : cell;
    s.belowBack = spread ? s.below + 5 * e : s.belowBack;
    s.below = spread ? e : s.below;
    s.carry = 7 * e;
    s.rowCursor += ScanStep();
    return m;
}

// A see-through pixel reads nothing and has no error of its own. The cells below keep
// what the pixels before it spread there, as for a pixel whose error is zero in every
// channel, only without keeping stale cells: nothing passes through it to the next row.
inline void TFloydSteinbergDitherer::skipWith(State& s) {
    s.errRow[s.rowCursor] = s.belowBack;
    s.belowBack = s.below;
    s.below = Lanes{};
    s.carry = Lanes{};
    s.rowCursor += ScanStep();
}

std::uint8_t TFloydSteinbergDitherer::DitherPixel(std::uint8_t red, std::uint8_t green,
                                                  std::uint8_t blue, std::uint8_t& outRed,
                                                  std::uint8_t& outGreen, std::uint8_t& outBlue) {
    return finishPixel(ditherWith(state_, red, green, blue), outRed, outGreen, outBlue);
}

void TFloydSteinbergDitherer::NextRow() {
    state_.errRow[state_.rowCursor] = state_.belowBack;
    state_.carry = Lanes{};
    state_.below = Lanes{};
    state_.belowBack = Lanes{};
    TDitherEngine::NextRow();
    state_.rowCursor = ScanStep() == 1 ? 0 : LineWidth() + 1;
}

void TFloydSteinbergDitherer::ditherRow(const std::uint8_t* source, std::uint8_t* target) {
    State s = state_;
    scanRow(source, target, [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return ditherWith(s, r, g, b).index;
    });
    state_ = s;
}

void TFloydSteinbergDitherer::ditherRowMasked(const std::uint8_t* source, std::uint8_t* target,
                                              const TRowMask& mask) {
    State s = state_;
    scanRow(
        source, target,
        [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            return ditherWith(s, r, g, b).index;
        },
        mask, [&] { skipWith(s); });
    state_ = s;
}

} // namespace pelmora
