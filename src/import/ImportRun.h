#pragma once

#include "catalogue/FileClassification.h"
#include "catalogue/ImgTypes.h"
#include "import/Conversion.h"
#include "import/ImportSettings.h"
#include "import/OutputFolders.h"
#include "import/OutputSources.h"
#include "import/SourceImage.h"
#include "platform/Bitmap.h"
#include "platform/FolderIndex.h"

#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace pelmora {

class DeferredSync;
class FolderLock;
class OrderedPipeline;

// One file of a run: its category (2 .. 17), or itNone to sort it by its pixel size, and
// its source path.
struct ImportJob {
    TImgType category = itNone;
    std::string sourcePath;
};

// Shown for a file that no writer took; %s is the file's name.
inline constexpr const char* kExportErrorMessage = "Error exporting the image \"%s\".";

// Shown for a file whose name is nothing but an extension; %s is the file's name.
inline constexpr const char* kNamelessFileMessage =
    "The file \"%s\" has no name before its extension; not imported.";

// Shown for a file not imported because its output would replace a file of the project.
inline constexpr const char* kKeptMessage =
    "the project has a file of this name already, which is kept; not imported";

// What became of one file of a run.
struct ImportOutcome {
    // Kept: not imported, as its output would replace a file of the project (TExistingFiles).
    enum Kind { Imported, Planned, Kept, NotExported, Uncategorized, Rejected, Failed };
    Kind kind = Failed;
    int width = 0; // known once the file is loaded by a sorting run
    int height = 0;
    TImgType category = itNone;
    std::string output;  // the file written, or planned
    std::string message; // why it was rejected or failed
    // Why a sorting run refused the file, with the loader's own words where it gave any, for
    // a front end that words it itself.
    FileClassification::Refusal refusal = FileClassification::accepted;
    std::string loaderMessage;
    // What the conversion made of the file, once converted (a dry run converts too).
    std::optional<ConversionDecision> decision;
    std::string shadowedBy; // an older file the game shows instead of the output
    std::string replaces;   // an earlier source of the run with the same output
    // The output replaced a file the project held before the run (planned: would replace).
    bool replacesProjectFile = false;
    std::string trashedAs; // where that file's copy is in the user's trash
};

// How files without a category are sorted by their pixel size.
struct SizeSorting {
    TImgTypes allowed = kAllImgTypes;
    bool maker2003 = false;
};

// What a front end supplies to a run: its policy and its hooks. Every call comes on the
// thread that called run().
class ImportRunObserver {
public:
    virtual ~ImportRunObserver() = default;

    // False (the window): the first error ends the run and run() throws it. True (the
    // batch importer): the file's outcome says Failed or Rejected and the run goes on.
    virtual bool goOnAfterError() const;
    // Asked before each file; true ends the run before it, after the file in hand is done.
    virtual bool cancelRequested();
    // For TransparentChoice::choose, once per file before it is written: shows `working`,
    // made from `sourcePath`, as `offer` starts, and lets the user choose what the game
    // leaves out; nothing where the chooser was closed, which keeps the start. A cancel
    // requested meanwhile ends the run without writing the file.
    virtual std::optional<ChooserAnswer> chooseTransparency(const Bitmap& working,
                                                            const ChooserOffer& offer,
                                                            const std::string& sourcePath);
    // File `index` of the jobs, from `sourcePath`, is the one the run waits for next.
    virtual void fileInHand(std::size_t index, const std::string& sourcePath);
    // File `index` of the jobs is done; `outcome` says how, the one record of what became
    // of it: written or planned, not exported (the run goes on), shadowed, replacing an
    // earlier source or a file of the project, kept, rejected or failed.
    virtual void fileDone(std::size_t index, const ImportOutcome& outcome);
    // Only when going on after errors: `path`, a file the run wrote or its folder, did not
    // reach the disk at the end of the run; `message` says why.
    virtual void notOnDisk(const std::string& path, const std::string& message);
    // Another run is importing into the same project; this one waits until it ends
    // (calling keepAlive and cancelRequested meanwhile).
    virtual void waitingForProject(const std::string& projectFolder);
    // Called every few milliseconds while the run waits for its workers.
    virtual void keepAlive();
};

// The import of a list of files into a game project, for the window and the batch
// importer alike: each file is loaded (and sorted by size where it has no category),
// converted as the settings say and written into its category folder. Files are converted
// on worker threads, but everything visible happens as if one file after the other were
// done in list order: category folders are made before their first file, a later source
// wins where two share an output name. After the last file the run waits once until what
// it wrote is on disk. One run at a time writes into a project: a second one waits.
class ImportRun {
public:
    // Checks the settings, the jobs and the project folder; throws before anything is
    // written (ERM2kInvalidPath when the folder holds no game project). Jobs without a
    // category are sorted by `sorting`; without it, every job needs a category.
    ImportRun(ImportSettings settings, std::vector<ImportJob> jobs,
              std::optional<SizeSorting> sorting = std::nullopt);

    std::size_t fileCount() const { return jobs_.size(); }
    // Worker threads; one per core unless set.
    void setThreads(unsigned threads);
    // Converts and names the output as a real run does, without asking the chooser, and
    // writes nothing: each outcome is Planned with its decision.
    void setDryRun(bool dryRun) { dryRun_ = dryRun; }

    // Runs the import; false when the observer cancelled it. With an observer that does not
    // go on after errors, the first error is thrown once the workers have stopped; files
    // written before it stay.
    bool run(ImportRunObserver& observer);

    // Working bitmaps held at once for `choose` while the user answers the chooser.
    static constexpr std::size_t kChooserWindow = 4;

private:
    struct Prepared;
    void prepare(const ImportJob& job, Prepared& file) const;
    void retryAlone(const ImportJob& job, Prepared& file) const;
    void prepareOrThrow(const ImportJob& job, Prepared& file) const;
    std::optional<SourceImage> sort(const ImportJob& job, Prepared& file) const;
    bool asksChooser() const;
    void choose(const ImportJob& job, Prepared& file, ImportRunObserver& observer) const;
    bool holdsProjectFile(int folder, const std::string& name, const std::string& output) const;
    bool keeps(Prepared& file, bool onProjectFile) const;
    void plan(const ImportJob& job, Prepared& file);
    void commit(const ImportJob& job, Prepared& file);
    void step(std::size_t i, OrderedPipeline& pipeline, Prepared& file,
              ImportRunObserver& observer);
    void awaitDisk(DeferredSync& durable, ImportRunObserver& observer) const;
    bool awaitProject(FolderLock& project, ImportRunObserver& observer) const;

    ImportSettings settings_;
    std::vector<ImportJob> jobs_;
    unsigned threads_;
    std::optional<SizeSorting> sorting_;
    bool dryRun_ = false;
    bool goOn_ = false;   // the observer's policy, read once per run
    FolderIndex folders_; // the category folders, read once per run; the caller's only
    std::optional<OutputFolders> outputs_; // opened once per run that writes
    OutputSources sources_;                // the outputs of the run so far
    // Shared by the workers while they convert, held alone for a file tried again for lack
    // of memory.
    mutable std::shared_mutex memoryGate_;
};

} // namespace pelmora
