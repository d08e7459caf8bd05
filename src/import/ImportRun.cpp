#include "import/ImportRun.h"

#include "import/OrderedPipeline.h"
#include "import/ShadowedOutput.h"
#include "import/Transparency.h"
#include "platform/DeferredSync.h"
#include "platform/Exceptions.h"
#include "project/ProjectInfos.h"

#include <memory>
#include <optional>

namespace pelmora {

bool ImportRunObserver::chooseTransparentColor(Bitmap&) {
    return false;
}
void ImportRunObserver::fileDone(std::size_t) {}
void ImportRunObserver::exportFailed(const std::string&) {}
void ImportRunObserver::outputShadowed(const std::string&, const std::string&) {}
void ImportRunObserver::keepAlive() {}

// One file between its worker and its commit: the working bitmap while it waits for the
// chooser, then the bytes of its output file (none when no writer took it).
struct ImportRun::Prepared {
    std::unique_ptr<Bitmap> working;
    std::optional<std::vector<std::uint8_t>> bytes;
};

namespace {

void require(bool valid, const char* option) {
    if (!valid) {
        throw Exception(std::string("Invalid import option: ") + option + ".");
    }
}

void checkSettings(const ImportSettings& s) {
    require(s.ditherKind <= dkBurkes, "dithering");
    require(s.transparencyMode == TTransparencyMode::choose ||
                s.transparencyMode == TTransparencyMode::firstPaletteEntry,
            "transparent color");
    require(s.pngLevel >= 0 && s.pngLevel <= 9, "PNG compression 0 to 9");
    require(s.xyzLevel >= 0 && s.xyzLevel <= 3, "XYZ compression 0 to 3");
}

void checkJobs(const std::vector<ImportJob>& jobs) {
    for (const ImportJob& job : jobs) {
        if (job.category < itBackdrop || job.category > kLastImgType) {
            throw EListError("Invalid image type for an import: " +
                             std::to_string(int(job.category)));
        }
    }
}

// Raises ERM2kInvalidPath when the folder is no game project (any more).
void checkProject(const std::string& folder) {
    TProjectInfos(folder).CheckValid();
}

} // namespace

ImportRun::ImportRun(ImportSettings settings, std::vector<ImportJob> jobs)
    : settings_(std::move(settings)), jobs_(std::move(jobs)), threads_(defaultWorkerCount()) {
    checkSettings(settings_);
    checkJobs(jobs_);
    checkProject(settings_.projectFolder);
}

void ImportRun::setThreads(unsigned threads) {
    threads_ = std::max(1u, threads);
}

void ImportRun::prepare(const ImportJob& job, Prepared& file) const {
    SourceImage source = LoadSourceImage(job.sourcePath);
    if (settings_.transparencyMode == TTransparencyMode::choose) {
        // The chooser comes first, on the caller's thread.
        file.working = ReduceSourceImage(std::move(source), settings_.ditherKind);
    } else {
        file.bytes = ConvertSourceImage(std::move(source), settings_);
    }
}

void ImportRun::choose(Prepared& file, ImportRunObserver& observer) const {
    Bitmap& working = *file.working;
    const Color before = working.transparentColor();
    const bool confirmed = observer.chooseTransparentColor(working);
    working.setTransparentColor(confirmed ? working.transparentColor() : before);
    working.setTransparent(confirmed);
    MoveTransparentToFront(working);
    // Deflating takes a while; the window keeps repainting meanwhile.
    OrderedPipeline aside(
        1, 1, 1, [&](std::size_t) { file.bytes = EncodeWorkingBitmap(working, settings_); });
    aside.await(0, [&] { observer.keepAlive(); });
    file.working.reset();
}

void ImportRun::commit(const ImportJob& job, const Prepared& file,
                       ImportRunObserver& observer) const {
    if (!file.bytes) {
        observer.exportFailed(job.sourcePath);
        return;
    }
    // Resolved now, so that an earlier file of the same name decides its letter case.
    const std::string output = OutputFileFor(job.sourcePath, job.category, settings_);
    WriteOutputFile(output, *file.bytes);
    if (const auto shown = ShadowingFile(output)) {
        observer.outputShadowed(output, *shown);
    }
}

void ImportRun::run(ImportRunObserver& observer) {
    checkProject(settings_.projectFolder);
    DeferredSync durable; // outlives the pipeline: a failed run still syncs what it wrote
    const bool choosing = settings_.transparencyMode == TTransparencyMode::choose;
    std::vector<Prepared> files(jobs_.size());
    // Declared after the files, so that its workers stop before the files go.
    OrderedPipeline pipeline(jobs_.size(), threads_, choosing ? kChooserWindow : 2 * threads_,
                             [&](std::size_t i) { prepare(jobs_[i], files[i]); });
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        if (i == 0 || jobs_[i].category != jobs_[i - 1].category) {
            CreateCategoryFolder(jobs_[i].category, settings_);
        }
        pipeline.await(i, [&] { observer.keepAlive(); });
        if (choosing) {
            choose(files[i], observer);
        }
        commit(jobs_[i], files[i], observer);
        files[i] = {};
        pipeline.release(i);
        observer.fileDone(i);
    }
    durable.sync();
}

} // namespace pelmora
