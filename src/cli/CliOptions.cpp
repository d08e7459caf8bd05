#include "cli/CliOptions.h"

#include "cli/OptionTable.h"

#include "platform/Text.h"

#include <algorithm>
#include <getopt.h>
#include <span>
#include <string_view>
#include <utility>

namespace pelmora {

namespace {

// getopt_long's values of the table's rows: kRowCode + index; a short name is its letter.
constexpr int kRowCode = 256;

// getopt_long's view of the option table.
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions = ":"; // ':' first: a missing value is told from an unknown option
};

GetoptTables getoptTables() {
    GetoptTables tables;
    const std::span<const OptionInfo> rows = optionTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptionInfo& row = rows[i];
        const int hasValue = row.valueSyntax != nullptr ? required_argument : no_argument;
        tables.longOptions.push_back({row.longName + 2, hasValue, nullptr, kRowCode + int(i)});
        if (row.shortName != nullptr) {
            tables.shortOptions += row.shortName[1];
            tables.shortOptions += hasValue == required_argument ? ":" : "";
        }
    }
    tables.longOptions.push_back({nullptr, 0, nullptr, 0});
    return tables;
}

// The row of a getopt_long result, and the name it was given by.
const OptionInfo& rowOf(int code) {
    return code >= kRowCode ? optionTable()[std::size_t(code - kRowCode)]
                            : *findOption(std::string("-") + char(code));
}

std::string nameOf(int code) {
    return code >= kRowCode ? rowOf(code).longName : std::string("-") + char(code);
}

// The long names that `typed` abbreviates.
std::vector<std::string> longNamesStartingWith(const std::string& typed) {
    std::vector<std::string> names;
    for (const OptionInfo& row : optionTable()) {
        if (std::string_view(row.longName).starts_with(typed)) {
            names.emplace_back(row.longName);
        }
    }
    return names;
}

// The usage error behind getopt_long's ':' or '?'; `word` is the one it stopped at.
UsageError parseError(int code, const std::string& word) {
    if (code == ':') {
        return UsageError("option " + nameOf(optopt) + " needs a value");
    }
    if (optopt >= kRowCode) {
        return UsageError("option " + nameOf(optopt) + " takes no value");
    }
    if (optopt != 0) {
        return UsageError("unknown option " + nameOf(optopt));
    }
    const std::string typed = word.substr(0, word.find('='));
    const std::vector<std::string> names = longNamesStartingWith(typed);
    if (names.size() > 1) {
        return UsageError("option " + typed + " is ambiguous (" + joinedList(names, ", ") + ")");
    }
    return UsageError("unknown option " + typed);
}

// A level given on the command line belongs to the file type chosen, wherever it stands.
void applyLevel(ImportSettings& settings, std::optional<int> level) {
    if (!level) {
        return;
    }
    const OutputFormat* format = outputFormatOf(settings.fileType);
    if (!format->acceptsLevel(*level)) {
        throw UsageError("--level must be " + std::to_string(format->minLevel) + " to " +
                         std::to_string(format->maxLevel) + " for " + format->name);
    }
    settings.setLevel(settings.fileType, *level);
}

} // namespace

ImportSettings commandLineDefaults() {
    ImportSettings settings;
    settings.transparent = TransparentChoice{TransparentChoice::fromSource};
    settings.quality = TPaletteQuality::best;
    return settings;
}

std::optional<TImgType> categoryFromFolderName(const std::string& name) {
    for (const TImgType category : inTableOrder(kProjectImgTypes)) {
        if (equalsIgnoreCase(name, imgTypeFolder(category))) {
            return category;
        }
    }
    return std::nullopt;
}

// getopt_long keeps its place in globals: one caller at a time.
CliOptions parseCommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"pelmora-import"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int argc = int(words.size());
    const GetoptTables tables = getoptTables();
    ParsedOptions parsed;
    CliOptions& options = parsed.options;
    optind = 0; // a fresh scan
    opterr = 0; // its messages are ours
    for (;;) {
        const int code = getopt_long(argc, argv.data(), tables.shortOptions.c_str(),
                                     tables.longOptions.data(), nullptr);
        if (code == -1) {
            break;
        }
        if (code == '?' || code == ':') {
            throw parseError(code, argv[std::size_t(std::min(optind, argc) - 1)]);
        }
        rowOf(code).apply(parsed, optarg != nullptr ? optarg : "");
    }
    options.paths.assign(argv.begin() + optind, argv.begin() + argc);
    if (options.help || options.version) {
        return options;
    }
    applyLevel(options.settings, parsed.level);
    if (options.settings.projectFolder.empty()) {
        throw UsageError("--project DIR is required");
    }
    if (options.nullSeparated && options.fileLists.empty()) {
        throw UsageError("--null is for the list of --files-from");
    }
    if (options.paths.empty() && options.fileLists.empty()) {
        throw UsageError("no files or folders to import");
    }
    return options;
}

} // namespace pelmora
