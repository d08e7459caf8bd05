#include "import/ImportRun.h"

#include "catalogue/FileClassification.h"
#include "import/Conversion.h"
#include "import/EncodeOutput.h"
#include "import/OrderedPipeline.h"
#include "import/OutputFolders.h"
#include "import/OutputPath.h"
#include "import/ShadowedOutput.h"
#include "platform/AtomicFile.h"
#include "platform/DeferredSync.h"
#include "platform/Exceptions.h"
#include "platform/FolderLock.h"
#include "platform/OpenFolder.h"
#include "platform/Paths.h"
#include "platform/SpareCores.h"
#include "platform/Text.h"
#include "platform/Trash.h"
#include "project/ProjectInfos.h"

#include <exception>
#include <fcntl.h>
#include <memory>
#include <new>
#include <shared_mutex>
#include <thread>
#include <utility>

namespace pelmora {

bool ImportRunObserver::goOnAfterError() const {
    return false;
}
bool ImportRunObserver::cancelRequested() {
    return false;
}
std::optional<ChooserAnswer>
ImportRunObserver::chooseTransparency(const Bitmap&, const ChooserOffer&, const std::string&) {
    return std::nullopt;
}
void ImportRunObserver::fileInHand(std::size_t, const std::string&) {}
void ImportRunObserver::fileDone(std::size_t, const ImportOutcome&) {}
void ImportRunObserver::notOnDisk(const std::string&, const std::string&) {}
void ImportRunObserver::waitingForProject(const std::string&) {}
void ImportRunObserver::keepAlive() {}

// One file between its worker and its commit: its outcome so far; its conversion while it
// waits for the chooser, then the bytes of its output file (none when no writer took it).
// A settled file has nothing left to write; one that failed keeps the error, for a front
// end that stops at the first.
struct ImportRun::Prepared {
    ImportOutcome outcome;
    bool settled = false;
    std::exception_ptr error;
    Conversion conversion;
    std::optional<std::vector<std::uint8_t>> bytes;
    bool outOfMemory = false; // to be tried again alone
    bool cancelled = false;   // while the chooser asked: not written, and the run ends

