// One photograph through the whole import (decode, reduce with Floyd-Steinberg, write a
// level 9 PNG) against the floor it cannot beat: decoding the file and deflating its
// 307,200 index bytes with the same compressor at level 9. Files are written as in a run:
// the disk is waited for once, after the timing.
#include "SamplePhotos.h"
#include "imagefile/Deflater.h"
#include "imagefile/Picture.h"
#include "import/Conversion.h"
#include "import/EncodeOutput.h"
#include "import/OutputFolders.h"
#include "import/OutputPath.h"
#include "platform/AtomicFile.h"
#include "platform/DeferredSync.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// The photographs, or none after marking the benchmark skipped.
std::vector<std::string> photosOrSkip(benchmark::State& state) {
    registerPictureFormats();
    std::vector<std::string> files;
    for (const fs::path& file : bench::samplePhotos()) {
        files.push_back(file.string());
    }
    if (files.empty()) {
        state.SkipWithError("tests/data is not present");
    }
    return files;
}

// As pelmora-import has them by default: the fitted palette.
ImportSettings settingsFor(const fs::path& project) {
    ImportSettings settings;
    settings.projectFolder = project.string();
    settings.quality = TPaletteQuality::best;
    return settings;
}

std::vector<std::uint8_t> indicesOf(const Bitmap& bitmap) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < bitmap.height(); ++y) {
        indices.insert(indices.end(), bitmap.scanLine(y), bitmap.scanLine(y) + bitmap.width());
    }
    return indices;
}

void BM_DecodeAndDeflateIndices(benchmark::State& state) {
    const auto files = photosOrSkip(state);
    if (files.empty()) {
        return;
    }
    std::vector<std::vector<std::uint8_t>> indices;
    for (const std::string& file : files) {
        indices.push_back(
            indicesOf(*decideConversion(loadSourceImage(file), ImportSettings()).working));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            benchmark::DoNotOptimize(loadSourceImage(files[i]));
            benchmark::DoNotOptimize(deflateWhole(indices[i], 9));
        }
    }
    state.counters["photos/s"] =
        benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImportPhoto(benchmark::State& state) {
    const auto files = photosOrSkip(state);
    if (files.empty()) {
        return;
    }
    const fs::path project = fs::temp_directory_path() / "pelmora-bench-project";
    fs::create_directories(project);
    const ImportSettings settings = settingsFor(project);
    DeferredSync durable;
    FolderIndex index;
    OutputFolders folders(settings.projectFolder, index);
    for (auto _ : state) {
        for (const std::string& file : files) {
            const auto bytes = convertSourceImage(loadSourceImage(file), settings).value();
            writeFileAtomically(folders.of(itPicture),
                                lastPathComponent(outputFileFor(file, itPicture, settings, index)),
                                bytes);
        }
    }
    state.counters["photos/s"] =
        benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(project);
}

// The import's stages one by one, to see where a photograph's time goes.
void BM_ImportStage(benchmark::State& state) {
    const auto files = photosOrSkip(state);
    if (files.empty()) {
        return;
    }
    const fs::path project = fs::temp_directory_path() / "pelmora-bench-stages";
    fs::create_directories(project / "Picture");
    const ImportSettings settings = settingsFor(project);
    std::vector<std::unique_ptr<Bitmap>> working;
    for (const std::string& file : files) {
        working.push_back(decideConversion(loadSourceImage(file), settings).working);
    }
    DeferredSync durable;
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            switch (state.range(0)) {
            case 0:
                benchmark::DoNotOptimize(loadSourceImage(files[i]));
                break;
            case 1: {
                state.PauseTiming();
                SourceImage source = loadSourceImage(files[i]);
                state.ResumeTiming();
                benchmark::DoNotOptimize(decideConversion(std::move(source), settings));
                break;
            }
            default: {
                const auto bytes = encodeWorkingBitmap(*working[i], settings).value();
                writeFileAtomically((project / "Picture/out.png").string(),
                                    [&](ByteSink& out) { out.write(bytes); });
                break;
            }
            }
        }
    }
    state.SetLabel(state.range(0) == 0 ? "decode" : state.range(0) == 1 ? "reduce" : "write");
    fs::remove_all(project);
}

} // namespace

BENCHMARK(BM_DecodeAndDeflateIndices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportStage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
