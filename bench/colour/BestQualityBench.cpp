// The best-quality reduction by stage on the sample photographs: the palette fit
// (histogram, median cut, k-means) and the remap with each dither kind, per photograph.
#include "PhotoSet.h"
#include "colour/DitherKinds.h"

#include "colour/BestQuality.h"
#include "colour/FittedPalette.h"
#include "colour/FittedRemap.h"

#include <benchmark/benchmark.h>

namespace pelmora::bench {

namespace {

// Runs `work` on every photograph per iteration and reports the time per photograph,
// in seconds with an SI prefix ("12.3m" is 12.3 ms).
template <class Work> void perPhotograph(benchmark::State& state, Work&& work) {
    if (photos().empty()) {
        state.SkipWithError("no photographs in the sample folder");
        return;
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < photos().size(); ++i) {
            work(i, photos()[i]);
        }
    }
    state.counters["s/photo"] =
        benchmark::Counter(double(state.iterations()) * double(photos().size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BestFitPalette(benchmark::State& state) {
    perPhotograph(state, [](std::size_t, const Bitmap& photo) {
        auto colors = fitPalette(photo, {}, 256);
        benchmark::DoNotOptimize(colors.data());
    });
}

// Each photograph's own fitted palette, fitted before the timing.
void BM_BestRemap(benchmark::State& state) {
    const auto dither = TDitherKind(state.range(0));
    state.SetLabel(kDitherKinds[dither].name);
    std::vector<std::vector<ColorPoint>> palettes;
    for (const Bitmap& photo : photos()) {
        palettes.emplace_back();
        for (Color c : fitPalette(photo, {}, 256)) {
            palettes.back().push_back(pointOf(c));
        }
    }
    std::vector<std::uint8_t> indices;
    perPhotograph(state, [&](std::size_t i, const Bitmap& photo) {
        indices.resize(std::size_t(photo.width()) * std::size_t(photo.height()));
        remapToPalette(photo, {}, palettes[i], 0, dither,
                       {indices.data(), std::size_t(photo.width())});
        benchmark::DoNotOptimize(indices.data());
    });
}

void BM_BestReduce(benchmark::State& state) {
    const auto dither = TDitherKind(state.range(0));
    state.SetLabel(kDitherKinds[dither].name);
    perPhotograph(state, [dither](std::size_t, const Bitmap& photo) {
        auto reduced = reduceBestQuality(photo, dither);
        benchmark::DoNotOptimize(reduced->scanLine(0));
    });
}

} // namespace

BENCHMARK(BM_BestFitPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestRemap)->DenseRange(dkNone, dkBurkes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestReduce)->Arg(dkNone)->Arg(dkFloydSteinberg)->Unit(benchmark::kMillisecond);

} // namespace pelmora::bench
