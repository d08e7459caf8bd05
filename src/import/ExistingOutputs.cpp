/*
 * Works out the output path of each job and keeps those that already exist, with one FolderIndex
 * shared by the whole pass.
 */
#include "import/ExistingOutputs.h"

#include "import/OutputPath.h"
#include "platform/Exceptions.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <unordered_set>

namespace pelmora {

std::vector<std::string> existingOutputs(const ImportSettings& settings,
                                         const std::vector<ImportJob>& jobs) {
    FolderIndex index;
    std::unordered_set<std::string> seen;
    std::vector<std::string> existing;
    for (const ImportJob& job : jobs) {
        if (job.category == itNone || ExtractNameStem(job.sourcePath).empty()) {
            continue;
        }
        try {
            std::string output = outputFileFor(job.sourcePath, job.category, settings, index);
            // The existence test comes first, so `seen` holds only listed paths; a second source
            // with the same output adds nothing.
            if (entryExists(AT_FDCWD, output) && seen.insert(output).second) {
                // `insert` took its own copy, so the path can be moved.
                existing.push_back(std::move(output));
            }
        } catch (const EWriteError&) {
            // A name too long to be written.
        }
    }
    return existing;
}

} // namespace pelmora
