#include "cli/BatchImport.h"
#include "cli/CliOptions.h"
#include "cli/FileCollection.h"
#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "project/ProjectInfos.h"

#include <cstdio>
#include <exception>

using namespace pelmora;

namespace {

constexpr int kUsageStatus = 2;

void printSummary(const BatchCounts& c, bool dryRun) {
    std::printf("%s %d, uncategorised %d, rejected %d, failed %d, in %.2f s\n",
                dryRun ? "would import" : "imported", c.imported, c.uncategorized, c.rejected,
                c.failed, c.seconds);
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
    try {
        RegisterPictureFormats();
        options.projectDir = TProjectInfos(options.projectDir).GetPath();
        BatchImport batch(options, collectImageFiles(options.paths, options.recursive), stdout,
                          stderr);
        const BatchCounts counts = batch.run();
        printSummary(counts, options.dryRun);
        return exitStatusOf(counts);
    } catch (const ERM2kInvalidPath& e) {
        std::fprintf(stderr, "pelmora-import: %s: %s\n", options.projectDir.c_str(), e.what());
        return kUsageStatus;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora-import: %s\n", e.what());
        return kUsageStatus;
    }
}
