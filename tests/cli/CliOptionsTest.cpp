/*
 * Checks how a list of arguments becomes a CliOptions value, and that the help text agrees with
 * the parser. The tests call the parser in this process and read the fields of its result, or
 * catch a UsageError and often compare its exact text. The last three work from the help text, and
 * compare it with the option table or the registered picture formats, so a new row or format is
 * checked without a new test. No test leaves anything behind for another, so their order does not
 * matter.
 */
#include "cli/CliOptions.h"
#include "cli/OptionTable.h"
#include "imagefile/Picture.h"
#include "support/HelpLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace pelmora;

namespace {

// Lets a UsageError pass through, so tests that expect one put this call inside a try.
CliOptions parse(std::vector<std::string> args) {
    return parseCommandLine(args);
}

} // namespace

TEST(CliOptions, DefaultsAreThoseOfTheImportDialog) {
    const CliOptions o = parse({"--project", "/p", "a.png"});
    EXPECT_EQ(o.settings.projectFolder, "/p");
    EXPECT_EQ(o.settings.fileType, TImportFileType::png);
    EXPECT_EQ(o.settings.level(), 9);
    EXPECT_EQ(o.settings.ditherKind, 1);
    EXPECT_FALSE(o.category.has_value());
    EXPECT_FALSE(o.maker2003 || o.dryRun || o.recursive);
    // 0 stands for no --jobs at all; it cannot come from the user, since UsageErrors has "--jobs
    // 0" refused.
    EXPECT_EQ(o.jobs, 0);
    EXPECT_EQ(o.settings.fit, TFitMode::contain);
    EXPECT_EQ(o.paths, std::vector<std::string>{"a.png"});
    // The default level follows the file type: 9 for png above, 3 for xyz here. The format's name
    // is taken in capitals too.
    EXPECT_EQ(parse({"--project=/p", "--format", "XYZ", "a"}).settings.level(), 3);
}

TEST(CliOptions, EveryOptionInBothSpellings) {
    const CliOptions o = parse({"--project", "/p", "--format=xyz", "--level", "0", "--dither",
                                "Stucki", "--category", "charset", "--rm2003", "-j", "4", "-n",
                                "-r", "--fit", "Cover", "a", "--", "--b"});
    EXPECT_EQ(o.settings.fileType, TImportFileType::xyz);
    // A level of 0 that was asked for must not be mistaken for a missing one, which would give 3
    // for xyz.
    EXPECT_EQ(o.settings.level(), 0);
    EXPECT_EQ(o.settings.ditherKind, 2);
    EXPECT_EQ(o.category, itCharSet);
    EXPECT_EQ(o.settings.fit, TFitMode::cover);
    EXPECT_TRUE(o.maker2003 && o.dryRun && o.recursive);
    EXPECT_EQ(o.jobs, 4);
    // "--" ends the options, so "--b" after it is a path and not an unknown option.
    EXPECT_EQ(o.paths, (std::vector<std::string>{"a", "--b"}));
    EXPECT_EQ(parse({"--project", "/p", "-j", "256", "a"}).jobs, 256) << "the largest allowed";
}

