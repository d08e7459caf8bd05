#pragma once

#include <string>
#include <unordered_map>

namespace pelmora {

struct ImportOutcome;

// Remembers which source each output of a run came from, to tell when a later source
// replaces an earlier one's output, and that such an output is no file of the project. The
// game's file lookup ignores letter case, and so does this, so that a dry run, which
// creates no file to match, tells the same.
class OutputSources {
public:
    // Notes the output of a file written or planned; one that an earlier source gave too
    // names that source in the outcome's `replaces`.
    void note(const std::string& sourcePath, ImportOutcome& outcome);
    // Whether an earlier file of the run was written (or planned) to `output`.
    bool gave(const std::string& output) const;

private:
    std::unordered_map<std::string, std::string> sources_;
};

} // namespace pelmora
