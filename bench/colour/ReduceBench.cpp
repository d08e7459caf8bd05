// Megapixels per second of the colour reduction on the sample photographs and a
// 640 x 640 image, whole and by stage (octree palette, matcher alone).
#include "PhotoSet.h"
#include "colour/DitherKinds.h"

#include "colour/ColorLookup.h"
#include "colour/Octree.h"
#include "colour/Reduce.h"

#include <benchmark/benchmark.h>

namespace pelmora::bench {

namespace {

// The pointers lead into the statics behind photos() and square640(), so they outlive the
// benchmark. When photographs are wanted and none were loaded, the state is marked as skipped and
// the list comes back empty; callers need no check of their own, because the timing loop then runs
// no iterations.
std::vector<const Bitmap*> imagesFor(benchmark::State& state, bool photographs) {
    std::vector<const Bitmap*> images;
    if (!photographs) {
        images.push_back(&square640());
    } else {
        for (const Bitmap& photo : photos()) {
            images.push_back(&photo);
        }
        if (images.empty()) {
            state.SkipWithError("no photographs in the sample folder");
        }
    }
    return images;
}

// Belongs after the timing loop, when iterations() holds the final count.
void reportPixels(benchmark::State& state, const std::vector<const Bitmap*>& images) {
    double pixels = 0;
    for (const Bitmap* image : images) {
        pixels += double(image->width()) * image->height();
    }
    // The rate counter divides the total by the measured time. One 640 x 640 image has 409,600
    // pixels, so 100 iterations in one second show as 40.96.
    state.counters["Mpx/s"] =
        benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["images"] = double(images.size());
}

// The sources are 24-bit already, so reducing them leaves them as they are.
void reduce(benchmark::State& state, bool photographs) {
    const auto dither = TDitherKind(state.range(0));
    state.SetLabel(kDitherKinds[dither].name);
    const auto images = imagesFor(state, photographs);
    for (auto _ : state) {
        for (const Bitmap* image : images) {
            auto result =
                ReduceToPalette(const_cast<Bitmap&>(*image), rkOctreeSystem, dither, 0, nullptr);
            benchmark::DoNotOptimize(result->scanLine(0));
        }
    }
    reportPixels(state, images);
}

void BM_ReducePhotos(benchmark::State& state) {
    reduce(state, true);
}
void BM_Reduce640x640(benchmark::State& state) {
    reduce(state, false);
}

// The argument chooses the images: 1 takes the photographs, 0 the generated picture.
void BM_OctreePalette(benchmark::State& state) {
    const auto images = imagesFor(state, state.range(0) != 0);
    for (auto _ : state) {
        for (const Bitmap* image : images) {
            // The cast is needed because the call takes a non-const reference. The image is shared
            // by all iterations and benchmarks, so a palette builder that changed its pixels would
            // falsify the later figures.
            Palette palette = OctreePaletteForBitmap(const_cast<Bitmap&>(*image), 256, 8, true);
            benchmark::DoNotOptimize(palette.entries().data());
        }
    }
    reportPixels(state, images);
}

// Each image's own palette and a fresh cache, as in a reduction without dithering.
void BM_FastColorLookup(benchmark::State& state) {
    const auto images = imagesFor(state, state.range(0) != 0);
    // Built before the timing loop, so that only the matching is measured; palettes[i] belongs to
    // images[i].
    std::vector<Palette> palettes;
    for (const Bitmap* image : images) {
        palettes.push_back(OctreePaletteForBitmap(const_cast<Bitmap&>(*image), 256, 8, true));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < images.size(); ++i) {
            TFastColorLookup lookup(palettes[i]);
            // Adding up the results and handing over the sum keeps the compiler from dropping the
            // lookups as unused work.
            unsigned sum = 0;
            for (int y = 0; y < images[i]->height(); ++y) {
                const std::uint8_t* p = images[i]->scanLine(y);
                for (int x = 0; x < images[i]->width(); ++x, p += 3) {
                    std::uint8_t r, g, b;
                    sum += lookup.MatchColor(p[2], p[1], p[0], r, g, b);
                }
            }
            benchmark::DoNotOptimize(sum);
        }
    }
    reportPixels(state, images);
}

} // namespace

// The range takes each value from dkNone to dkBurkes, and reduce() uses it as an index into
// kDitherKinds. A kind numbered after dkBurkes is not measured until the range is extended.
BENCHMARK(BM_ReducePhotos)->DenseRange(dkNone, dkBurkes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reduce640x640)->DenseRange(dkNone, dkBurkes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OctreePalette)->ArgName("photos")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastColorLookup)->ArgName("photos")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace pelmora::bench
