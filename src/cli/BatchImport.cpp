#include "cli/BatchImport.h"

#include "cli/EnglishMessage.h"
#include "cli/EscapedName.h"
#include "cli/JsonListing.h"
#include "cli/ListingWords.h"
#include "cli/ProgressBar.h"

#include <chrono>
#include <set>

namespace pelmora {

namespace {

constexpr const char* kShadowedWarning =
    "warning: %s is written, but the game shows %s instead: it looks a resource up as .bmp, "
    "then .png, then .xyz\n";

constexpr const char* kReplacedWarning =
    "warning: %s replaces %s, imported earlier in this run: both are named %s\n";

// "transparent #RRGGBB\texact": what entry 0 holds, and whether the colours stay; then, as a
// last field where the file was arranged, what it became.
std::string decisionText(const ImportOutcome& r) {
    const ConversionDecision d = r.decision.value_or(ConversionDecision());
    return "transparent " + transparentText(d) + "\t" + colorsText(d) +
           (r.arranged.empty() ? "" : "\t" + r.arranged);
}

// Lists each file as the run finishes it and counts the outcomes.
class BatchListing : public ImportRunObserver {
public:
    BatchListing(const CliOptions& options, const std::vector<std::string>& files, std::FILE* out,
                 std::FILE* err)
        : options_(options), files_(files), out_(out), err_(err),
          bar_(err, files.size(), !options.quiet) {}

    bool goOnAfterError() const override { return true; }
    void fileDone(std::size_t index, const ImportOutcome& outcome) override {
        bar_.clear();
        report(outcome, files_[index]);
        count(outcome);
        std::fflush(out_);
        bar_.step();
    }
    void waitingForProject(const std::string& projectFolder) override {
        std::fprintf(err_, "pelmora-import: another import into %s is running; waiting for it\n",
                     escapedName(projectFolder).c_str());
    }
    // A refused file was counted as imported, and its JSON line says failed now; a refused
    // folder is one failure more, a problem of its own.
    void notOnDisk(const std::string& path, const std::string& message) override {
        bar_.clear();
        std::fprintf(err_, "failed: %s\n", escapedName(message).c_str());
        if (!failPendingLine(path, message)) {
            listProblem(message);
        }
        counts.imported -= int(written_.erase(path));
        ++counts.failed;
    }
    // With --json a run's file lines wait for the disk, so that "imported" is said only of
    // files that are on it; here they go out, in the order of the files.
    void listPendingLines() {
        for (const PendingLine& line : pending_) {
            if (!(options_.quiet && line.outcome.kind == ImportOutcome::Imported)) {
                std::fprintf(out_, "%s\n", jsonLine(line.outcome, line.source).c_str());
            }
        }
        pending_.clear();
    }
    // A failure that belongs to no one file, in the JSON listing too.
    void listProblem(const std::string& message) const {
        if (options_.json) {
            std::fprintf(out_, "%s\n", jsonProblemLine(message).c_str());
        }
    }
    // Before the summary or a failed wait for the disk is printed.
    void clearProgress() { bar_.clear(); }

    BatchCounts counts;

private:
    void report(const ImportOutcome& r, const std::string& path);
    void reportProjectFile(const ImportOutcome& r, const std::string& path,
                           const std::string& output) const;
    void listLine(const ImportOutcome& r, const std::string& path) const;
    void count(const ImportOutcome& r);
    std::string message(const ImportOutcome& r) const {
        return outcomeMessage(r, options_.category, options_.maker2003);
    }
    std::string jsonLine(const ImportOutcome& r, const std::string& source) const {
        return jsonFileLine(r, source, message(r));
    }

    struct PendingLine {
        ImportOutcome outcome;
        std::string source;
    };
    bool failPendingLine(const std::string& output, const std::string& message) {
        for (PendingLine& line : pending_) {
            if (line.outcome.kind == ImportOutcome::Imported && line.outcome.output == output) {
                line.outcome.kind = ImportOutcome::Failed;
                line.outcome.message = message;
                return true;
            }
        }
        return false;
    }

