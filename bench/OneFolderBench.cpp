// Many outputs into one category folder through the import run, as big games have folders
// of thousands of tiles or pictures. The directory work per file should not grow with the
// folder: 10,000 files should take about four times as long as 2,500, not sixteen.
#include "imagefile/Picture.h"
#include "import/ImportRun.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(char(value >> (8 * i)));
    }
}

// A small 24-bit BMP of a plain colour.
void writeSmallBmp(const fs::path& path, std::uint32_t side) {
    const std::uint32_t row = (side * 3 + 3) & ~3u;
    std::ofstream out(path, std::ios::binary);
    out.write("BM", 2);
    putLittleEndian(out, 54 + row * side, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    for (const std::uint32_t v : {40u, side, side}) {
        putLittleEndian(out, v, 4);
    }
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 24, 2);
    for (int i = 0; i < 6; ++i) {
        putLittleEndian(out, 0, 4);
    }
    out.write(std::string(std::size_t(row) * side, '\x40').data(), std::streamsize(row) * side);
}

// `count` names for one source file, made as hard links.
std::vector<ImportJob> manySources(const fs::path& folder, std::size_t count) {
    fs::create_directories(folder);
    const fs::path original = folder / "original.bmp";
    writeSmallBmp(original, 16);
    std::vector<ImportJob> jobs;
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path name = folder / ("tile" + std::to_string(i) + ".bmp");
        fs::create_hard_link(original, name);
        jobs.push_back({itPicture, name.string()});
    }
    return jobs;
}

void BM_OutputsInOneFolder(benchmark::State& state) {
    const fs::path top =
        fs::temp_directory_path() / ("pelmora-bench-one-folder-" + std::to_string(::getpid()));
    const std::vector<ImportJob> jobs = manySources(top / "src", std::size_t(state.range(0)));
    const fs::path project = top / "Game";
    ImportSettings settings;
    settings.projectFolder = project.string();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(project);
        fs::create_directories(project);
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Bench\r\n";
        ImportRun run(settings, jobs);
        ImportRunObserver observer;
        state.ResumeTiming();
        run.run(observer);
    }
    state.counters["files/s"] =
        benchmark::Counter(double(jobs.size()), benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(top);
}

} // namespace

BENCHMARK(BM_OutputsInOneFolder)->Arg(2500)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
