/*
 * Builds the manual page from the same sources as the command line's help, so that the two agree.
 * The usage text before and after the option table is cut into paragraphs, which are sorted into
 * synopsis, description, exit status and notes by how they begin. The options come straight from
 * the option table, and only the examples and the page's title line are written out here.
 * Rewording a prefix in the usage text therefore moves its paragraph to another section.
 */
#include "cli/ImportManPage.h"

#include "cli/OptionTable.h"
#include "cli/UsageText.h"

#include <string_view>

namespace pelmora {

namespace {

constexpr std::string_view kUsagePrefix = "Usage:";
constexpr std::string_view kExitStatusPrefix = "Exit status:";

// The paragraphs of a text, apart by blank lines, each without its last line break.
std::vector<std::string> paragraphsOf(const std::string& text) {
    std::vector<std::string> paragraphs;
    std::string current;
    std::size_t start = 0;
    // The bound includes text.size(), so a text ending in a line break gives one more, empty line,
    // which only closes the last paragraph.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // A line of nothing but spaces separates paragraphs as well. Several in a row add no empty
        // paragraph, as `current` is then already empty.
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (!current.empty()) {
                paragraphs.push_back(current);
            }
            current.clear();
        } else {
            // Leading spaces stay, so indented lines keep their layout.
            current += (current.empty() ? "" : "\n") + line;
        }
        start = end + 1;
    }
    // A text that stops without a line break still has its last paragraph pending here.
    if (!current.empty()) {
        paragraphs.push_back(current);
    }
    return paragraphs;
}

// The caller must have checked that `text` starts with `prefix`; only the length is used here.
// Nothing but spaces after it gives an empty string.
std::string withoutPrefix(const std::string& text, std::string_view prefix) {
    const std::size_t start = text.find_first_not_of(' ', prefix.size());
    return start == std::string::npos ? std::string() : text.substr(start);
}

// Each line of the usage paragraph is one form of the command line.
std::vector<std::string> synopsisOf(const std::string& usage) {
    const std::string text = withoutPrefix(usage, kUsagePrefix);
    std::vector<std::string> forms;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // The search may run past this line. On a blank line it stops at the line break or beyond,
        // so `first < end` fails and no form is added. "Usage: a\n       b" gives the forms a and
        // b.
        const std::size_t first = text.find_first_not_of(' ', start);
        if (first < end) {
            forms.push_back(text.substr(first, end - first));
        }
        start = end + 1;
    }
    return forms;
}

// Puts back the blank lines that paragraphsOf took out.
std::string joined(const std::vector<std::string>& paragraphs) {
    std::string text;
    for (const std::string& paragraph : paragraphs) {
        text += (text.empty() ? "" : "\n\n") + paragraph;
    }
    return text;
}

// Rows keep the order of the table. A null valueSyntax marks an option without a value, and shows
// as an empty one.
std::vector<ManOption> options() {
    std::vector<ManOption> rows;
    for (const OptionInfo& row : optionTable()) {
        ManOption option;
        option.shortName = row.shortName != nullptr ? row.shortName : "";
        option.longName = row.longName;
        option.value = row.valueSyntax != nullptr ? row.valueSyntax() : "";
        option.text = row.help();
        if (row.items != nullptr) {
            option.items = row.items();
        }
        rows.push_back(std::move(option));
    }
    return rows;
}

// The commands of the README, with what each does.
std::vector<ManExample> examples() {
    // Option names are plain text here, not taken from the table, so renaming an option means
    // changing these commands too.
    return {
        {"pelmora-import --project ~/games/MyQuest art/characters/*.png art/tiles",
         "Import the PNG files of art/characters and the image files of the folder art/tiles "
         "into the game project in ~/games/MyQuest, each into the category folder that its "
         "pixel size belongs to:"},
        {"pelmora-import --project ~/games/MyQuest --category Picture --format xyz scans/",
         "Import every image file of the folder scans/ into the project's Picture folder, as "
         "XYZ files:"},
        {"pelmora-import --project ~/games/MyQuest --dry-run --rm2003 art/",
         "Show where each image file of art/ would go, the RPG Maker 2003 categories included, "
         "with its transparent colour and whether its colours stay exact, and write nothing:"},
    };
}

} // namespace

ManPage importManPage() {
    ManPage page = programManPage("pelmora-import",
                                  "import image files into an RPG Maker 2000/2003 game project");
    // The head: the usage line, the description, and "Options:" before the table.
    std::vector<std::string> description;
    for (const std::string& paragraph : paragraphsOf(usageHead())) {
        // A blank line between two command forms would end this paragraph, and the later form
        // would land in the description.
        if (paragraph.starts_with(kUsagePrefix)) {
            page.synopsis = synopsisOf(paragraph);
        } else if (paragraph != "Options:") {
            description.push_back(paragraph);
        }
    }
    // The tail: notes on the options, and the exit status.
    std::vector<std::string> notes;
    std::string exitStatus;
    for (const std::string& paragraph : paragraphsOf(usageTail())) {
        if (paragraph.starts_with(kExitStatusPrefix)) {
            exitStatus = withoutPrefix(paragraph, kExitStatusPrefix);
        } else {
            notes.push_back(paragraph);
        }
    }
    // Sections are added in the order they take in the page, and the two optional ones are left
    // out when the usage text has nothing for them.
    page.sections.push_back({"DESCRIPTION", joined(description)});
    page.sections.push_back({.title = "OPTIONS", .options = options()});
    if (!exitStatus.empty()) {
        page.sections.push_back({"EXIT STATUS", exitStatus});
    }
    if (!notes.empty()) {
        page.sections.push_back({"NOTES", joined(notes)});
    }
    page.sections.push_back({.title = "EXAMPLES", .examples = examples()});
    page.seeAlso = {"pelmora(1)"};
    return page;
}

} // namespace pelmora
