#include "cli/CliOptions.h"

#include "cli/OptionTable.h"
#include "cli/UsageText.h"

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

Imports image files into an RPG Maker 2000/2003 game project: each file is
sorted into a resource category by its pixel size, given a palette of 256
entries (its own colours where they fit, else a reduction) whose entry 0 is the
transparent colour, and written as an 8-bit PNG or XYZ file into the project's
folder for that category, under the source file's name.

PATH may be image files (bmp, ico, emf, wmf, jpg, jpeg, png, gif, xyz) or
folders, whose image files are taken in name order.

Options:
)";

constexpr const char* kUsageTail = R"(
The game draws palette entry 0 as transparent (and ignores a PNG's tRNS and
alpha). --transparent source keeps what the source itself leaves out: for an
indexed source (PNG, BMP, GIF, XYZ) the pixels of its palette entry 0, e.g. the
teal ground of an RPG Maker CharSet; for a source with alpha (RGBA or grey +
alpha PNG, tRNS, a GIF's transparent index, an icon mask) the pixels whose
alpha is below 128, the others in their own colours, e.g. the clear ground of a
sprite; for a source with neither (JPEG, BMP of more than 8 bits, plain PNG) no
pixel, e.g. a photograph, whose entry 0 holds a colour no pixel has
("transparent none" in --dry-run). The other kinds also leave out what a source
with alpha leaves out, and add every pixel of their colour ("transparent
see-through+#RRGGBB" in --dry-run; top-left on a see-through pixel adds none).
Entry 0 is then exactly that colour, and no pixel of another colour joins it,
except in a source without alpha whose colours stay exact or are reduced to the
classic palette: there a colour the image lacks takes its nearest palette
colour, with all its pixels.

--json writes standard output as one JSON object a line: for each file
{"type":"file"} with its source, output, category, width, height, transparent
and colors (as --dry-run says them), outcome (imported, planned, uncategorized,
rejected or failed) and message, null where not known; for a path that could
not be looked at {"type":"problem"} with its message; and last
{"type":"summary"} with the counts. Text that is not UTF-8 is written with
U+FFFD and its key listed in "not_utf8". Problems also go to standard error as
text.

An existing output file of the same name is replaced; where two sources give
the same output file, the later one on the command line wins. The game looks a
resource up as .bmp, then .png, then .xyz: a warning names an older file that
it would show instead of the one written.

Exit status: 0 when every file was imported, 1 when some were rejected,
uncategorized or failed (the others are still written), 2 for a usage error or
a folder that is not a game project.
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

// Each option of the table: its names and value, then its text in words wrapped below.
std::string optionsHelp() {
    std::string help;
    for (const OptionInfo& row : optionTable()) {
        std::string names = row.shortName != nullptr
                                ? std::string(row.shortName) + ", " + row.longName
                                : std::string(row.longName);
        if (row.valueSyntax != nullptr) {
            names += " " + row.valueSyntax();
        }
        help += optionHelp(names, row.help());
        if (row.items != nullptr) {
            for (const auto& [name, text] : row.items()) {
                help += optionHelp("  " + name, text);
            }
        }
    }
    return help;
}

} // namespace

std::string usageText() {
    return kUsageHead + optionsHelp() + kUsageTail;
}

std::string usageHead() {
    return kUsageHead;
}

std::string usageTail() {
    return kUsageTail;
}

} // namespace pelmora
