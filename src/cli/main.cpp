#include "cli/AllocatorTuning.h"
#include "cli/BatchImport.h"
#include "cli/CliOptions.h"
#include "cli/EnglishMessage.h"
#include "cli/EscapedName.h"
#include "cli/FileCollection.h"
#include "cli/FileList.h"
#include "cli/JsonListing.h"
#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "platform/TemporaryFiles.h"
#include "platform/Version.h"
#include "project/ProjectInfos.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <utility>

using namespace pelmora;

namespace {

constexpr int kUsageStatus = 2;

void printSummary(const BatchCounts& c, const CliOptions& options) {
    if (options.quiet) {
        return;
    }
    if (options.json) {
        std::printf("%s\n", jsonSummaryLine(c, options.dryRun).c_str());
        return;
    }
    const bool dryRun = options.dryRun;
    // Named only when it happened, so that the usual line stays as it was.
    const auto named = [](const char* what, int count) {
        return count > 0 ? ", " + std::string(what) + " " + std::to_string(count) : std::string();
    };
    const std::string rare = named("replaced by a later file", c.replaced) +
                             named("replaced project files", c.replacedProjectFiles) +
                             named("kept project files", c.kept);
    std::printf("%s %d, uncategorized %d, rejected %d, failed %d%s, in %.2f s\n",
                dryRun ? "would import" : "imported", c.imported, c.uncategorized, c.rejected,
                c.failed, rare.c_str(), c.seconds);
}

// A closed pipe or a file-size limit make the write fail instead of ending the process, so
// the batch goes on and each file's fate is still decided and counted.
void prepareSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    removeTemporaryFilesOnTermination();
}

// Why `folder` is no game project, in the words that fit: a missing folder is not a folder
// without a project.
std::string projectProblem(const std::string& folder, const ERM2kInvalidPath& e) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return "not a folder";
    }
    // A folder this user may not enter or read says so, not that it holds no project.
    if (::access(folder.c_str(), R_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return e.what();
}

// The listing is part of the answer: a listing lost on its way out fails the run.
bool standardOutputLost() {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return false;
    }
    std::fprintf(stderr, "pelmora-import: cannot write to standard output%s%s\n",
                 errno != 0 ? ": " : "", errno != 0 ? std::strerror(errno) : "");
    return true;
}

int withOutputChecked(int status) {
    return standardOutputLost() && status == 0 ? 1 : status;
}

// The paths of --files-from lists follow those of the command line, list by list.
void addListedPaths(CliOptions& options) {
    for (const std::string& list : options.fileLists) {
        const std::vector<std::string> listed = readFileList(list, options.nullSeparated);
        if (listed.empty()) {
            std::fprintf(stderr, "warning: %s: the list names no path\n",
                         escapedName(fileListName(list)).c_str());
        }
        options.paths.insert(options.paths.end(), listed.begin(), listed.end());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    CliOptions options;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "pelmora-import: %s\nTry 'pelmora-import --help'.\n",
                     escapedName(e.what()).c_str());
        return kUsageStatus;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return withOutputChecked(0);
    }
    if (options.version) {
        std::printf("pelmora-import %s\n", kProgramVersion);
        return withOutputChecked(0);
    }
    prepareSignals();
    try {
        options.settings.projectFolder =
            TProjectInfos(options.settings.projectFolder, TProjectInfos::Icons::skip).GetPath();
        addListedPaths(options);
        CollectedFiles collected = collectImageFiles(options.paths, options.recursive);
        for (const std::string& problem : collected.problems) {
            std::fprintf(stderr, "failed: %s\n", escapedName(problem).c_str());
            if (options.json) {
                std::printf("%s\n", jsonProblemLine(problem).c_str());
            }
        }
        for (const std::string& folder : collected.foldersWithoutImages) {
            std::fprintf(stderr, "warning: %s: no image files in this folder\n",
                         escapedName(folder).c_str());
        }
        tuneAllocator(collected.files.size());
        BatchImport batch(options, std::move(collected.files), stdout, stderr);
        BatchCounts counts = batch.run();
        counts.failed += int(collected.problems.size());
        printSummary(counts, options);
        return withOutputChecked(exitStatusOf(counts));
    } catch (const ERM2kInvalidPath& e) {
        const std::string& folder = options.settings.projectFolder;
        std::fprintf(stderr, "pelmora-import: %s: %s\n", escapedName(folder).c_str(),
                     projectProblem(folder, e).c_str());
        return kUsageStatus;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora-import: %s\n", escapedName(inEnglish(e.what())).c_str());
        return kUsageStatus;
    }
}
