/*
 * Holds the table of command-line options, each row pairing an option's names with functions that
 * give its help text and store its value. The help functions read names, ranges and defaults from
 * the same choice tables that the parsing uses, and commandLineDefaults supplies most of the
 * defaults they show. The apply functions write into the ParsedOptions they are given and throw
 * UsageError for a value they cannot take. Callers reach the rows through optionTable, which gives
 * them in order, or findOption, which looks one up by name.
 */
#include "cli/OptionTable.h"

#include "import/FitModes.h"
#include "import/OutputFormats.h"
#include "import/ReductionChoices.h"
#include "platform/Text.h"

#include <array>
#include <charconv>

namespace pelmora {

namespace {

// Accepts a whole decimal number and nothing around it. from_chars skips no leading space and
// takes no plus sign, but it does take a minus, so "-3" gives -3 and the caller has to check the
// range.
std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit: "12x" gives 12 with ptr at the x,
    // so only ptr == end proves that all of the text was read. A number too large for int sets ec.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Unwraps a looked-up value or ends with UsageError, so an apply function that assigns the result
// leaves its option unchanged when the value is bad. The complaint is built before the call, even
// for a good value.
template <class T> T required(std::optional<T> value, const std::string& complaint) {
    if (!value) {
        throw UsageError(complaint);
    }
    return *value;
}

// "NAME|NAME" of a choice table, and the default's name.
template <class Kind, std::size_t N>
std::pair<std::string, std::string> choiceNames(const std::array<ChoiceInfo<Kind>, N>& table,
                                                Kind defaultKind) {
    std::vector<std::string> names;
    std::string defaultName;
    for (const ChoiceInfo<Kind>& row : table) {
        names.emplace_back(row.name);
        // Keeps the name found so far unless this row is the default one. If no row matched
        // defaultKind, the name would stay empty and the help would show an empty default.
        defaultName = row.kind == defaultKind ? row.name : defaultName;
    }
    return {joinedList(names, "|"), defaultName};
}

// Each format gives one part of the list: a row with levels 0 to 9 and a default of 6 would read
// "0 to 9 for", its name, then "(default 6)". A format added to the table shows up here by itself.
std::string levelHelp() {
    std::vector<std::string> levels;
    for (const OutputFormat& format : kOutputFormats) {
        levels.push_back(std::to_string(format.minLevel) + " to " +
                         std::to_string(format.maxLevel) + " for " + format.name + " (default " +
                         std::to_string(format.defaultLevel) + ")");
    }
    return "compression: " + joinedList(levels, ", ");
}

std::string ditherHelp() {
    std::vector<std::string> dithers;
    for (const DitherKindInfo& info : kDitherKinds) {
        dithers.push_back(std::string(info.name) +
                          (info.kind == commandLineDefaults().ditherKind ? " (default)" : ""));
    }
    // The kinds can also be given by number, counted from 0, so the last number is one less than
    // the count of rows: five rows would read "or 0 to 4".
    dithers.push_back("or 0 to " + std::to_string(kDitherKinds.size() - 1));
    return joinedList(dithers, ", ");
}

std::string reduceHelp() {
    // Only the default comes from the table. The descriptions of auto and always are fixed text,
    // so a mode added or renamed in kReduceModes needs a change here as well.
    return "auto: an image whose shown colours fit in the palette keeps them exactly, neither "
           "reduced nor dithered; always: every image is reduced (default " +
           choiceNames(kReduceModes, commandLineDefaults().reduce).second + ")";
}

std::string qualityHelp() {
    // As in reduceHelp, the default is looked up but the descriptions of best and classic are
    // written out and must be kept in step with kPaletteQualities.
    return "best: a palette fitted to the image; classic: an octree framed by the 20 system "
           "colours, as the window's default (default " +
           choiceNames(kPaletteQualities, commandLineDefaults().quality).second + ")";
}

// Each kind of transparent colour that the command line has, the default marked.
std::vector<std::pair<std::string, std::string>> transparentKinds() {
    const TransparentChoice::Kind defaultKind = commandLineDefaults().transparent.kind;
    std::vector<std::pair<std::string, std::string>> items;
    for (const TransparentChoiceInfo& row : kTransparentChoices) {
        // A row with a null name is one the command line does not offer. It must be skipped before
        // the name is used, since a string cannot be made from a null pointer.
        if (row.name != nullptr) {
            items.emplace_back(row.name, (row.kind == defaultKind ? "(default) " : "") +
                                             std::string(row.help));
        }
    }
    return items;
}

void applyJobs(ParsedOptions& parsed, const std::string& value) {
    // "abc", "4x" and a number too large for int all end here with the first complaint; 0 and 257
    // are read as numbers and get the one about the range below.
    const int jobs = required(parseInt(value), "--jobs needs a whole number");
    if (jobs < 1 || jobs > 256) {
        throw UsageError("--jobs must be a number from 1 to 256");
    }
    parsed.options.jobs = jobs;
}

void applyCategory(ParsedOptions& parsed, const std::string& value) {
    CliOptions& options = parsed.options;
    // The category is stored first because the test for a 2003 kind reads it back. If --category
    // is given twice the last name wins, but maker2003 is only ever switched on here: a later name
    // that is no 2003 kind does not switch it off again.
    options.category = required(categoryFromFolderName(value),
                                "unknown --category \"" + value + "\" (see --help)");
    // Naming a 2003 kind asks for the 2003 kinds.
    options.maker2003 = options.maker2003 || isMaker2003Only(*options.category);
}

// --no-clobber and --backup ask for two different things.
void applyExistingFiles(ParsedOptions& parsed, TExistingFiles choice) {
    TExistingFiles& existing = parsed.options.settings.existingFiles;
    // The value replace counts as nothing chosen yet. With --backup already stored as trash, a
    // second --backup passes because the choice is the same, while --no-clobber asks for keep and
    // is refused; the other order fails in the same way.
    if (existing != TExistingFiles::replace && existing != choice) {
        throw UsageError("--no-clobber and --backup cannot be used together");
    }
    existing = choice;
}

// Gives the lambdas of the table a std::string to return. A lambda that returned a bare literal
// would have the return type const char*, and would not convert to the function pointer that
// OptionInfo holds.
std::string text(std::string s) {
    return s;
}

// "BackDrop, Battle, ...": the project folders of `types`, in the table's order.
std::string folderNames(TImgTypes types) {
    std::vector<std::string> names;
    for (const TImgType t : inTableOrder(types)) {
        names.emplace_back(imgTypeFolder(t));
    }
    return joinedList(names, ", ");
}

// clang-format off
const std::array<OptionInfo, 21> kOptions = {{
    {"--project", nullptr, [] { return text("DIR"); },
     [] { return text("the game project folder, the one holding RPG_RT.ini (required)"); },
     [](ParsedOptions& p, const std::string& v) { p.options.settings.projectFolder = v; }},
    {"--format", nullptr, [] { return fileTypeNames("|", "|"); },
     [] { return "output file type (default " +
                 std::string(outputFormatOf(commandLineDefaults().fileType)->name) + ")"; },
     [](ParsedOptions& p, const std::string& v) {
         // The complaint lists the names from the same source as the syntax shown in --help, with
         // other separators: commas, and "or" before the last.
         p.options.settings.fileType =
             required(fileTypeFromName(v), "--format must be " + fileTypeNames(", ", " or "));
     }},
    {"--level", nullptr, [] { return text("N"); }, levelHelp,
     [](ParsedOptions& p, const std::string& v) {
         // Only the form of the number is checked here. The range differs from format to format
         // and --format may still follow, so the level is kept beside the options and not in the
         // settings.
         p.level = required(parseInt(v), "--level needs a whole number");
     }},
    {"--dither", nullptr, [] { return text("KIND"); }, ditherHelp,
     [](ParsedOptions& p, const std::string& v) {
         // This complaint points to --help and does not list the kinds, which ditherHelp does
         // there.
         p.options.settings.ditherKind =
             required(ditherKindFromName(v), "unknown --dither kind (see --help)");
     }},
    {"--reduce", nullptr, [] { return choiceNames(kReduceModes, commandLineDefaults().reduce).first; },
     reduceHelp,
     [](ParsedOptions& p, const std::string& v) {
         // The names in the complaint come from reduceModeNames, so no list of modes is repeated
         // in this row.
         p.options.settings.reduce =
             required(reduceModeFromName(v), "--reduce must be " + reduceModeNames());
     }},
    {"--quality", nullptr, [] { return choiceNames(kPaletteQualities, commandLineDefaults().quality).first; },
     qualityHelp,
     [](ParsedOptions& p, const std::string& v) {
         p.options.settings.quality =
             required(paletteQualityFromName(v), "--quality must be " + paletteQualityNames());
     }},
    {"--transparent", nullptr, [] { return text("WHICH"); },
     [] { return text("what becomes palette entry 0, which the game draws as transparent:"); },
     [](ParsedOptions& p, const std::string& v) {
         // This is the one row that fills the last field, items: transparentKinds supplies the
         // choices that --help lists below the text. The other rows leave it at its null default,
         // so code that walks the table must test it before calling it.
         p.options.settings.transparent = required(transparentChoiceFromName(v),
                                                   "--transparent must be " +
                                                       transparentChoiceNames());
     },
     transparentKinds},
    {"--category", nullptr, [] { return text("NAME"); },
     [] { return text("import every file into this category folder (" +
                      folderNames(kProjectImgTypes) +
                      "; any letter case): a file larger than it takes is scaled down to fit "
                      "it, a smaller one whose size it does not take is rejected. "
                      "Without it, files whose size belongs to exactly one resource kind, and "
                      "the character and face sheets of the newer makers, are sorted there and "
                      "the others are listed as uncategorized and not imported."); },
     applyCategory},
    {"--fit", nullptr, [] { return choiceNames(kFitModes, commandLineDefaults().fit).first; },
     [] { return "how a picture larger than its category fits the category's size where its "
                 "aspect differs: contain keeps the whole picture, with a margin in the "
                 "transparent colour (black in " +
                 folderNames(imgTypesWhere([](const ImgTypeRow& row) { return row.opaque; })) +
                 "); cover fills the size and cuts the overflow evenly (default " +
                 choiceNames(kFitModes, commandLineDefaults().fit).second + ")"; },
     [](ParsedOptions& p, const std::string& v) {
         // Storing the mode does not require --category to be present, and the order of the two
         // options does not matter.
         p.options.settings.fit = required(fitModeFromName(v), "--fit must be " + fitModeNames());
     }},
    {"--rm2003", nullptr, nullptr,
     [] { return text("also sort into the RPG Maker 2003 categories (" +
                      folderNames(kMaker2003Resort) + "); naming one of them, or " +
                      folderNames(TImgTypes(kMaker2003Only.bits() & ~kMaker2003Resort.bits())) +
                      ", as the category implies it"); },
     [](ParsedOptions& p, const std::string&) { p.options.maker2003 = true; }},
    {"--no-clobber", nullptr, nullptr,
     [] { return text("keep every file the project has already: a file whose output would "
                      "replace one is not imported, and is listed as kept"); },
     [](ParsedOptions& p, const std::string&) { applyExistingFiles(p, TExistingFiles::keep); }},
    {"--backup", nullptr, nullptr,
     [] { return text("put a copy of each file of the project that an output replaces into the "
                      "user's trash first ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash), "
                      "from where a file manager restores it; a file the trash cannot take is "
                      "not replaced and fails"); },
     [](ParsedOptions& p, const std::string&) { applyExistingFiles(p, TExistingFiles::trash); }},
    {"--files-from", nullptr, [] { return text("FILE"); },
     [] { return text("also import the paths that FILE lists, one a line, after those of the "
                      "command line; - reads the list from standard input"); },
     [](ParsedOptions& p, const std::string& v) { p.options.fileLists.push_back(v); }},
    {"--null", "-0", nullptr,
     [] { return text("the paths of the list end with a NUL byte instead of a line break, as "
                      "find -print0 writes them"); },
     [](ParsedOptions& p, const std::string&) { p.options.nullSeparated = true; }},
    {"--recursive", "-r", nullptr, [] { return text("take image files from sub-folders too"); },
     [](ParsedOptions& p, const std::string&) { p.options.recursive = true; }},
    {"--jobs", "-j", [] { return text("N"); },
     [] { return text("convert N files at once (default: one per core); the output is the "
                      "same as with one job"); },
     applyJobs},
    {"--dry-run", "-n", nullptr,
     [] { return text("print each file's size, category, output path, transparent colour and "
                      "whether its colours stay exact or are reduced, and write nothing"); },
     [](ParsedOptions& p, const std::string&) { p.options.dryRun = true; }},
    {"--quiet", "-q", nullptr,
     [] { return text("print only problems: no line for a file that went in, no summary and no "
                      "progress bar"); },
     [](ParsedOptions& p, const std::string&) { p.options.quiet = true; }},
    {"--json", nullptr, nullptr,
     [] { return text("list each file, each problem and the summary as one JSON object a line "
                      "(see below)"); },
     [](ParsedOptions& p, const std::string&) { p.options.json = true; }},
    {"--help", "-h", nullptr, [] { return text("show this text"); },
     [](ParsedOptions& p, const std::string&) { p.options.help = true; }},
    {"--version", nullptr, nullptr, [] { return text("show the program's name and version"); },
     [](ParsedOptions& p, const std::string&) { p.options.version = true; }},
}};
// clang-format on

} // namespace

// The span looks into a constant array that lives as long as the program, so callers may keep it
// or pointers to its rows.
std::span<const OptionInfo> optionTable() {
    return kOptions;
}

// Compares the whole name exactly, letter case included: "-j" and "--jobs" find the same row,
// while "--JOBS" or "--jobs=4" finds none. A value joined to the name must therefore be split off
// before the call.
const OptionInfo* findOption(const std::string& name) {
    for (const OptionInfo& row : kOptions) {
        // The long name is compared without a null test, so every row must have one; the short
        // name may be null and is tested first.
        if (name == row.longName || (row.shortName != nullptr && name == row.shortName)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace pelmora
