/*
 * Turns rows of 8-bit samples into PNG-filtered rows, choosing a predictor for each row. The
 * constructor fixes the set of types and sizes a buffer for each one but ftNone; next() then has
 * apply() fill those buffers, ranks them with repeatScore() and returns a view of the winner. Rows
 * must come in order from the top, as prior_ carries the unfiltered previous row from one call to
 * the next.
 */
#include "imagefile/PngFilter.h"

#include <algorithm>
#include <cstdlib>

namespace pelmora {

namespace {

// Picks the neighbour closest to left + up - upperLeft, ties going to left, then up, the order a
// PNG decoder repeats. With 10, 20 and 15 the estimate is 15, so upperLeft wins.
std::uint8_t paethPredictor(int left, int up, int upperLeft) {
    const int p = left + up - upperLeft;
    const int toLeft = std::abs(p - left);
    const int toUp = std::abs(p - up);
    const int toUpperLeft = std::abs(p - upperLeft);
    if (toLeft <= toUp && toLeft <= toUpperLeft) {
        return std::uint8_t(left);
    }
    return std::uint8_t(toUp <= toUpperLeft ? up : upperLeft);
}

// out[i] = raw[i] - predict(left, up, upperLeft), with left and upper-left 0 at i = 0.
template <typename Predict>
void filterRow(const std::uint8_t* raw, const std::uint8_t* prior, std::uint8_t* out, std::size_t n,
               Predict predict) {
    if (n == 0) {
        return;
    }
    // Differences wrap modulo 256: 3 - 5 is stored as 254, and a decoder's wrapping addition
    // restores 3.
    out[0] = std::uint8_t(raw[0] - predict(0, prior[0], 0));
    for (std::size_t i = 1; i < n; ++i) {
        out[i] = std::uint8_t(raw[i] - predict(raw[i - 1], prior[i], prior[i - 1]));
    }
}

} // namespace

std::size_t repeatScore(std::span<const std::uint8_t> row) {
    std::size_t score = 0;
    for (std::size_t j = 2; j < row.size(); ++j) {
        score += (row[j] == row[j - 1] || row[j] == row[j - 2]) ? 1 : 0;
    }
    return score;
}

// prior_ starts as zeros, which is the row PNG assumes above the first one.
ScanlineFilter::ScanlineFilter(std::size_t width, PngFilterSet filters)
    : filters_(filters), prior_(width, 0) {
    for (int type = ftSub; type <= ftPaeth; ++type) {
        if (filters_.test(std::size_t(type))) {
            outputs_[std::size_t(type)].resize(width);
        }
    }
}

void ScanlineFilter::apply(PngFilterType type, std::span<const std::uint8_t> raw) {
    std::uint8_t* out = outputs_[type].data();
    const std::size_t n = raw.size();
    switch (type) {
    case ftSub:
        filterRow(raw.data(), prior_.data(), out, n, [](int l, int, int) { return l; });
        break;
    case ftUp:
        filterRow(raw.data(), prior_.data(), out, n, [](int, int u, int) { return u; });
        break;
    case ftAverage:
        filterRow(raw.data(), prior_.data(), out, n, [](int l, int u, int) { return (l + u) / 2; });
        break;
    case ftPaeth:
        filterRow(raw.data(), prior_.data(), out, n, paethPredictor);
        break;
    case ftNone:
        break;
    }
}

std::span<const std::uint8_t> ScanlineFilter::output(PngFilterType type,
                                                     std::span<const std::uint8_t> raw) const {
    return type == ftNone ? raw : std::span<const std::uint8_t>(outputs_[type]);
}

FilteredRow ScanlineFilter::next(std::span<const std::uint8_t> raw) {
    PngFilterType best = ftNone;
    std::size_t bestScore = 0;
    const bool scoring = filters_.count() > 1;
    for (int t = ftNone; t <= ftPaeth; ++t) {
        const auto type = PngFilterType(t);
        if (!filters_.test(std::size_t(t))) {
            continue;
        }
        apply(type, raw);
        if (!scoring) {
            best = type;
            break;
        }
        const std::size_t score = repeatScore(output(type, raw));
        if (score > bestScore) {
            best = type;
            bestScore = score;
        }
    }
    // Copied only now, since the predictors read the row above until the last type is tried; the
    // raw row is kept, not the filtered one.
    std::copy(raw.begin(), raw.end(), prior_.begin());
    return {best, output(best, raw)};
}

} // namespace pelmora
