// Adding files through the real main window, as a user who drops a folder would: 1,000
// CharSet-sized PNGs, then 200 photographs. Reports files per second, how far the progress
// bar moved and how often the list was painted.
#include "app/Application.h"
#include "app/WindowSet.h"
#include "gui/main/PelmoraUnit.h"
#include "gui/main/ProgressUnit.h"
#include "imagefile/Picture.h"
#include "support/PaintCounter.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace pelmora;

namespace {

// The two benchmarks each fill a temporary folder with numbered sample files and pass their paths
// to one shared routine, naming the list where the files should appear. That routine opens a new
// set of windows per iteration, adds all the files in one call, and counts bar changes and list
// paints while it does so. The application object must exist before the benchmarks run, because
// they create widgets.
const fs::path kTestdata = PELMORA_TESTDATA_DIR;

// `count` copies of the sample files under a fresh folder, named in order.
QStringList copies(const fs::path& folder, const std::vector<fs::path>& samples, int count) {
    fs::create_directories(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const fs::path& sample = samples[std::size_t(i) % samples.size()];
        std::string name = "f";
        name += std::to_string(i);
        name += sample.extension().string();
        const fs::path copy = folder / name;
        // Copies left by an earlier run are kept, so a sample whose content has changed is not
        // copied again under the same name.
        if (!fs::exists(copy)) {
            fs::copy_file(sample, copy);
        }
        files.append(QString::fromStdString(copy.string()));
    }
    return files;
}

void addThroughTheWindow(benchmark::State& state, const QStringList& files, TImgType shownIn) {
    int paints = 0;
    int barMoves = 0;
    for (auto _ : state) {
        WindowSet windows;
        TPelmoraForm& main = windows.mainWindow();
        main.show();
        if (!QTest::qWaitForWindowExposed(&main)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        test::PaintCounter counter;
        // Item views paint on their viewport, so the filter goes there. It is installed after the
        // window is exposed, which leaves out the paints of its first appearance.
        main.list(shownIn)->viewport()->installEventFilter(&counter);
        const auto connection =
            QObject::connect(ProgressForm->Bar, &QProgressBar::valueChanged, [&] { ++barMoves; });
        main.AddItems(files, 0);
        // The lambda has no context object, so without this the connection would last as long as
        // the bar and go on writing to `barMoves`.
        QObject::disconnect(connection);
        state.PauseTiming();
        // Runs the event loop so that paints still queued are counted, with the clock stopped so
        // that the wait is not timed.
        QTest::qWait(20);
        paints += counter.paints;
        if (main.list(shownIn)->count() != files.size()) {
            state.SkipWithError("not every file was added");
        }
        state.ResumeTiming();
    }
    state.counters["files/s"] =
        benchmark::Counter(double(files.size()) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["list paints"] = double(paints) / double(state.iterations());
    state.counters["bar steps"] = double(barMoves) / double(state.iterations());
}

void BM_AddCharSets(benchmark::State& state) {
    const fs::path sample = kTestdata / "rpgmaker/easyrpg-rtp/CharSet/Actor1.png";
    if (!fs::exists(sample)) {
        state.SkipWithError("tests/data is not present");
        return;
    }
    const QStringList files =
        copies(fs::temp_directory_path() / "pelmora-bench-charsets", {sample}, 1000);
    addThroughTheWindow(state, files, itCharSet);
}

void BM_AddPhotographs(benchmark::State& state) {
    std::vector<fs::path> photos;
    const fs::path folder = kTestdata / "photos/png";
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            photos.push_back(entry.path());
        }
    }
    if (photos.empty()) {
        state.SkipWithError("tests/data/photos is not present");
        return;
    }
    // Directory order is unspecified; sorting gives each numbered copy the same source photograph
    // on every machine.
    std::sort(photos.begin(), photos.end());
    const QStringList files =
        copies(fs::temp_directory_path() / "pelmora-bench-photos", photos, 200);
    addThroughTheWindow(state, files, itUncategorized);
}

BENCHMARK(BM_AddCharSets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddPhotographs)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform when built. A value
    // already set by the user is kept.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
