// LoadPicture throughput: the mixed third-party samples, and batches of 640 x 480 photographs
// as PNG and as JPEG (the size of the largest fixed RPG Maker resources).
#include "imagefile/Picture.h"
#include "platform/Exceptions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace pelmora;

namespace {

// Sample files are gathered and test-loaded once, outside the timed loop, and then every iteration
// loads the whole batch again from disk. The photograph benchmarks can also time the conversion
// that follows loading. An empty batch marks the benchmark as skipped.
const std::filesystem::path kTestdata = PELMORA_TESTDATA_DIR;

struct Batch {
    std::vector<std::string> files;
    // Sum of the file sizes on disk, so the byte rate describes encoded input and not decoded
    // pixels.
    std::int64_t bytes = 0;
};

// Files under `folder` with one of `extensions` that load; broken samples are left out so
// that the numbers measure decoding, not error paths.
Batch collect(const std::filesystem::path& folder, const std::vector<std::string>& extensions) {
    Batch batch;
    if (!std::filesystem::is_directory(folder)) {
        return batch;
    }
    for (const auto& f : std::filesystem::recursive_directory_iterator(folder)) {
        // The extension keeps its dot and its case, so a file ending in ".PNG" does not match
        // ".png".
        const std::string ext = f.path().extension().string();
        if (!f.is_regular_file() ||
            std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) {
            continue;
        }
        try {
            TPicture picture;
            LoadPicture(picture, f.path().string());
        } catch (const Exception&) {
            // Only the program's own Exception drops a file; an exception of an unrelated type
            // leaves collect.
            continue;
        }
        batch.files.push_back(f.path().string());
        batch.bytes += std::int64_t(f.file_size());
    }
    // Recursive iteration has no fixed order; sorting makes runs load the files in the same
    // sequence.
    std::sort(batch.files.begin(), batch.files.end());
    return batch;
}

void loadBatch(benchmark::State& state, const Batch& batch, bool convert) {
    if (batch.files.empty()) {
        state.SkipWithError("tests/data is not present");
        return;
    }
    for (auto _ : state) {
        for (const std::string& file : batch.files) {
            TPicture picture;
            LoadPicture(picture, file);
            if (convert) {
                // Keeps the optimizer from discarding a result that is otherwise unused.
                benchmark::DoNotOptimize(ConvertToSourceBitmap(picture));
            }
            benchmark::DoNotOptimize(picture.Width());
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(batch.files.size()));
    state.SetBytesProcessed(state.iterations() * batch.bytes);
}

void BM_LoadSamples(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; the
    // static keeps the trial loading to the first call.
    static const Batch batch = [] {
        Batch all;
        for (const char* folder : {"pngsuite", "bmpsuite", "gif", "jpeg", "ico", "rpgmaker"}) {
            // A missing folder adds nothing, so the benchmark is skipped only if all of them yield
            // no files.
            Batch part = collect(kTestdata / folder, {".png", ".bmp", ".gif", ".jpg", ".ico"});
            all.files.insert(all.files.end(), part.files.begin(), part.files.end());
            all.bytes += part.bytes;
        }
        return all;
    }();
    loadBatch(state, batch, false);
}

void BM_LoadPhotosPng(benchmark::State& state) {
    // Shared by both argument values, so loading with and without conversion is measured on the
    // same files.
    static const Batch batch = collect(kTestdata / "photos/png", {".png"});
    loadBatch(state, batch, state.range(0) != 0);
}

void BM_LoadPhotosJpeg(benchmark::State& state) {
    static const Batch batch = collect(kTestdata / "photos/jpeg", {".jpg"});
    loadBatch(state, batch, state.range(0) != 0);
}

} // namespace

BENCHMARK(BM_LoadSamples)->Unit(benchmark::kMillisecond);
// Argument 1: also convert each picture to its source bitmap.
BENCHMARK(BM_LoadPhotosPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPhotosJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
