/*
 * Builds the text of --help from a fixed head, the entries of the option table and a fixed tail.
 * The middle part is generated on each call, so a row added to the table shows up without a change
 * here, while head and tail are wrapped by hand and go out as they stand. usageHead() and
 * usageTail() hand out the same constants that usageText() joins, which keeps the wording of the
 * manual page and of the help the same.
 */
#include "cli/CliOptions.h"

#include "cli/OptionTable.h"
#include "cli/UsageText.h"

#include "colour/DitherKinds.h"
#include "import/OutputFormats.h"
#include "import/ReductionChoices.h"
#include "platform/HelpText.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

// No line but an option's own names a long option, so that shell completions that read
// --help (bash-completion's _longopt) offer each option once.
constexpr const char* kUsageHead = R"(Usage: pelmora-import [options] PATH...

Imports image files into an RPG Maker 2000/2003 game project: each file is
sorted into a resource category by its pixel size, given a palette of 256
entries (its own colours where they fit, else a reduction) whose entry 0 is the
transparent colour, and written as an 8-bit PNG or XYZ file into the project's
folder for that category, under the source file's name.

PATH may be image files (bmp, ico, jpg, jpeg, png, gif, xyz) or folders, whose
image files are taken in name order. More paths may come from a list, one a
line, as tar and rsync take it.

Options:
)";

// The line break after the opening parenthesis belongs to the text, so the tail starts with a
// newline. In this raw string quotes stand for themselves, but a closing parenthesis directly
// followed by a double quote would end it early. The sheet sizes depend on each other: 384x256 in
// frames of 32x32 is 12 x 8 frames, as is 576x384 in 48x48, and 12 x 8 cells of 24x32 give
// 288x256. Options are described in words, such as "told to back up", to keep the rule stated
// above kUsageHead.
constexpr const char* kUsageTail = R"(
The game draws palette entry 0 as transparent (and ignores a PNG's tRNS and
alpha). The transparent colour source, the default, keeps what the source
itself leaves out: for an indexed source (PNG, BMP, GIF, XYZ) the pixels of its
palette entry 0, e.g. the teal ground of an RPG Maker CharSet; for a source
with alpha (RGBA or grey + alpha PNG, tRNS, a GIF's transparent index, an icon
mask) the pixels whose alpha is below 128, the others in their own colours,
e.g. the clear ground of a sprite; for a source with neither (JPEG, BMP of more
than 8 bits, plain PNG) no pixel, e.g. a photograph, whose entry 0 holds a
colour no pixel has ("transparent none" in a dry run). The other kinds also
leave out what a source with alpha leaves out, and add every pixel of their
colour ("transparent see-through+#RRGGBB" in a dry run; top-left on a
see-through pixel adds none). Entry 0 is then exactly that colour, and no pixel
of another colour joins it, except in a source without alpha whose colours stay
exact or are reduced to the classic palette: there a colour the image lacks
takes its nearest palette colour, with all its pixels.

A file that no category takes as it is may still go in. Sheets in the layouts
of the newer RPG Makers are sorted by themselves and laid out as the 2000 ones:
384x256 and 576x384 sheets of 4 x 2 characters in frames of 32x32 or 48x48,
and 96x128 and 144x192 files of one character whose name starts with $, become
CharSets of 288x256 (cells of 24x32, the characters in their order, a single
one in the first place); 384x192 and 576x288 sheets of 4 x 2 faces of 96x96 or
144x144 become FaceSets of 192x192, each face an exact box of its pixels in
48x48, in the first two rows. A 32x32 frame whose four columns at each side are
see-through keeps its middle 24 columns unchanged; the other frames of a
character are scaled down together to fit the cell, bottom-aligned and
centred. A picture larger than the category it is imported into (up to
8192x8192) is scaled down to the category's size, or for a category of many
sizes to the largest that keeps its aspect; where the size does not keep it,
the picture is contained with a margin or covers the size, cut evenly. Scaling
takes means of the shown pixels in linear light: see-through pixels lend no
colour to a figure's edge, and a pixel less than half shown is see-through.
The dry run names the layout or the fit after the other fields.

The JSON listing writes standard output as one JSON object a line: for each
file {"type":"file"} with its source, output, category, width, height,
transparent and colors (as a dry run says them), arranged (what a sheet or a
picture too large was made into, else null), outcome (imported, planned, kept,
uncategorized, rejected or failed) and message, null where not known, and
"replaces_project_file":true and "trashed_as" where so; for a path that could
not be looked at {"type":"problem"} with its message; and last
{"type":"summary"} with the counts. Text that is not UTF-8 is written with
U+FFFD and its key listed in "not_utf8". Problems also go to standard error as
text.

An output file that the project has already is replaced, as cp replaces one,
and a line on standard error says so ("replaced: FILE was in the project
already"), also when quiet; a dry run says "would replace: FILE". Told not to
clobber, the import keeps the project's file instead ("kept: ..."); told to
back up, it puts a copy of it into the trash before it is replaced, so that a
file manager can restore it. Where two sources give the same output file, the
later one wins; that is no file of the project. The game looks a resource up
as .bmp, then .png, then .xyz: a warning names an older file that it would show
instead of the one written.

Exit status: 0 when every file was imported, 1 when some were rejected,
uncategorized, kept or failed (the others are still written), 2 for a usage
error or a folder that is not a game project.
)";

// Each option of the table: its names and value, then its text in words wrapped below.
std::string optionsHelp() {
    std::string help;
    for (const OptionInfo& row : optionTable()) {
        // A null valueSyntax leaves the value part empty. The row's help is called without such a
        // test, so each row of the table must supply it.
        help += helpEntry(optionNames(row.shortName, row.longName,
                                      row.valueSyntax != nullptr ? row.valueSyntax() : ""),
                          row.help());
        if (row.items != nullptr) {
            // Each item becomes an entry of its own after its option; the two leading spaces
            // indent its name below the option's names.
            for (const auto& [name, text] : row.items()) {
                help += helpEntry("  " + name, text);
            }
        }
    }
    return help;
}

} // namespace

// The std::string in the middle makes both additions work: head and tail are plain character
// pointers, which cannot be added to each other. main() prints the result with fputs, which adds
// no line break, so the tail has to end with its own.
std::string usageText() {
    return kUsageHead + optionsHelp() + kUsageTail;
}

// Ends with the "Options:" line and its line break, so that entries can be appended directly.
std::string usageHead() {
    return kUsageHead;
}

// Includes the leading newline, so a caller that places the tail elsewhere gets that too.
std::string usageTail() {
    return kUsageTail;
}

} // namespace pelmora
