#include "cli/CliOptions.h"

#include "cli/OptionTable.h"

#include "platform/Text.h"

#include <utility>

namespace pelmora {

namespace {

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
        if (equalsIgnoreCase(name, imgTypeFolder(TImgType(t)))) {
            return TImgType(t);
        }
    }
    return std::nullopt;
}

CliOptions parseCommandLine(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    CliOptions& options = parsed.options;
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
        } else if (const OptionInfo* option = findOption(arg)) {
            option->apply(parsed, option->valueSyntax != nullptr ? cursor.valueFor(arg, inlineValue)
                                                                 : std::string());
        } else {
            throw UsageError("unknown option " + arg);
        }
        if (inlineValue) {
            throw UsageError("option " + arg + " takes no value");
        }
    }
    if (options.help) {
        return options;
    }
    applyLevel(options.settings, parsed.level);
    if (options.settings.projectFolder.empty()) {
        throw UsageError("--project DIR is required");
    }
    if (options.paths.empty()) {
        throw UsageError("no files or folders to import");
    }
    return options;
}

} // namespace pelmora
