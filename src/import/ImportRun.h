#pragma once

#include "catalogue/ImgTypes.h"
#include "import/ImportFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelmora {

// One file of a run: its category (2 .. 17) and its source path.
struct ImportJob {
    TImgType category = itNone;
    std::string sourcePath;
};

// Shown for a file that no writer took; %s is the file's name.
inline constexpr const char* kExportErrorMessage = "Error exporting the image \"%s\".";

// What the window supplies to a run. Every call comes on the thread that called run().
class ImportRunObserver {
public:
    virtual ~ImportRunObserver() = default;

    // Transparency mode 0, once per file before it is written: lets the user pick the
    // transparent colour of `working` and says whether the user confirmed. Only a
    // confirmed choice counts; the run then sets the transparent flag itself.
    virtual bool chooseTransparentColor(Bitmap& working);
    // File `index` of the jobs is done: written, or reported through exportFailed.
    virtual void fileDone(std::size_t index);
    // No writer took the file; the run goes on with the next one.
    virtual void exportFailed(const std::string& sourcePath);
    // `outputFile` was written, but the game finds `shownFile` first by the same name.
    virtual void outputShadowed(const std::string& outputFile, const std::string& shownFile);
    // Called every few milliseconds while the run waits for its workers.
    virtual void keepAlive();
};

// The import of a list of files into a game project: each file is loaded, reduced to 256
// colours, given its transparent colour at palette entry 0 and written into its category
// folder. Files are converted on worker threads, but everything visible happens as if one
// file after the other were done in list order: category folders are made before their
// first file, a later source wins where two share an output name, and the run ends at
// the first error with nothing written after the failing file.
class ImportRun {
public:
    // Checks the settings, the jobs and the project folder; throws before anything is
    // written (ERM2kInvalidPath when the folder holds no game project).
    ImportRun(ImportSettings settings, std::vector<ImportJob> jobs);

    std::size_t fileCount() const { return jobs_.size(); }
    // Worker threads; one per core unless set.
    void setThreads(unsigned threads);

    // Runs the import. The first error is thrown once the workers have stopped; files
    // written before it stay.
    void run(ImportRunObserver& observer);

    // Working bitmaps held at once in mode 0 while the user answers the chooser.
    static constexpr std::size_t kChooserWindow = 4;

private:
    struct Prepared;
    void prepare(const ImportJob& job, Prepared& file) const;
    void choose(Prepared& file, ImportRunObserver& observer) const;
    void commit(const ImportJob& job, const Prepared& file, ImportRunObserver& observer) const;

    ImportSettings settings_;
    std::vector<ImportJob> jobs_;
    unsigned threads_;
};

} // namespace pelmora