// Bundled short options, attached values and unique abbreviations, as GNU tools take them;
// paths keep their order around options.
TEST(CliOptions, GnuOptionHabits) {
    // "-rnj2" is read letter by letter: r and n take no value, then j takes the rest, "2", as its
    // own. "--proj", "--qual" and "--tr" each fit just one long name.
    const CliOptions o =
        parse({"b", "--proj", "/p", "-rnj2", "--qual=classic", "c", "--tr", "top-left"});
    EXPECT_EQ(o.settings.projectFolder, "/p");
    EXPECT_TRUE(o.recursive && o.dryRun);
    EXPECT_EQ(o.jobs, 2);
    EXPECT_EQ(o.settings.quality, TPaletteQuality::classic);
    EXPECT_EQ(o.settings.transparent.kind, TransparentChoice::topLeft);
    EXPECT_EQ(o.paths, (std::vector<std::string>{"b", "c"}));
    // A lone "-" is a path, not an option.
    EXPECT_EQ(parse({"--project=/p", "-j2", "-", "a"}).paths, (std::vector<std::string>{"-", "a"}));
    EXPECT_EQ(parse({"--project", "/p", "--jobs=3", "a"}).jobs, 3);

    // The messages give the full name where an abbreviation was typed, so "--rm=yes" is answered
    // with --rm2003. From a bundle they name only the letter at fault, so "-rx" complains of -x.
    const std::pair<std::vector<std::string>, std::string> errors[] = {
        {{"--project", "/p", "--re", "a"}, "option --re is ambiguous (--reduce, --recursive)"},
        {{"--project", "/p", "-rx", "a"}, "unknown option -x"},
        {{"--project", "/p", "--frob=1", "a"}, "unknown option --frob"},
        {{"--project", "/p", "--rm=yes", "a"}, "option --rm2003 takes no value"},
        {{"--project", "/p", "a", "-rj"}, "option -j needs a value"},
        {{"--project", "/p", "a", "--qual"}, "option --quality needs a value"},
    };
    for (const auto& [args, message] : errors) {
        try {
            parse(args);
            // Reached only if no error was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << ::testing::PrintToString(args) << " was taken";
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(CliOptions, DitherNamesAndIndices) {
    const std::pair<const char*, int> cases[] = {{"none", 0},
                                                 {"floyd-steinberg", 1},
                                                 {"stucki", 2},
                                                 {"sierra", 3},
                                                 {"jarvis-judice-ninke", 4},
                                                 {"stevenson-arce", 5},
                                                 {"burkes", 6},
                                                 {"0", 0},
                                                 {"6", 6}};
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(ditherKindFromName(name), kind) << name;
    }
    // One past the last index, 6.
    EXPECT_FALSE(ditherKindFromName("7"));
    EXPECT_FALSE(ditherKindFromName("atkinson"));
    EXPECT_EQ(categoryFromFolderName("BACKDROP"), itBackdrop);
    EXPECT_EQ(categoryFromFolderName("battlecharset"), itBattleCharSet);
    // Not a category one can choose, so --category refuses it as well, as UsageErrors checks.
    EXPECT_FALSE(categoryFromFolderName("Uncategorized"));
    EXPECT_FALSE(categoryFromFolderName(""));
}

TEST(CliOptions, TransparentChoices) {
    EXPECT_EQ(parse({"--project", "/p", "a"}).settings.transparent.kind,
              TransparentChoice::fromSource);
    const std::pair<const char*, TransparentChoice::Kind> cases[] = {
        {"source", TransparentChoice::fromSource},
        {"First-Entry", TransparentChoice::firstEntry},
        {"top-left", TransparentChoice::topLeft},
        {"#ff00Fe", TransparentChoice::given}};
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(parse({"--project", "/p", "--transparent", name, "a"}).settings.transparent.kind,
                  kind)
            << name;
    }
    const TransparentChoice given =
        parse({"--project", "/p", "--transparent=#FF00FE", "a"}).settings.transparent;
    // Red and blue differ by one, 255 against 254, so swapping the two channels would be noticed.
    EXPECT_EQ(given.color, makeColor(255, 0, 254));
    EXPECT_EQ(colorName(given.color), "#FF00FE");
}

// Lists of paths are read in the order given; with one, no PATH is needed.
TEST(CliOptions, ListsOfPaths) {
    // "--files" is short for --files-from, and the second list is added to the first instead of
    // replacing it. "-0" is the short form of --null.
    const CliOptions o = parse({"--project", "/p", "--files-from", "-", "-0", "--files=l.txt"});
    EXPECT_EQ(o.fileLists, (std::vector<std::string>{"-", "l.txt"}));
    EXPECT_TRUE(o.nullSeparated);
    EXPECT_TRUE(o.paths.empty());
    EXPECT_FALSE(parse({"--project", "/p", "a"}).nullSeparated);
}

// Replacing is the default, as with cp; the two other ways exclude each other.
TEST(CliOptions, WhatBecomesOfTheProjectsFiles) {
    const std::pair<std::vector<std::string>, TExistingFiles> cases[] = {
        {{}, TExistingFiles::replace},
        {{"--no-clobber"}, TExistingFiles::keep},
        {{"--backup"}, TExistingFiles::trash},
        {{"--backup", "--backup"}, TExistingFiles::trash},
    };
    // Copies each case, since the project and a path are put in front of its options before
    // parsing.
    for (auto [args, choice] : cases) {
        args.insert(args.begin(), {"--project", "/p", "a"});
        EXPECT_EQ(parse(args).settings.existingFiles, choice) << ::testing::PrintToString(args);
    }
    try {
        // The path between the two options makes no difference to the conflict. Giving --backup
        // twice, as above, is no conflict.
        parse({"--project", "/p", "--no-clobber", "a", "--backup"});
        ADD_FAILURE() << "both were taken";
    } catch (const UsageError& e) {
        EXPECT_EQ(std::string(e.what()), "--no-clobber and --backup cannot be used together");
    }
}

TEST(CliOptions, UsageErrors) {
    // The limits are tried one step outside: level 10 for the default png, level 4 for xyz, whose
    // default 3 is allowed, and 257 jobs where 256 are taken. A colour needs exactly six hex
    // digits, so five, seven and a "G" are refused.
    const std::vector<std::vector<std::string>> cases = {
        {"a.png"},                                   // no project
        {"--project", "/p"},                         // no paths
        {"--project"},                               // missing value
        {"--project", "/p", "--format", "bmp", "a"}, //
        {"--project", "/p", "--level", "10", "a"},   //
        {"--project", "/p", "--format", "xyz", "--level", "4", "a"},
        {"--project", "/p", "--level", "x", "a"},  //
        {"--project", "/p", "--dither", "7", "a"}, //
        {"--project", "/p", "--category", "Uncategorized", "a"},
        {"--project", "/p", "--jobs", "0", "a"},   //
        {"--project", "/p", "--jobs", "257", "a"}, //
        {"--project", "/p", "--rm2003=yes", "a"},  //
        {"--project", "/p", "--frobnicate", "a"},  //
        {"--project", "/p", "--transparent", "corner", "a"},
        {"--project", "/p", "--transparent", "#12345", "a"},
        {"--project", "/p", "--transparent", "#12345G", "a"},
        {"--project", "/p", "--transparent", "#1234567", "a"},
        {"--project", "/p", "--null", "a"}, // no list for it
        {"--project", "/p", "--fit", "stretch", "a"},
    };
    for (const auto& args : cases) {
        EXPECT_THROW(parseCommandLine(args), UsageError) << ::testing::PrintToString(args);
    }
    // --help is enough by itself, although a missing project or path is otherwise an error.
    EXPECT_TRUE(parse({"--help"}).help);
}

TEST(CliOptions, NamingA2003CategoryImpliesThe2003Kinds) {
    for (const char* name : {"Battle2", "BattleCharSet", "battleweapon", "System2", "Frame"}) {
        // --rm2003 is not given, so the flag can only come from the category's name, whose case
        // does not matter.
        EXPECT_TRUE(parse({"--project", "/p", "--category", name, "a"}).maker2003) << name;
    }
    EXPECT_FALSE(parse({"--project", "/p", "--category", "System", "a"}).maker2003);
}

// The one table drives both: every option shows in --help under each of its names, and
// the parser takes each name, asking for a value exactly where the help shows one.
using Items = std::vector<std::pair<std::string, std::string>>;

TEST(CliOptions, EveryOptionOfTheTableIsInTheHelpAndIsParsed) {
    const std::string help = usageText();
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // Counts bytes without the newline, so a line may have 79 at most.
        EXPECT_LT(line.size(), 80u) << "too wide for a terminal of 80 columns: " << line;
    }
    for (const OptionInfo& row : optionTable()) {
        // "  --project DIR ", "  -j, --jobs N ", "  --rm2003 ".
        std::string label = row.shortName != nullptr ? std::string(row.shortName) + ", " : "";
        label += row.longName;
        // A null valueSyntax marks an option without a value; the parser checks below branch on
        // the same field.
        label += row.valueSyntax != nullptr ? " " + row.valueSyntax() : "";
        EXPECT_TRUE(test::showsNamesApart(help, label)) << label;
        for (const auto& [item, text] : row.items != nullptr ? row.items() : Items()) {
            // The line break and indent before the item, and the space after it, keep a name from
            // matching inside a longer one or in running text.
            EXPECT_NE(help.find("\n    " + item + " "), std::string::npos) << item;
        }
        for (const char* name : {row.longName, row.shortName}) {
            if (name == nullptr) {
                continue;
            }
            if (row.valueSyntax != nullptr) {
                try {
                    // The name comes last, so nothing is left to serve as its value. The message
                    // must repeat the name as given here, short or long.
                    parseCommandLine({"--project", "/p", "--files-from", "-", "a", name});
                    ADD_FAILURE() << name << " took no value";
                } catch (const UsageError& e) {
                    EXPECT_EQ(std::string(e.what()),
                              std::string("option ") + name + " needs a value");
                }
            } else {
                // The list given by --files-from is needed for --null, which is refused without
                // one.
                EXPECT_NO_THROW(
                    parseCommandLine({"--project", "/p", "--files-from", "-", "a", name}))
                    << name;
            }
        }
    }
}

