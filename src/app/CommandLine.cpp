/*
 * Answers the options that need no window, and picks the files to open out of the same arguments.
 * One table drives both the matching of options and the list in the help text, so a new row there
 * reaches both. The two scans of the command line share the rule that "--" ends the options and
 * must change together.
 */
#include "app/CommandLine.h"

#include "platform/HelpText.h"
#include "platform/Version.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace pelmora {

namespace {

// The array size has to match the rows: a spare entry would hold null names and a null function,
// which the loops over the table would use.
constexpr std::array<WindowOption, 2> kWindowOptions = {{
    {"--help", "-h", "show this text and exit", windowHelpText},
    {"--version", nullptr, "show the program's name and version and exit", windowVersionText},
}};

// What follows it is a file, whatever it looks like.
constexpr std::string_view kEndOfOptions = "--";

// The text on standard output; a text that cannot be written fails the program.
int printed(const std::string& text) {
    // Cleared first, so that the message below cannot give a reason left over from an earlier
    // call.
    errno = 0;
    // Standard output may be buffered, so a full disk can show up only at the flush; without it,
    // lost text would still return 0.
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return 0;
    }
    std::fprintf(stderr, "pelmora: cannot write to standard output%s%s\n", errno != 0 ? ": " : "",
                 errno != 0 ? std::strerror(errno) : "");
    return 1;
}

} // namespace

std::span<const WindowOption> windowOptions() {
    return kWindowOptions;
}

std::string windowSynopsis() {
    return "pelmora [options] [FILE...]";
}

std::string windowDescription() {
    return R"(Pelmora 2000 imports many image files at once into RPG Maker 2000/2003 game
projects. Its window sorts PNG, GIF, JPEG, BMP, ICO and XYZ files by their pixel
size into the game's resource categories (CharSet, ChipSet, FaceSet, ...), and
"Import now!" gives each file a palette of 256 colours with the transparent colour
at entry 0 and writes it into the chosen game project; it asks before it replaces
a file of the project, and a file it replaces goes to the trash. Without an
option, the window opens, and each FILE goes into its list as "Add files..."
adds it: sorted by its size, a refused one told once the window is up.)";
}

std::string windowHelpClosing() {
    return R"(To import whole folders from the command line, use pelmora-import. The manual
pages are pelmora(1) and pelmora-import(1).)";
}

std::string windowHelpText() {
    std::string help =
        "Usage: " + windowSynopsis() + "\n\n" + windowDescription() + "\n\nOptions:\n";
    for (const WindowOption& option : kWindowOptions) {
        help += helpEntry(optionNames(option.shortName, option.longName), option.help);
    }
    return help + "\n" + windowHelpClosing() + "\n";
}

std::string windowVersionText() {
    return std::string("pelmora ") + kProgramVersion + "\n";
}

// The first match in argument order wins: "a.png -h --version" prints the help alone. Only whole
// arguments match, so "--help=x" is passed over.
std::optional<int> answerWithoutWindow(int argc, char** argv) {
    // Anything else stays for Qt and the window, as before these options came.
    for (int i = 1; i < argc && std::string_view(argv[i]) != kEndOfOptions; ++i) {
        const std::string_view argument = argv[i];
        for (const WindowOption& option : kWindowOptions) {
            // The null check has to come before the comparison, since a string_view cannot be made
            // from a null pointer.
            if (argument == option.longName ||
                (option.shortName != nullptr && argument == option.shortName)) {
                return printed(option.answer());
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> filesToOpen(int argc, char** argv) {
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only the first "--" is dropped. The arguments "a.png -x -- -b.png --" give "a.png",
        // "-b.png" and "--"; before the marker, a lone "-" is skipped too.
        if (options && argument == kEndOfOptions) {
            options = false;
        } else if (!options || !argument.starts_with('-')) {
            files.emplace_back(argument);
        }
    }
    return files;
}

} // namespace pelmora
