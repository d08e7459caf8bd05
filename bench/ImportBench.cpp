// One photograph through the whole import (decode, reduce with Floyd-Steinberg, write a
// level 9 PNG) against the floor it cannot beat: decoding the file and deflating its
// 307,200 index bytes with the same compressor at level 9. Files are written as in a run:
// the disk is waited for once, after the timing.
#include "SamplePhotos.h"
#include "imagefile/Deflater.h"
#include "imagefile/Picture.h"
#include "import/FileStages.h"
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

// A photograph for the Picture category taken through the import's stages, as a run does.
FileInHand taken(const std::string& path, const ImportSettings& settings,
                 std::initializer_list<std::span<const FileStage>> ways) {
    const std::optional<SizeSorting> named;
    FileInHand file;
    file.start({itPicture, path});
    for (const std::span<const FileStage> way : ways) {
        takeThrough(way, file, {settings, named});
    }
    return file;
}

// The rest of the way for a file already taken part of it.
void takeOn(FileInHand& file, const ImportSettings& settings, std::span<const FileStage> way) {
    const std::optional<SizeSorting> named;
    takeThrough(way, file, {settings, named});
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
    const ImportSettings settings;
    for (const std::string& file : files) {
        indices.push_back(
            indicesOf(*taken(file, settings, {kToSource, kToDecision}).conversion.working));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            benchmark::DoNotOptimize(taken(files[i], settings, {kToSource}));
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
            const auto bytes =
                taken(file, settings, {kToSource, kToDecision, kToOutput}).bytes.value();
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
    DeferredSync durable;
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            switch (state.range(0)) {
            case 0:
                benchmark::DoNotOptimize(taken(files[i], settings, {kToSource}));
                break;
            case 1: {
                state.PauseTiming();
                FileInHand file = taken(files[i], settings, {kToSource});
                state.ResumeTiming();
                takeOn(file, settings, kToDecision);
                benchmark::DoNotOptimize(file);
                break;
            }
            default: {
                state.PauseTiming();
                FileInHand file = taken(files[i], settings, {kToSource, kToDecision});
                state.ResumeTiming();
                takeOn(file, settings, kToOutput);
                writeFileAtomically((project / "Picture/out.png").string(),
                                    [&](ByteSink& out) { out.write(file.bytes.value()); });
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
