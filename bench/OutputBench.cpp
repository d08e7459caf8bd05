// Time to write a 640 x 480 working bitmap as PNG (levels 0, 6, 9) and XYZ (levels 0-3),
// including the flush to disk that sound writing takes.
#include "imagefile/PngOutput.h"
#include "imagefile/XYZ.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace pelmora;

namespace {

// Something like reduced game art: smooth areas, hard edges and a dithered patch.
Bitmap workingBitmap() {
    Bitmap bitmap(640, 480, PixelFormat::pf8bit);
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) {
        entries.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(7 * i), 0});
    }
    bitmap.setPalette(Palette(std::move(entries)));
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            const int smooth = (x * x + y * y) / 997;
            const int dither = (x > 320 && y > 240) ? ((x * 7 + y * 13) ^ (x >> 1)) & 3 : 0;
            row[x] = std::uint8_t((smooth + dither + (x / 40) * 16) & 0xFF);
        }
    }
    return bitmap;
}

std::string outputPath(const char* extension) {
    return (std::filesystem::temp_directory_path() /
            ("pelmora-bench-" + std::to_string(getpid()) + extension))
        .string();
}

template <typename Save> void runSave(benchmark::State& state, const char* extension, Save save) {
    const Bitmap bitmap = workingBitmap();
    const std::string path = outputPath(extension);
    for (auto _ : state) {
        save(bitmap, path, int(state.range(0)));
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_SaveAsPNG(benchmark::State& state) {
    runSave(state, ".png", SaveAsPNG);
}
void BM_SaveAsXYZ(benchmark::State& state) {
    runSave(state, ".xyz", SaveAsXYZ);
}

} // namespace

BENCHMARK(BM_SaveAsPNG)->Arg(0)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAsXYZ)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
