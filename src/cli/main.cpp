#include "cli/AllocatorTuning.h"
#include "cli/BatchImport.h"
#include "cli/CliOptions.h"
#include "cli/FileCollection.h"
#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "platform/TemporaryFiles.h"
#include "project/ProjectInfos.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <utility>

using namespace pelmora;

namespace {

constexpr int kUsageStatus = 2;

void printSummary(const BatchCounts& c, bool dryRun) {
    std::printf("%s %d, uncategorised %d, rejected %d, failed %d, in %.2f s\n",
                dryRun ? "would import" : "imported", c.imported, c.uncategorized, c.rejected,
                c.failed, c.seconds);
}

// A closed pipe or a file-size limit make the write fail instead of ending the process, so
// the batch goes on and each file's fate is still decided and counted.
void prepareSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    removeTemporaryFilesOnTermination();
}

} // namespace

int main(int argc, char* argv[]) {
    CliOptions options;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "pelmora-import: %s\nTry 'pelmora-import --help'.\n", e.what());
        return kUsageStatus;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    prepareSignals();
    try {
        RegisterPictureFormats();
        options.settings.projectFolder = TProjectInfos(options.settings.projectFolder).GetPath();
        CollectedFiles collected = collectImageFiles(options.paths, options.recursive);
        for (const std::string& problem : collected.problems) {
            std::fprintf(stderr, "failed: %s\n", problem.c_str());
        }
        tuneAllocatorForShortRun(collected.files.size());
        BatchImport batch(options, std::move(collected.files), stdout, stderr);
        BatchCounts counts = batch.run();
        counts.failed += int(collected.problems.size());
        printSummary(counts, options.dryRun);
        return exitStatusOf(counts);
    } catch (const ERM2kInvalidPath& e) {
        std::fprintf(stderr, "pelmora-import: %s: %s\n", options.settings.projectFolder.c_str(),
                     e.what());
        return kUsageStatus;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora-import: %s\n", e.what());
        return kUsageStatus;
    }
}
