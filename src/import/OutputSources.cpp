/*
 * Keeps, for each output path in lower case, the latest source that gave it.
 */
#include "import/OutputSources.h"

#include "import/ImportRun.h"
#include "platform/Text.h"

#include <utility>

namespace pelmora {

void OutputSources::note(const std::string& sourcePath, ImportOutcome& outcome) {
    if (outcome.kind != ImportOutcome::Imported && outcome.kind != ImportOutcome::Planned) {
        return;
    }
    auto [it, inserted] = sources_.try_emplace(asciiLower(outcome.output), sourcePath);
    if (!inserted) {
        // For sources A, B and C with one output, C's outcome names B, not A.
        outcome.replaces = std::exchange(it->second, sourcePath);
    }
}

bool OutputSources::gave(const std::string& output) const {
    return sources_.contains(asciiLower(output));
}

} // namespace pelmora
