#pragma once

#include "cli/CliOptions.h"
#include "import/ImportRun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pelmora {

struct BatchCounts {
    int imported = 0;
    int uncategorized = 0;
    int rejected = 0;
    int failed = 0;
    int replaced = 0;             // imported, but replaced by a later file of the same output name
    int replacedProjectFiles = 0; // imported (or planned) over a file the project had
    int kept = 0;                 // not imported: the project's file of that name stays
    double seconds = 0;
};

// The command line's side of an import run: it sorts every file by size, goes on after
// errors and counts them, and lists each file as it is done, in list order.
class BatchImport {
public:
    BatchImport(const CliOptions& options, std::vector<std::string> files, std::FILE* out,
                std::FILE* err);

    // Runs the batch; the counts say how it went.
    BatchCounts run();

private:
    const CliOptions& options_;
    std::vector<std::string> files_;
    std::FILE* out_;
    std::FILE* err_;
};

// The exit status of a finished batch: 0 when every file went in, else 1 (a kept file did
// not go in).
int exitStatusOf(const BatchCounts& counts);

} // namespace pelmora
