#include "colour/FittedRemap.h"

#include "colour/CellNearest.h"
#include "platform/SpareCores.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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

// Each pixel's nearest entry does not depend on any other, so idle cores take rows of their
// own, each with its own lists.
void remapPlain(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                std::span<const ColorPoint> palette, int firstIndex, IndexRows out) {
    constexpr std::size_t kRowsPerThread = 64;
    splitOverSpareCores(std::size_t(source24.height()), kRowsPerThread,
                        [&](std::size_t top, std::size_t bottom) {
                            TCellNearest search(palette);
                            const auto store = [&](int x, int y, Color c) {
                                out.data[std::size_t(y) * out.stride + std::size_t(x)] =
                                    std::uint8_t(firstIndex + search.nearest(pointOf(c)));
                            };
                            forEachOpaquePixel(source24, seeThrough, store, int(top), int(bottom));
                        });
}

// The fewest rows of the bands that a diffused remap dithers each on its own, so that idle
// cores can share a large image. A power of two of bands shares out evenly between two,
// four or eight cores. The bands depend on the image alone, so the indices are the same on
// every machine.
constexpr int kBandRows = 128;
// Rows above a band that are dithered, and dropped, before it, so that its top row meets an
// error field like the one the band above leaves: carried error fades within a few rows.
constexpr int kLeadInRows = 16;

// The first row of band `band` of `bands`.
int bandTop(int height, int bands, int band) {
    return int(std::int64_t(height) * band / bands);
}

template <const DiffusionKernel& K>
void remapBand(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
               std::span<const ColorPoint> palette, TCellNearest& search, int firstIndex,
               IndexRows out, int top, int bottom) {
    const int width = source24.width();
    ErrorRows<K> errors(width);
    for (int y = std::max(0, top - kLeadInRows); y < bottom; ++y) {
        const std::uint8_t* row = source24.scanLine(y);
        const std::uint8_t* masked =
            seeThrough.empty() ? nullptr : seeThrough.data() + std::size_t(y) * std::size_t(width);
        std::uint8_t* indices = y >= top ? out.data + std::size_t(y) * out.stride : nullptr;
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
            if (indices != nullptr) {
                indices[x] = std::uint8_t(firstIndex + entry);
            }
        }
        errors.nextRow();
    }
}

template <const DiffusionKernel& K>
void remapDiffused(const Bitmap& source24, std::span<const std::uint8_t> seeThrough,
                   std::span<const ColorPoint> palette, int firstIndex, IndexRows out) {
    const int height = source24.height();
    const int bands = int(std::bit_floor(unsigned(std::max(1, height / kBandRows))));
    splitOverSpareCores(std::size_t(bands), 1, [&](std::size_t from, std::size_t to) {
        TCellNearest search(palette); // its lists are made as it goes, so one per thread
        for (std::size_t band = from; band < to; ++band) {
            remapBand<K>(source24, seeThrough, palette, search, firstIndex, out,
                         bandTop(height, bands, int(band)), bandTop(height, bands, int(band) + 1));
        }
    });
}

using DiffusedRemap = void (*)(const Bitmap&, std::span<const std::uint8_t>,
                               std::span<const ColorPoint>, int, IndexRows);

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
    if (const DiffusedRemap diffused =
            dither < kDiffusedRemaps.size() ? kDiffusedRemaps[dither] : nullptr) {
        diffused(source24, seeThrough, palette, firstIndex, out);
    } else {
        remapPlain(source24, seeThrough, palette, firstIndex, out);
    }
}

} // namespace pelmora