    const CliOptions& options_;
    const std::vector<std::string>& files_;
    std::FILE* out_;
    std::FILE* err_;
    ProgressBar bar_;
    std::set<std::string> written_;
    std::vector<PendingLine> pending_;
};

// The file's line on standard output, then its problems on standard error; with --quiet, a
// file that went in has no line.
void BatchListing::report(const ImportOutcome& r, const std::string& sourcePath) {
    const bool wentIn = r.kind == ImportOutcome::Imported || r.kind == ImportOutcome::Planned;
    if (options_.json && !options_.dryRun) {
        pending_.push_back({r, sourcePath});
    } else if (options_.quiet && wentIn) {
        // Only problems are listed.
    } else if (options_.json) {
        std::fprintf(out_, "%s\n", jsonLine(r, sourcePath).c_str());
    } else {
        listLine(r, sourcePath);
    }
    const std::string path = escapedName(sourcePath);
    const std::string output = escapedName(r.output);
    const bool failed = r.kind == ImportOutcome::NotExported || r.kind == ImportOutcome::Failed;
    if (r.kind == ImportOutcome::Rejected || failed) {
        std::fprintf(err_, "%s: %s: %s\n", failed ? "failed" : "rejected", path.c_str(),
                     escapedName(message(r)).c_str());
    }
    if (!r.shadowedBy.empty()) {
        std::fprintf(err_, kShadowedWarning, output.c_str(), escapedName(r.shadowedBy).c_str());
    }
    if (!r.replaces.empty()) {
        std::fprintf(err_, kReplacedWarning, path.c_str(), escapedName(r.replaces).c_str(),
                     output.c_str());
    }
    reportProjectFile(r, path, output);
}

// What became of the project's own file where the output replaced it or would have: said
// also with --quiet, as nothing the user made may go without a word.
void BatchListing::reportProjectFile(const ImportOutcome& r, const std::string& path,
                                     const std::string& output) const {
    const bool dryRun = options_.dryRun;
    if (r.kind == ImportOutcome::Kept) {
        std::fprintf(err_,
                     dryRun ? "would keep: %s is in the project already; %s would not be imported\n"
                            : "kept: %s is in the project already; %s not imported\n",
                     output.c_str(), path.c_str());
    } else if (r.replacesProjectFile && dryRun) {
        std::fprintf(err_, "would replace: %s\n", output.c_str());
    } else if (!r.trashedAs.empty()) {
        std::fprintf(err_, "replaced: %s; the earlier file is in the trash as %s\n", output.c_str(),
                     escapedName(r.trashedAs).c_str());
    } else if (r.replacesProjectFile) {
        std::fprintf(err_, "replaced: %s was in the project already\n", output.c_str());
    }
}

void BatchListing::listLine(const ImportOutcome& r, const std::string& sourcePath) const {
    const std::string path = escapedName(sourcePath);
    const std::string output = escapedName(r.output);
    switch (r.kind) {
    case ImportOutcome::Imported:
        std::fprintf(out_, "%s -> %s\n", path.c_str(), output.c_str());
        break;
    case ImportOutcome::Planned:
        std::fprintf(out_, "%s\t%dx%d\t%s\t%s\t%s\n", path.c_str(), r.width, r.height,
                     categoryName(r.category).c_str(), output.c_str(), decisionText(r).c_str());
        break;
    case ImportOutcome::Uncategorized:
        std::fprintf(out_, "%s\t%dx%d\tUncategorized\t%s\n", path.c_str(), r.width, r.height,
                     message(r).c_str());
        break;
    case ImportOutcome::Kept: // said on standard error, as the problems are
    case ImportOutcome::Rejected:
    case ImportOutcome::NotExported:
    case ImportOutcome::Failed:
        break;
    }
}

void BatchListing::count(const ImportOutcome& r) {
    if (r.kind == ImportOutcome::Imported) {
        written_.insert(r.output);
    }
    counts.imported += r.kind == ImportOutcome::Imported || r.kind == ImportOutcome::Planned;
    counts.replaced += !r.replaces.empty();
    counts.replacedProjectFiles += r.replacesProjectFile;
    counts.kept += r.kind == ImportOutcome::Kept;
    counts.uncategorized += r.kind == ImportOutcome::Uncategorized;
    counts.rejected += r.kind == ImportOutcome::Rejected;
    counts.failed += r.kind == ImportOutcome::Failed || r.kind == ImportOutcome::NotExported;
}

std::vector<ImportJob> jobsFor(const std::vector<std::string>& files) {
    std::vector<ImportJob> jobs;
    jobs.reserve(files.size());
    for (const std::string& file : files) {
        jobs.push_back({itNone, file});
    }
    return jobs;
}

} // namespace

BatchImport::BatchImport(const CliOptions& options, std::vector<std::string> files, std::FILE* out,
                         std::FILE* err)
    : options_(options), files_(std::move(files)), out_(out), err_(err) {}

BatchCounts BatchImport::run() {
    const auto start = std::chrono::steady_clock::now();
    const TImgTypes allowed = options_.category ? TImgTypes{*options_.category} : kAllImgTypes;
    ImportRun importRun(options_.settings, jobsFor(files_),
                        SizeSorting{allowed, options_.maker2003});
    if (options_.jobs > 0) {
        importRun.setThreads(unsigned(options_.jobs));
    }
    importRun.setDryRun(options_.dryRun);
    BatchListing listing(options_, files_, out_, err_);
    try {
        importRun.run(listing); // waits for the disk before the run may say it went well
        listing.clearProgress();
        listing.listPendingLines();
    } catch (const std::exception& e) {
        listing.clearProgress();
        listing.listPendingLines();
        const std::string message = inEnglish(e.what());
        std::fprintf(err_, "failed: %s\n", escapedName(message).c_str());
        listing.listProblem(message);
        ++listing.counts.failed;
    }
    BatchCounts counts = listing.counts;
    counts.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return counts;
}

int exitStatusOf(const BatchCounts& counts) {
    return counts.uncategorized + counts.rejected + counts.kept + counts.failed == 0 ? 0 : 1;
}

} // namespace pelmora