    void settle(ImportOutcome::Kind kind, std::string message = {}) {
        outcome.kind = kind;
        outcome.message = std::move(message);
        settled = true;
    }
    void fail(ImportOutcome::Kind kind, std::string message, std::exception_ptr cause) {
        settle(kind, std::move(message));
        error = std::move(cause);
    }
};

namespace {

void checkJobs(const std::vector<ImportJob>& jobs, bool sorting) {
    for (const ImportJob& job : jobs) {
        const bool valid = (job.category >= itBackdrop && job.category <= kLastImgType) ||
                           (sorting && job.category == itNone);
        if (!valid) {
            throw EListError("Invalid image type for an import: " +
                             std::to_string(int(job.category)));
        }
    }
}

// Raises ERM2kInvalidPath when the folder is no game project (any more).
void checkProject(const std::string& folder) {
    TProjectInfos(folder, TProjectInfos::Icons::skip).CheckValid();
}

// The project's file stays until the trash holds its copy, made while the new file waits
// under its temporary name: the trash may be on another file system.
std::string copiedToTrash(const OpenFolder& folder, const std::string& name,
                          const std::string& output) {
    try {
        return copyToTrash(folder, name);
    } catch (const EWriteError& e) {
        throw EWriteError(output +
                          " is not replaced: the trash cannot take the earlier file: " + e.what());
    }
}

std::string fileMessage(const char* format, const std::string& path) {
    return formatText(format, {lastPathComponent(path)});
}

// "std::bad_alloc" alone does not say that the image's size is the trouble.
std::string memoryMessage(const ImportOutcome& outcome) {
    return "not enough memory for an image of " +
           (outcome.width > 0
                ? std::to_string(outcome.width) + " x " + std::to_string(outcome.height) + " pixels"
                : std::string("this size")) +
           ", even converting one file at a time; free memory or raise the memory limit "
           "(ulimit -v) and import it again";
}

} // namespace

ImportRun::ImportRun(ImportSettings settings, std::vector<ImportJob> jobs,
                     std::optional<SizeSorting> sorting)
    : settings_(std::move(settings)), jobs_(std::move(jobs)), threads_(defaultWorkerCount()),
      sorting_(sorting) {
    settings_.validate();
    checkJobs(jobs_, sorting_.has_value());
    checkProject(settings_.projectFolder);
}

void ImportRun::setThreads(unsigned threads) {
    threads_ = std::max(1u, threads);
}

std::optional<SourceImage> ImportRun::sort(const ImportJob& job, Prepared& file) const {
    SourceImage source;
    TPicture picture;
    const FileClassification found =
        classifyFile(job.sourcePath, picture, sorting_->allowed, sorting_->maker2003,
                     [&](const TPicture& loaded) { source = sourceImageOf(loaded); });
    file.outcome.width = found.width;
    file.outcome.height = found.height;
    file.outcome.category = found.type;
    file.outcome.refusal = found.refusal;
    file.outcome.loaderMessage = found.detail;
    switch (found.refusal) {
    case FileClassification::accepted:
        break;
    case FileClassification::outOfMemory:
        throw std::bad_alloc(); // not a fault of the file's format
    case FileClassification::unreadable:
        // A file that cannot be read says why, rather than that its format is unknown.
        file.settle(ImportOutcome::Failed, found.detail);
        return std::nullopt;
    case FileClassification::notSupported:
        file.settle(ImportOutcome::Rejected,
                    fileMessage(found.message(), job.sourcePath) + " " + found.detail);
        return std::nullopt;
    case FileClassification::tooLarge:
    case FileClassification::invalidSize:
        file.settle(ImportOutcome::Rejected, fileMessage(found.message(), job.sourcePath));
        return std::nullopt;
    }
    if (found.type == itUncategorized) {
        file.settle(ImportOutcome::Uncategorized);
        return std::nullopt;
    }
    return source;
}

void ImportRun::prepareOrThrow(const ImportJob& job, Prepared& file) const {
    if (ExtractNameStem(job.sourcePath).empty()) {
        // Its output would be a nameless hidden file such as "Picture/.png".
        std::string message = fileMessage(kNamelessFileMessage, job.sourcePath);
        const auto error = std::make_exception_ptr(EWriteError(message));
        file.fail(ImportOutcome::Rejected, std::move(message), error);
        return;
    }
    std::optional<SourceImage> source;
    if (job.category == itNone) {
        source = sort(job, file);
        if (!source) {
            return;
        }
    } else {
        file.outcome.category = job.category;
        source = loadSourceImage(job.sourcePath);
    }
    Conversion conversion = decideConversion(std::move(*source), settings_);
    if (asksChooser()) {
        file.conversion = std::move(conversion); // the chooser comes first, on the caller's thread
        return;
    }
    settleChooser(conversion, std::nullopt); // nobody is asked
    file.outcome.decision = conversion.decision;
    if (dryRun_) {
        // The output path is worked out on the caller's thread, in list order, at commit.
        file.settle(ImportOutcome::Planned);
    } else {
        file.bytes = EncodeWorkingBitmap(*conversion.working, settings_);
    }
}

// On a worker: a file that finds too little memory is tried again alone, on the caller.
void ImportRun::prepare(const ImportJob& job, Prepared& file) const {
    std::shared_lock converting(memoryGate_);
    try {
        prepareOrThrow(job, file);
    } catch (const std::bad_alloc&) {
        file.outOfMemory = true;
    }
}

// The memory the other workers held is free while no worker converts; what still fails is
// too large for the machine, whatever the file holds.
void ImportRun::retryAlone(const ImportJob& job, Prepared& file) const {
    const ImportOutcome known = file.outcome; // the size, where sorting found it
    file = {};
    std::unique_lock alone(memoryGate_);
    const WithoutHelpers leastMemory;
    try {
        prepareOrThrow(job, file);
    } catch (const std::bad_alloc&) {
        file = {};
        file.outcome = known;
        file.fail(ImportOutcome::Failed, memoryMessage(known), std::current_exception());
    }
}

bool ImportRun::asksChooser() const {
    return settings_.transparent.kind == TransparentChoice::choose && !dryRun_;
}

void ImportRun::choose(const ImportJob& job, Prepared& file, ImportRunObserver& observer) const {
    Conversion& conversion = file.conversion;
    Bitmap& working = *conversion.working;
    const std::optional<ChooserAnswer> answer =
        observer.chooseTransparency(working, *conversion.chooser, job.sourcePath);
    if (observer.cancelRequested()) {
        file.cancelled = true; // Cancel while the chooser asked: stop means stop
        return;
    }
    settleChooser(conversion, answer);
    file.outcome.decision = conversion.decision;
    // The caller's thread (the window's) must keep serving events while the file deflates,
    // and the run's workers may all be busy with the files ahead: a pipeline of one item
    // gives the encoding a thread of its own, with keepAlive called meanwhile.
    OrderedPipeline aside(
        1, 1, 1, [&](std::size_t) { file.bytes = EncodeWorkingBitmap(working, settings_); });
    aside.await(0, [&] { observer.keepAlive(); });
    file.conversion = {};
}

// Something is where the output goes that no earlier file of the run wrote: the project's
// own file. `folder` is AT_FDCWD where `name` is the whole path.
bool ImportRun::holdsProjectFile(int folder, const std::string& name,
                                 const std::string& output) const {
    return !sources_.gave(output) && entryExists(folder, name);
}

// Settles the file as kept where it would replace a file of the project that the settings
// keep.
bool ImportRun::keeps(Prepared& file, bool onProjectFile) const {
    if (onProjectFile && settings_.existingFiles == TExistingFiles::keep) {
        file.settle(ImportOutcome::Kept, kKeptMessage);
        return true;
    }
    return false;
}

// A dry run tells what the real one would do with the project's files.
void ImportRun::plan(const ImportJob& job, Prepared& file) {
    ImportOutcome& outcome = file.outcome;
    outcome.output = outputFileFor(job.sourcePath, outcome.category, settings_, folders_);
    const bool onProjectFile = holdsProjectFile(AT_FDCWD, outcome.output, outcome.output);
    outcome.replacesProjectFile = onProjectFile && !keeps(file, onProjectFile);
}

void ImportRun::commit(const ImportJob& job, Prepared& file) {
    if (file.settled) {
        if (file.outcome.kind == ImportOutcome::Planned) {
            plan(job, file);
        }
        return;
    }
    if (!file.bytes) {
        file.settle(ImportOutcome::NotExported, fileMessage(kExportErrorMessage, job.sourcePath));
        return;
    }
    // Held no longer than this call, whether the write succeeds or not.
    const std::vector<std::uint8_t> bytes = std::move(*file.bytes);
    file.bytes.reset();
    // Resolved now, so that an earlier file of the same name decides its letter case.
    ImportOutcome& outcome = file.outcome;
    outcome.output = outputFileFor(job.sourcePath, outcome.category, settings_, folders_);
    const std::shared_ptr<const OpenFolder>& folder = outputs_->of(outcome.category);
    const std::string name = lastPathComponent(outcome.output);
    const bool onProjectFile = holdsProjectFile(folder->fd(), name, outcome.output);
    if (keeps(file, onProjectFile)) {
        return;
    }
    AtomicFile written(folder, name);
    written.write(bytes);
    std::string trashedAs = onProjectFile && settings_.existingFiles == TExistingFiles::trash
                                ? copiedToTrash(*folder, name, outcome.output)
                                : std::string();
    written.commit();
    folders_.added(outcome.output);
    outcome.kind = ImportOutcome::Imported;
    outcome.replacesProjectFile = onProjectFile;
    outcome.trashedAs = std::move(trashedAs);
    outcome.shadowedBy = shadowingFile(outcome.output, folders_).value_or(std::string());
}

void ImportRun::step(std::size_t i, OrderedPipeline& pipeline, Prepared& file,
                     ImportRunObserver& observer) {
    const ImportJob& job = jobs_[i];
    // Made before the file is awaited, so that it is there even when the file fails; a
    // sorted file's folder comes with its write.
    if (job.category != itNone && !dryRun_ && (i == 0 || job.category != jobs_[i - 1].category)) {
        outputs_->of(job.category);
    }
    observer.fileInHand(i, job.sourcePath);
    pipeline.await(i, [&] { observer.keepAlive(); });
    if (file.outOfMemory) {
        // What the other workers hold, their stacks too, may be what this file lacks: the
        // rest of the run goes on with one, as a run of one job would.
        pipeline.limitWorkers(1);
        retryAlone(job, file);
    }
    if (file.conversion.chooser) {
        choose(job, file, observer);
    }
    if (!file.cancelled) {
        commit(job, file);
    }
}

// The window stops at the first refusal; the batch importer hears of each.
void ImportRun::awaitDisk(DeferredSync& durable, ImportRunObserver& observer) const {
    if (!goOn_) {
        durable.sync();
        return;
    }
    for (const DeferredSync::Refusal& refused : durable.syncEach()) {
        observer.notOnDisk(refused.path, refused.message);
    }
}

// Two runs into one project would interleave their files; the second waits its turn.
bool ImportRun::awaitProject(FolderLock& project, ImportRunObserver& observer) const {
    for (bool told = false; !project.take(); told = true) {
        if (!told) {
            observer.waitingForProject(settings_.projectFolder);
        }
        if (observer.cancelRequested()) {
            return false;
        }
        observer.keepAlive();
        std::this_thread::sleep_for(OrderedPipeline::kKeepAliveInterval);
    }
    return true;
}

bool ImportRun::run(ImportRunObserver& observer) {
    checkProject(settings_.projectFolder);
    FolderLock project(settings_.projectFolder);
    if (!dryRun_ && !awaitProject(project, observer)) {
        return false;
    }
    goOn_ = observer.goOnAfterError();
    folders_ = {}; // what another run wrote since is read afresh
    outputs_.reset();
    if (!dryRun_) {
        outputs_.emplace(settings_.projectFolder, folders_);
    }
    DeferredSync durable; // outlives the pipeline: a failed run still syncs what it wrote
    std::vector<Prepared> files(jobs_.size());
    // Declared after the files, so that its workers stop before the files go.
    OrderedPipeline pipeline(jobs_.size(), threads_, asksChooser() ? kChooserWindow : 2 * threads_,
                             [&](std::size_t i) { prepare(jobs_[i], files[i]); });
    sources_ = {};
    bool cancelled = false;
    for (std::size_t i = 0; i < jobs_.size() && !(cancelled = observer.cancelRequested()); ++i) {
        try {
            step(i, pipeline, files[i], observer);
        } catch (const std::bad_alloc&) {
            files[i].fail(ImportOutcome::Failed, memoryMessage(files[i].outcome),
                          std::current_exception());
        } catch (const std::exception& e) {
            files[i].fail(ImportOutcome::Failed, e.what(), std::current_exception());
        }
        // The front end's policy, once per file: the window stops at the first error.
        if (files[i].error && !goOn_) {
            std::rethrow_exception(files[i].error);
        }
        if (files[i].cancelled) {
            cancelled = true;
            break;
        }
        ImportOutcome outcome = std::move(files[i].outcome);
        files[i] = {};
        sources_.note(jobs_[i].sourcePath, outcome);
        pipeline.release(i);
        observer.fileDone(i, outcome);
    }
    awaitDisk(durable, observer);
    outputs_.reset();
    return !cancelled;
}

} // namespace pelmora
