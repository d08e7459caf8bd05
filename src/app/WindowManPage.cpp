/*
 * Builds the window program's manual page as data, leaving the writing to the caller. The
 * synopsis, the description and the option rows come from the functions and the table behind
 * --help, so a change there reaches both texts. The longer details and the sections on exit
 * status, environment and files are kept here by hand, and have to follow the program's behaviour
 * when it changes.
 */
#include "app/WindowManPage.h"

#include "app/CommandLine.h"

namespace pelmora {

namespace {

// What the window does, in more words than --help has room for.
constexpr const char* kWindowDetails =
    R"(The window shows one list per category. "Add files..." or a drop from a file manager
adds files, each to the category its size belongs to or to "Uncategorized"; the lists'
menus and dragging move entries between categories, always within the size rules of the
game. "Import now!" asks for the game project, the palette, the dithering, how the
transparent colour is chosen and the file type (PNG or XYZ), then writes every file
outside "Uncategorized" into its category's folder of the project. "Preview..." in a
list's menu, or Space, shows a file beside what the game will show of it with those
options, before anything is written; Right and Left move through the list. F1 opens the
About window.

Before "Import now!" writes anything, it lists the files of the project that the import
would replace, and asks. "Replace" puts a copy of each into the user's trash first (see
ENVIRONMENT), from where a file manager's "Restore" brings it back; a file the trash
cannot take is not replaced, and the import stops there, saying why. "Keep the project's
files" leaves them as they are and imports only the other files; "Cancel" imports nothing.

Sheets in the layouts of the newer RPG Makers (characters in frames of 32x32 or
48x48, faces of 96x96 or 144x144) go to CharSet or FaceSet when they are added, and are
laid out as the 2000 ones when they are imported; a picture larger than a category takes,
added to or moved to that category's list, is scaled down to its size. The preview shows
what they become. pelmora-import(1) lists the layouts and the rules of the fit.

The list of game projects starts in the projects folder of an RPG Maker 2000 installed
under Wine (see FILES); "..." beside it chooses any other folder.

As a Qt program, pelmora also takes Qt's own options, such as -platform and -style.)";

// Copies the option table row by row, in the order --help uses. A missing short form becomes an
// empty string, so no null pointer gets into a row: --help gives "-h" and "--help", while
// --version gives "" and "--version".
std::vector<ManOption> options() {
    std::vector<ManOption> rows;
    for (const WindowOption& option : windowOptions()) {
        rows.push_back({option.shortName != nullptr ? option.shortName : "", option.longName, "",
                        option.help});
    }
    return rows;
}

} // namespace

// The base page gets its name and summary first; the assignments below then replace its synopsis,
// sections and references as a whole. Anything programManPage had put into those three would be
// lost, so additions belong in the lists here.
ManPage windowManPage() {
    ManPage page = programManPage(
        "pelmora", "import many images at once into RPG Maker 2000/2003 game projects");
    page.synopsis = {windowSynopsis()};
    // Designated initialisers have to name the fields in the order the section type declares them,
    // and a field left out keeps its default. The exit status text restates what printed() in
    // CommandLine.cpp returns, 0 after a successful write and 1 after a failed one; no code links
    // the two, so a new status there needs a new sentence here.
    page.sections = {
        {.title = "DESCRIPTION", .text = windowDescription() + "\n\n" + kWindowDetails},
        {.title = "OPTIONS", .options = options()},
        {.title = "EXIT STATUS",
         .text = "0 when the window is closed, and after --help or --version; 1 when "
                 "--help or --version cannot write to standard output."},
        {.title = "ENVIRONMENT",
         .terms = {{"WINEPREFIX",
                    "The Wine prefix whose RPG Maker 2000 installation gives the first "
                    "folder of game projects; without it, ~/.wine."},
                   {"XDG_DATA_HOME",
                    "The folder of the user's trash, $XDG_DATA_HOME/Trash, which takes the "
                    "files of the project that an import replaces; without it, "
                    "~/.local/share/Trash."},
                   {"HOME", "The home folder, for ~/.wine and ~/.local/share/Trash."}}},
        {.title = "FILES",
         .text = "These are only read, never written.",
         .terms =
             {{"$WINEPREFIX/user.reg",
               "The folder of the RPG Maker 2000 installation, from the value ApplicationPath of "
               "the key Software\\ASCII\\RPG2000."},
              {"RPG2000.ini",
               "In that folder: its value ProjectBasePath of the section RPG2000 names the folder "
               "of game projects."},
              {"$WINEPREFIX/drive_c/Program Files/ASCII/RPG Maker",
               "The usual installation folder, taken when the registry names none."}}},
    };
    // The page points to the command line importer through this list and the details text;
    // windowHelpClosing(), which names the same program for --help, is not used here. Renaming
    // that program means changing all of these places.
    page.seeAlso = {"pelmora-import(1)"};
    return page;
}

} // namespace pelmora
