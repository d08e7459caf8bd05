// Counting the shown colours of a picture, the first step of every import from now on,
// beside BM_ImportPhoto in the same program: a photograph stops counting after a few
// hundred pixels; a resource that fits in 256 colours is read whole.
#include "SamplePhotos.h"
#include "colour/ExactColors.h"
#include "imagefile/Picture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

const fs::path kTestdata = PELMORA_TESTDATA_DIR;

std::vector<StraightImage> straightImages(const std::vector<fs::path>& files) {
    std::vector<StraightImage> images;
    for (const fs::path& file : files) {
        TPicture picture;
        LoadPicture(picture, file.string());
        images.push_back(picture.graphic()->straightImage());
    }
    return images;
}

// Arg 0: the photographs; arg 1: a 640 x 480 panorama of 35 greys, read to the end.
void BM_CountShownColors(benchmark::State& state) {
    const std::vector<fs::path> files =
        state.range(0) == 0
            ? bench::samplePhotos()
            : std::vector<fs::path>{kTestdata / "rpgmaker/easyrpg-rtp/Panorama/Night Sky1.png"};
    if (files.empty() || !fs::exists(files[0])) {
        state.SkipWithError("tests/data is not present");
        return;
    }
    const std::vector<StraightImage> images = straightImages(files);
    for (auto _ : state) {
        for (const StraightImage& image : images) {
            benchmark::DoNotOptimize(shownColorsOf(image.colors, image.seeThrough, 256));
        }
    }
    state.SetLabel(state.range(0) == 0 ? "photographs" : "fitting panorama");
    state.counters["images/s"] =
        benchmark::Counter(double(images.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// What the import adds before counting: the straight image of a loaded photograph.
void BM_StraightImageOfPhoto(benchmark::State& state) {
    const std::vector<fs::path> files = bench::samplePhotos();
    if (files.empty()) {
        state.SkipWithError("tests/data is not present");
        return;
    }
    std::vector<TPicture> pictures(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        LoadPicture(pictures[i], files[i].string());
    }
    for (auto _ : state) {
        for (const TPicture& picture : pictures) {
            benchmark::DoNotOptimize(picture.graphic()->straightImage());
        }
    }
    state.counters["images/s"] =
        benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_CountShownColors)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StraightImageOfPhoto)->Unit(benchmark::kMicrosecond);
