#include "cli/CliOptions.h"

#include "colour/DitherKinds.h"
#include "import/OutputFormats.h"
#include "import/ReductionChoices.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

constexpr const char* kUsageHead = R"(Usage: pelmora-import --project DIR [options] PATH...

Imports image files into an RPG Maker 2000/2003 game project: each file is sorted
into a resource category by its pixel size, given a palette of 256 entries (its
own colours where they fit, else a reduction) whose entry 0 is the transparent
colour, and written as an 8-bit PNG or XYZ file into the project's folder for that
category, under the source file's name.

PATH may be image files (bmp, ico, emf, wmf, jpg, jpeg, png, gif, xyz) or folders,
whose image files are taken in name order.

Options:
  --project DIR      the game project folder (the one holding RPG_RT.ini)
)";

constexpr const char* kUsageTail =
    R"(  --category NAME    import every file into this category folder (BackDrop,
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
  -n, --dry-run      print each file's size, category, output path,
                     transparent colour and whether its colours stay exact
                     or are reduced, and write nothing
  -h, --help         show this text

The game draws palette entry 0 as transparent (and ignores a PNG's tRNS and
alpha). --transparent source keeps what the source itself leaves out: for an
indexed source (PNG, BMP, GIF, XYZ) the pixels of its palette entry 0, e.g. the
teal ground of an RPG Maker CharSet; for a source with alpha (RGBA or grey + alpha
PNG, tRNS, a GIF's transparent index, an icon mask) the pixels whose alpha is
below 128, the others in their own colours, e.g. the clear ground of a sprite; for
a source with neither (JPEG, BMP of more than 8 bits, plain PNG) no pixel, e.g. a
photograph, whose entry 0 holds a colour no pixel has ("transparent none" in
--dry-run). The other kinds take the image drawn over white, and a colour the
image lacks takes its nearest palette colour.

An existing output file of the same name is replaced; where two sources give the
same output file, the later one on the command line wins. The game looks a
resource up as .bmp, then .png, then .xyz: a warning names an older file that it
would show instead of the one written.

Exit status: 0 when every file was imported, 1 when some were rejected,
uncategorised or failed (the others are still written), 2 for a usage error or a
folder that is not a game project.
)";

constexpr std::size_t kHelpIndent = 21;
constexpr std::size_t kHelpWidth = 80;

// One option of the help: its name, then its text in words wrapped below each other.
std::string optionHelp(const std::string& option, const std::string& text) {
    std::string help = "  " + option;
    help.append(kHelpIndent > help.size() + 1 ? kHelpIndent - help.size() : 1, ' ');
    std::size_t column = help.size();
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        if (!first && column + 1 + word.size() >= kHelpWidth) {
            help += '\n';
            help.append(kHelpIndent, ' ');
            column = kHelpIndent;
        } else if (!first) {
            help += ' ';
            ++column;
        }
        help += word;
        column += word.size();
        first = false;
        start = end + 1;
    }
    return help + "\n";
}

// The lines of the options that come from the tables of file types and dither kinds.
std::string tableOptionsHelp() {
    std::vector<std::string> levels;
    for (const OutputFormat& format : kOutputFormats) {
        levels.push_back(std::to_string(format.minLevel) + " to " +
                         std::to_string(format.maxLevel) + " for " + format.name + " (default " +
                         std::to_string(format.defaultLevel) + ")");
    }
    const ImportSettings defaults = commandLineDefaults();
    std::vector<std::string> dithers;
    for (const DitherKindInfo& info : kDitherKinds) {
        dithers.push_back(std::string(info.name) +
                          (info.kind == defaults.ditherKind ? " (default)" : ""));
    }
    dithers.push_back("or 0 to " + std::to_string(kDitherKinds.size() - 1));
    return optionHelp("--format " + fileTypeNames("|", "|"),
                      std::string("output file type (default ") +
                          outputFormatOf(defaults.fileType)->name + ")") +
           optionHelp("--level N", "compression: " + joinedList(levels, ", ")) +
           optionHelp("--dither KIND", joinedList(dithers, ", "));
}

// "NAME|NAME" of a choice table, and the default's name.
template <class Kind, std::size_t N>
std::pair<std::string, std::string> choiceNames(const std::array<ChoiceInfo<Kind>, N>& table,
                                                Kind defaultKind) {
    std::vector<std::string> names;
    std::string defaultName;
    for (const ChoiceInfo<Kind>& row : table) {
        names.emplace_back(row.name);
        defaultName = row.kind == defaultKind ? row.name : defaultName;
    }
    return {joinedList(names, "|"), defaultName};
}

std::string reductionOptionsHelp() {
    const ImportSettings defaults = commandLineDefaults();
    const auto [reduce, reduceDefault] = choiceNames(kReduceModes, defaults.reduce);
    const auto [quality, qualityDefault] = choiceNames(kPaletteQualities, defaults.quality);
    return optionHelp("--reduce " + reduce,
                      "auto: an image whose shown colours fit in the palette keeps them "
                      "exactly, neither reduced nor dithered; always: every image is reduced "
                      "(default " +
                          reduceDefault + ")") +
           optionHelp("--quality " + quality,
                      "best: a palette fitted to the image; classic: an octree framed by the "
                      "20 system colours, as the window's default (default " +
                          qualityDefault + ")");
}

// --transparent and a line for each kind the command line has.
std::string transparentOptionHelp() {
    const TransparentChoice::Kind defaultKind = commandLineDefaults().transparent.kind;
    std::string help = "  --transparent WHICH\n" +
                       optionHelp("", "what becomes palette entry 0, which the game draws as "
                                      "transparent:");
    for (const TransparentChoiceInfo& row : kTransparentChoices) {
        if (row.name != nullptr) {
            help +=
                optionHelp(std::string("  ") + row.name,
                           (row.kind == defaultKind ? "(default) " : "") + std::string(row.help));
        }
    }
    return help;
}

} // namespace

std::string usageText() {
    return kUsageHead + tableOptionsHelp() + reductionOptionsHelp() + transparentOptionHelp() +
           kUsageTail;
}

} // namespace pelmora
