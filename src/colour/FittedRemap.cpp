#include "colour/FittedRemap.h"

#include "colour/CellNearest.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

// How much of a pixel's error is passed on, and the most any channel carries. A fitted
// palette has an entry close to most colours, so the error left is small and mostly
// rounding; carrying all of it would trade that for grain (about 4 dB of PSNR on the
// sample photographs). Carrying 40 %, at most 8 levels, still breaks up the steps of
// smooth ramps and costs about 0.25 dB.
constexpr float kCarried = 0.4f;
constexpr float kMostCarried = 8.0f;

using Cell = std::array<float, 3>;

// Error rows of a kernel, padded by its reach on both sides so that no tap needs a
// bounds check; row 0 is the current one. The kernel is a template argument so that the
// taps unroll.
template <const DiffusionKernel& K> class ErrorRows {
public:
    explicit ErrorRows(int width)
        : rows_(std::size_t(K.rows), std::vector<Cell>(std::size_t(width + 2 * K.margin))) {}

    // The error waiting for column x.
    ColorPoint take(int x) const {
        const Cell& c = rows_[0][std::size_t(x + K.margin)];
        constexpr float scale = 1.0f / float(K.divisor);
        return {c[0] * scale, c[1] * scale, c[2] * scale};
    }

    void spread(int x, int step, const Cell& error) {
        for (int t = 0; t < K.tapCount; ++t) {
            const KernelTap& tap = K.taps[std::size_t(t)];
            Cell& c = rows_[std::size_t(tap.dy)][std::size_t(x + tap.dx * step + K.margin)];
            for (std::size_t k = 0; k < 3; ++k) {
                c[k] += error[k] * float(tap.weight);
            }
        }
    }

    void nextRow() {
        std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
        std::fill(rows_.back().begin(), rows_.back().end(), Cell{});
    }

private:
    std::vector<std::vector<Cell>> rows_;
};

float bounded(float v, float low, float high) {
    return std::min(std::max(v, low), high);
}

// The error carried on from a pixel: a part of it, each channel bounded.
Cell carriedError(const ColorPoint& wanted, const ColorPoint& got) {
    return {bounded(kCarried * (wanted.red - got.red), -kMostCarried, kMostCarried),
            bounded(kCarried * (wanted.green - got.green), -kMostCarried, kMostCarried),
            bounded(kCarried * (wanted.blue - got.blue), -kMostCarried, kMostCarried)};
}

void remapPlain(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                TCellNearest& search, int firstIndex, IndexRows out) {
    forEachOpaquePixel(source24, seeThrough, [&](int x, int y, Color c) {
        const int entry = search.nearest(pointOf(c));
        out.data[std::size_t(y) * out.stride + std::size_t(x)] = std::uint8_t(firstIndex + entry);
    });
}

template <const DiffusionKernel& K>
void remapDiffused(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                   std::span<const ColorPoint> palette, TCellNearest& search, int firstIndex,
                   IndexRows out) {
    const int width = source24.width();
    ErrorRows<K> errors(width);
    for (int y = 0; y < source24.height(); ++y) {
        const std::uint8_t* row = source24.scanLine(y);
        const std::uint8_t* masked =
            seeThrough.empty() ? nullptr : seeThrough.data() + std::size_t(y) * std::size_t(width);
        const int step = y % 2 == 0 ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = step > 0 ? i : width - 1 - i;
            if (masked != nullptr && masked[x] != 0) {
                continue;
            }
            const std::uint8_t* p = row + 3 * x;
            const ColorPoint e = errors.take(x);
            const ColorPoint wanted{bounded(p[2] + e.red, 0, 255), bounded(p[1] + e.green, 0, 255),
                                    bounded(p[0] + e.blue, 0, 255)};
            const int entry = search.nearest(wanted);
            errors.spread(x, step, carriedError(wanted, palette[std::size_t(entry)]));
            out.data[std::size_t(y) * out.stride + std::size_t(x)] =
                std::uint8_t(firstIndex + entry);
        }
        errors.nextRow();
    }
}

using DiffusedRemap = void (*)(const Bitmap&, std::span<const std::uint8_t>,
                               std::span<const ColorPoint>, TCellNearest&, int, IndexRows);

// Row I of the dither kinds diffuses by its kernel; a row without one has no diffused remap.
template <std::size_t I> constexpr DiffusedRemap diffusedRemap() {
    if constexpr (kDitherKinds[I].kernel.tapCount == 0) {
        return nullptr;
    } else {
        return &remapDiffused<kDitherKinds[I].kernel>;
    }
}

template <std::size_t... I>
constexpr std::array<DiffusedRemap, sizeof...(I)> diffusedRemaps(std::index_sequence<I...>) {
    return {diffusedRemap<I>()...};
}

// In TDitherKind order, one for each row.
constexpr auto kDiffusedRemaps = diffusedRemaps(std::make_index_sequence<kDitherKinds.size()>());

} // namespace

void remapToPalette(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                    std::span<const ColorPoint> palette, int firstIndex, TDitherKind dither,
                    IndexRows out) {
    for (int y = 0; y < source24.height(); ++y) {
        std::fill_n(out.data + std::size_t(y) * out.stride, source24.width(), std::uint8_t(0));
    }
    if (palette.empty()) {
        return;
    }
    TCellNearest search(palette);
    if (const DiffusedRemap diffused =
            dither < kDiffusedRemaps.size() ? kDiffusedRemaps[dither] : nullptr) {
        diffused(source24, seeThrough, palette, search, firstIndex, out);
    } else {
        remapPlain(source24, seeThrough, search, firstIndex, out);
    }
}

} // namespace pelmora
