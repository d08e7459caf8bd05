#pragma once

#include "cli/BatchImport.h"
#include "import/ImportRun.h"

#include <string>

namespace pelmora {

// The batch importer's listing for scripts: one JSON object a line, without the newline.
// Text that is not UTF-8 (a file name may be any bytes) is written with U+FFFD in place of
// each bad sequence, and the object's "not_utf8" lists the keys written so.

// {"type":"file","source":...,"output":...,"category":...,"width":...,"height":...,
//  "transparent":...,"colors":...,"outcome":...,"message":...}; unknown values are null.
// "replaces_project_file":true and "trashed_as" follow where they apply. `message` is the
// listing's (outcomeMessage).
std::string jsonFileLine(const ImportOutcome& outcome, const std::string& source,
                         const std::string& message);

// {"type":"problem","message":...}: a path of the command line that could not be looked at.
std::string jsonProblemLine(const std::string& message);

// {"type":"summary","dry_run":...,"imported":...,"uncategorized":...,"rejected":...,
//  "failed":...,"replaced":...,"replaced_project_files":...,"kept":...,"seconds":...}
std::string jsonSummaryLine(const BatchCounts& counts, bool dryRun);

} // namespace pelmora
