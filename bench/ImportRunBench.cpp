// The window's import run on the photographs (Floyd-Steinberg, PNG level 9, transparency
// mode 1) as the window drives it: progress steps and a keep-alive hook that let Qt
// process events. With no arguments it runs the sample photographs on one worker thread
// and on one per core; bench/import-photos gives it a project, a thread count and the
// files, to time it beside pelmora-import.
#include "imagefile/Picture.h"
#include "import/ImportRun.h"
#include "import/OrderedPipeline.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

class WindowLikeObserver : public ImportRunObserver {
public:
    void fileDone(std::size_t, const ImportOutcome&) override { QCoreApplication::processEvents(); }
    void keepAlive() override { QCoreApplication::processEvents(); }
};

std::vector<std::string> imageFiles(const fs::path& path) {
    std::vector<std::string> files;
    if (!fs::is_directory(path)) {
        return {path.string()};
    }
    for (const auto& entry : fs::directory_iterator(path)) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Imports every file into Picture; returns the seconds it took.
double importAll(const fs::path& project, const std::vector<std::string>& files, unsigned threads) {
    ImportSettings settings;
    settings.projectFolder = project.string();
    std::vector<ImportJob> jobs;
    for (const std::string& file : files) {
        jobs.push_back({itPicture, file});
    }
    const auto start = std::chrono::steady_clock::now();
    ImportRun run(settings, std::move(jobs));
    run.setThreads(threads);
    WindowLikeObserver observer;
    run.run(observer);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(std::size_t files, unsigned threads, double seconds) {
    std::printf("import run, %u thread(s): %zu files in %.2f s, %.1f files/s\n", threads, files,
                seconds, double(files) / seconds);
}

// The sample photographs into a scratch project, one thread and all cores.
int runPhotos() {
    const auto files = imageFiles(fs::path(PELMORA_TESTDATA_DIR) / "photos/jpeg");
    if (files.size() < 2) {
        std::puts("no photographs in tests/data; nothing measured");
        return 0;
    }
    const fs::path project = fs::temp_directory_path() / "pelmora-bench-import-run";
    fs::create_directories(project);
    std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Bench\r\n";
    for (unsigned threads : {1u, defaultWorkerCount()}) {
        report(files.size(), threads, importAll(project, files, threads));
    }
    fs::remove_all(project);
    return 0;
}

} // namespace

// Usage: bench_import_run [PROJECT THREADS FILE-OR-FOLDER...]; THREADS 0 means one per core.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        if (argc < 4) {
            return runPhotos();
        }
        const unsigned threads =
            std::stoi(argv[2]) > 0 ? unsigned(std::stoi(argv[2])) : defaultWorkerCount();
        std::vector<std::string> files;
        for (int i = 3; i < argc; ++i) {
            const auto more = imageFiles(argv[i]);
            files.insert(files.end(), more.begin(), more.end());
        }
        report(files.size(), threads, importAll(argv[1], files, threads));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import_run: %s\n", e.what());
        return 1;
    }
}
