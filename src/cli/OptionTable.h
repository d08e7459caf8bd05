#pragma once

#include "cli/CliOptions.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// What parsing gathers: the options, and a level, which belongs to the file type chosen
// wherever it stands on the command line.
struct ParsedOptions {
    CliOptions options;
    std::optional<int> level;
};

// One row per option of the batch importer: the parser and --help both read it, so an
// option is added in one place.
struct OptionInfo {
    const char* longName;         // "--jobs"
    const char* shortName;        // "-j"; none without a short form
    std::string (*valueSyntax)(); // "N", "png|xyz"; none for an option without a value
    std::string (*help)();        // its text in --help
    void (*apply)(ParsedOptions& parsed, const std::string& value); // value empty without one
    // The values listed one per line below it, as (name, text); none for an option whose
    // text says all.
    std::vector<std::pair<std::string, std::string>> (*items)() = nullptr;
};

// In the order --help lists them.
std::span<const OptionInfo> optionTable();

// The row whose long or short name is `name`, or none.
const OptionInfo* findOption(const std::string& name);

} // namespace pelmora
