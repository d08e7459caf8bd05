#include "cli/CliOptions.h"

#include "platform/Text.h"

#include <array>
#include <charconv>
#include <utility>

namespace pelmora {

namespace {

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
                             "--reduce", "--quality", "--category", "--jobs", "-j"}) {
        if (arg == name) {
            return true;
        }
    }
    return false;
}

void applyValue(CliOptions& options, std::optional<int>& level, const std::string& arg,
                const std::string& value) {
    ImportSettings& settings = options.settings;
    if (arg == "--project") {
        settings.projectFolder = value;
    } else if (arg == "--format") {
        settings.fileType =
            required(fileTypeFromName(value), "--format must be " + fileTypeNames(", ", " or "));
    } else if (arg == "--level") {
        level = required(parseInt(value), "--level needs a whole number");
    } else if (arg == "--dither") {
        settings.ditherKind =
            required(ditherKindFromName(value), "unknown --dither kind (see --help)");
    } else if (arg == "--transparent") {
        settings.transparent = required(transparentChoiceFromName(value),
                                        "--transparent must be " + transparentChoiceNames());
    } else if (arg == "--reduce") {
        settings.reduce =
            required(reduceModeFromName(value), "--reduce must be " + reduceModeNames());
    } else if (arg == "--quality") {
        settings.quality =
            required(paletteQualityFromName(value), "--quality must be " + paletteQualityNames());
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
    applyLevel(options.settings, level);
    if (options.settings.projectFolder.empty()) {
        throw UsageError("--project DIR is required");
    }
    if (options.paths.empty()) {
        throw UsageError("no files or folders to import");
    }
    return options;
}

} // namespace pelmora