// Shell completions read --help: each long option is offered once, from its own entry, and
// never a word of another entry's text or of the notes.
TEST(CliOptions, HelpNamesEachLongOptionOnlyInItsOwnEntry) {
    std::vector<std::string> longNames;
    for (const OptionInfo& row : optionTable()) {
        longNames.emplace_back(row.longName);
    }
    // Comparing whole vectors also checks order and repeats: the help must offer the names in the
    // table's order, each as often as the table has it.
    EXPECT_EQ(test::longOptionsOffered(usageText()), longNames);
}

// PATH takes every registered type but the metafiles, which are always refused.
TEST(CliOptions, HelpListsTheTypesThatCanBeImported) {
    std::vector<std::string> importable;
    for (const TPictureFormat& format : pictureFormats()) {
        if (format.extension != "emf" && format.extension != "wmf") {
            importable.emplace_back(format.extension);
        }
    }
    const std::string help = usageText();
    const std::string head = "PATH may be image files (";
    const std::size_t at = help.find(head);
    // Stops the test here, since the position computed next would be meaningless if the phrase
    // were not found.
    ASSERT_NE(at, std::string::npos) << help;
    const std::size_t start = at + head.size();
    std::vector<std::string> listed;
    std::istringstream types(help.substr(start, help.find(')', start) - start));
    // Skips white space before each type, so "png, bmp" gives "png" and "bmp" even where the help
    // breaks the line after a comma.
    for (std::string type; std::getline(types >> std::ws, type, ',');) {
        listed.push_back(type);
    }
    // Sorted because the help may list the types in another order than the registry; a missing,
    // extra or repeated type still fails the comparison.
    std::sort(importable.begin(), importable.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, importable);
}
