#pragma once

#include "import/ImportRun.h"
#include "import/ImportSettings.h"

#include <string>
#include <vector>

namespace pelmora {

// The outputs of `jobs` that would replace a file the project holds now, each once, in the
// jobs' order: what to ask about before a run. Jobs without a category, and files the run
// will refuse for their names, are left out (the run says why).
std::vector<std::string> existingOutputs(const ImportSettings& settings,
                                         const std::vector<ImportJob>& jobs);

} // namespace pelmora
