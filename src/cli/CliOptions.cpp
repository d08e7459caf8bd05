#include "cli/CliOptions.h"

#include "platform/Text.h"

#include <array>
#include <charconv>
#include <utility>

namespace pelmora {

namespace {

constexpr std::array<const char*, 7> kDitherNames = {
    "none",           "floyd-steinberg", "stucki", "sierra", "jarvis-judice-ninke",
    "stevenson-arce", "burkes"};

std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The value of an option given as "--name value" or "--name=value".
class ArgumentCursor {
public:
    explicit ArgumentCursor(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return next_ >= args_.size(); }
    std::string take() { return args_[next_++]; }
    std::string valueFor(const std::string& option, std::optional<std::string>& inlineValue) {
        if (inlineValue) {
            return *std::exchange(inlineValue, std::nullopt);
        }
        if (done()) {
            throw UsageError("option " + option + " needs a value");
        }
        return take();
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
};

void checkLevel(const CliOptions& options, bool levelGiven) {
    const int maxLevel = options.fileType == TImportFileType::png ? 9 : 3;
    if (levelGiven && (options.level < 0 || options.level > maxLevel)) {
        throw UsageError("--level must be 0 to " + std::to_string(maxLevel) + " for " +
                         (options.fileType == TImportFileType::png ? "png" : "xyz"));
    }
}

} // namespace

std::optional<TDitherKind> ditherKindFromName(const std::string& name) {
    if (const auto index = parseInt(name); index && *index >= dkNone && *index <= dkBurkes) {
        return TDitherKind(*index);
    }
    for (std::size_t i = 0; i < kDitherNames.size(); ++i) {
        if (equalsIgnoreCase(name, kDitherNames[i])) {
            return TDitherKind(i);
        }
    }
    return std::nullopt;
}

std::optional<TImgType> categoryFromFolderName(const std::string& name) {
    for (int t = itBackdrop; t <= kLastImgType; ++t) {
        if (equalsIgnoreCase(name, ImgTypeFolder(TImgType(t)))) {
            return TImgType(t);
        }
    }
    return std::nullopt;
}

namespace {

// Options without a value; false when `arg` is none of them.
bool applyFlag(CliOptions& options, const std::string& arg) {
    if (arg == "-h" || arg == "--help") {
        options.help = true;
    } else if (arg == "--rm2003") {
        options.maker2003 = true;
    } else if (arg == "--recursive" || arg == "-r") {
        options.recursive = true;
    } else if (arg == "--dry-run" || arg == "-n") {
        options.dryRun = true;
    } else {
        return false;
    }
    return true;
}

template <class T> T required(std::optional<T> value, const std::string& complaint) {
    if (!value) {
        throw UsageError(complaint);
    }
    return *value;
}

// Options with a value; false when `arg` is none of them.
bool takesValue(const std::string& arg) {
    for (const char* name : {"--project", "--format", "--level", "--dither", "--transparent",
                             "--category", "--jobs", "-j"}) {
        if (arg == name) {
            return true;
        }
    }
    return false;
}

void applyValue(CliOptions& options, std::optional<int>& level, const std::string& arg,
                const std::string& value) {
    if (arg == "--project") {
        options.projectDir = value;
    } else if (arg == "--format") {
        const std::string format = asciiLower(value);
        if (format != "png" && format != "xyz") {
            throw UsageError("--format must be png or xyz");
        }
        options.fileType = format == "png" ? TImportFileType::png : TImportFileType::xyz;
    } else if (arg == "--level") {
        level = required(parseInt(value), "--level needs a whole number");
    } else if (arg == "--dither") {
        options.ditherKind =
            required(ditherKindFromName(value), "unknown --dither kind (see --help)");
    } else if (arg == "--transparent") {
        options.transparent = required(transparentChoiceFromName(value),
                                       "--transparent must be source, first-entry, top-left "
                                       "or #RRGGBB");
    } else if (arg == "--category") {
        options.category = required(categoryFromFolderName(value),
                                    "unknown --category \"" + value + "\" (see --help)");
        // Naming a 2003 kind asks for the 2003 kinds.
        options.maker2003 = options.maker2003 || isMaker2003Only(*options.category);
    } else {
        const int jobs = required(parseInt(value), "--jobs needs a whole number");
        if (jobs < 1 || jobs > 256) {
            throw UsageError("--jobs must be a number from 1 to 256");
        }
        options.jobs = jobs;
    }
}

} // namespace

CliOptions parseCommandLine(const std::vector<std::string>& args) {
    CliOptions options;
    std::optional<int> level;
    ArgumentCursor cursor(args);
    bool onlyPaths = false;
    while (!cursor.done()) {
        std::string arg = cursor.take();
        if (onlyPaths || arg.size() < 2 || arg[0] != '-') {
            options.paths.push_back(arg);
            continue;
        }
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        if (arg == "--") {
            onlyPaths = true;
        } else if (takesValue(arg)) {
            applyValue(options, level, arg, cursor.valueFor(arg, inlineValue));
        } else if (!applyFlag(options, arg)) {
            throw UsageError("unknown option " + arg);
        }
        if (inlineValue) {
            throw UsageError("option " + arg + " takes no value");
        }
    }
    if (options.help) {
        return options;
    }
    options.level = level.value_or(options.fileType == TImportFileType::png ? 9 : 3);
    checkLevel(options, level.has_value());
    if (options.projectDir.empty()) {
        throw UsageError("--project DIR is required");
    }
    if (options.paths.empty()) {
        throw UsageError("no files or folders to import");
    }
    return options;
}

std::string usageText() {
    return R"(Usage: pelmora-import --project DIR [options] PATH...

Imports image files into an RPG Maker 2000/2003 game project: each file is sorted
into a resource category by its pixel size, reduced to a 256-colour palette whose
entry 0 is the transparent colour, and written as an 8-bit PNG or XYZ file into the
project's folder for that category, under the source file's name.

PATH may be image files (bmp, ico, emf, wmf, jpg, jpeg, png, gif, xyz) or folders,
whose image files are taken in name order.

Options:
  --project DIR      the game project folder (the one holding RPG_RT.ini)
  --format png|xyz   output file type (default png)
  --level N          compression: 0 to 9 for png (default 9), 0 to 3 for xyz
                     (default 3)
  --dither KIND      none, floyd-steinberg (default), stucki, sierra,
                     jarvis-judice-ninke, stevenson-arce, burkes, or 0 to 6
  --transparent WHICH
                     the colour that becomes palette entry 0, which the game
                     draws as transparent: source (default), first-entry,
                     top-left or #RRGGBB (see below)
  --category NAME    import every file into this category folder (BackDrop,
                     Battle, CharSet, ChipSet, FaceSet, GameOver, Monster,
                     Panorama, Picture, System, Title, Battle2, BattleCharSet,
                     BattleWeapon, Frame, System2; any letter case); files
                     whose size does not fit it are rejected. Without it,
                     files whose size belongs to exactly one resource kind
                     are sorted there and the others are listed as
                     uncategorised and not imported.
  --rm2003           also sort into the RPG Maker 2003 categories (Battle2,
                     BattleCharSet, BattleWeapon, System2); naming one of
                     them, or Frame, with --category implies it
  -r, --recursive    take image files from sub-folders too
  -j, --jobs N       convert N files at once (default: one per core); the
                     output is the same as with one job
  -n, --dry-run      print each file's size, category and output path, and
                     write nothing
  -h, --help         show this text

The game draws palette entry 0 as transparent (and ignores a PNG's tRNS); RPG
Maker art keeps its background colour there. --transparent source keeps it: for a
source with a palette (indexed PNG, BMP, GIF, XYZ) the pixels of its entry 0 (a
GIF's transparent index), else the PNG key colour, else black. first-entry is the
window's "Save first palette entry as transparent color": the PNG key colour, else
black. top-left takes the colour of the top-left pixel; #RRGGBB takes that colour,
and a PNG output records it as transparent. A colour the reduced image lacks takes
its nearest palette colour.

An existing output file of the same name is replaced; where two sources give the
same output file, the later one on the command line wins. The game looks a
resource up as .bmp, then .png, then .xyz: a warning names an older file that it
would show instead of the one written.

Exit status: 0 when every file was imported, 1 when some were rejected,
uncategorised or failed (the others are still written), 2 for a usage error or a
folder that is not a game project.
)";
}

} // namespace pelmora
