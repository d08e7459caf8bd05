/*
 * Checks the manual page of pelmora-import, mostly by searching its rendered text for what must
 * stand there. The fixture hands the page to the shared rendering base, and the option table and
 * the usage text supply the expected wording, so an option added to the table without its entry on
 * the page fails here. The last two tests leave the rendering aside: one gives the page file to
 * lexgrog, the other unpacks the compressed copy and compares it with the page byte by byte.
 */
#include "cli/OptionTable.h"
#include "cli/UsageText.h"
#include "support/ManPageRender.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

const std::filesystem::path kPage = PELMORA_MAN_DIR "/pelmora-import.1";

// The paragraphs of a text, apart by blank lines.
std::vector<std::string> paragraphsOf(const std::string& text) {
    // Starts with one empty paragraph, so that back() is valid from the first line on.
    std::vector<std::string> paragraphs(1);
    for (const std::string& line : test::linesOf(text)) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            paragraphs.emplace_back();
        } else {
            // The newline is put back, so a paragraph of one line ends in one; callers compare
            // with "Options:\n" for this reason.
            paragraphs.back() += line + "\n";
        }
    }
    // Blank lines in a row, or at either end, leave empty strings behind.
    std::erase(paragraphs, std::string());
    return paragraphs;
}

class ImportManPage : public test::RenderedPageTest {
protected:
    ImportManPage() : RenderedPageTest(kPage) {}
};

} // namespace

TEST_F(ImportManPage, RendersWithoutAWarning) {
    EXPECT_FALSE(page.failed);
    EXPECT_EQ(page.warnings, "");
}

// Each row of the table that drives the parser and --help, with its values and texts.
TEST_F(ImportManPage, ListsEveryOptionOfTheTable) {
    for (const OptionInfo& row : optionTable()) {
        std::string tag = row.shortName != nullptr
                              ? std::string(row.shortName) + ", " + row.longName
                              : std::string(row.longName);
        // shortName, valueSyntax and items may be null and are then left out, while help is called
        // for each row.
        if (row.valueSyntax != nullptr) {
            tag += " " + row.valueSyntax();
        }
        EXPECT_TRUE(shows(tag + " " + row.help())) << tag;
        if (row.items != nullptr) {
            for (const auto& [name, text] : row.items()) {
                EXPECT_TRUE(shows(name + " " + text)) << tag << ": " << name;
            }
        }
    }
}

// The texts around the options in --help are those of the page: none is lost on the way.
TEST_F(ImportManPage, SaysAllThatHelpSays) {
    for (const std::string& paragraph : paragraphsOf(usageHead() + "\n" + usageTail())) {
        if (paragraph.starts_with("Usage:") || paragraph == "Options:\n") {
            continue;
        }
        // The page has its own heading in capitals, so only the text after the label is looked up.
        const std::string text = paragraph.starts_with("Exit status:")
                                     ? paragraph.substr(std::string("Exit status:").size())
                                     : paragraph;
        EXPECT_TRUE(shows(text)) << text;
    }
    EXPECT_TRUE(shows("SYNOPSIS pelmora-import [options] PATH..."));
}

TEST_F(ImportManPage, HasTheSectionsOfACommandsPage) {
    std::size_t last = 0;
    for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                "NOTES", "EXAMPLES", "COPYRIGHT", "SEE ALSO"}) {
        // Searching on from the last heading found makes the order count: one that stands only
        // before its predecessor is not found.
        const std::size_t at = page.text.find(std::string(" ") + heading + " ", last);
        EXPECT_NE(at, std::string::npos) << heading;
        // A missing heading leaves the start where it was, so the later ones are still checked.
        last = at == std::string::npos ? last : at;
    }
    EXPECT_TRUE(shows("pelmora-import --project ~/games/MyQuest --dry-run --rm2003 art/"));
    EXPECT_TRUE(shows("SEE ALSO pelmora(1)"));
    EXPECT_TRUE(shows("released under the MIT licence"));
}

// What apropos and lintian read from the NAME section.
TEST_F(ImportManPage, WhatisEntryNamesTheProgram) {
    const test::RunResult whatis = test::runProgram("/usr/bin/lexgrog", {kPage}, dir.path());
    if (whatis.status == -1 && whatis.out.empty()) {
        GTEST_SKIP() << "lexgrog (man-db) is not installed";
    }
    EXPECT_EQ(whatis.status, 0) << whatis.err;
    EXPECT_NE(
        whatis.out.find(
            "\"pelmora-import - import image files into an RPG Maker 2000/2003 game project\""),
        std::string::npos)
        << whatis.out;
}

// The installed copy is the same page, compressed with neither name nor time stamp, so that
// two builds give the same package.
TEST(ImportManPageFile, CompressedCopyIsTheSamePageWithoutNameOrTime) {
    const std::vector<std::uint8_t> gz = test::readFileBytes(kPage.string() + ".gz");
    // The fixed gzip header has ten bytes; the checks below index into it.
    ASSERT_GE(gz.size(), 10u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_EQ(gz[3] & 0x08, 0) << "a file name is stored";
    // The OR of the four bytes is 0 only if each of them is 0.
    EXPECT_EQ(gz[4] | gz[5] | gz[6] | gz[7], 0) << "a time stamp is stored";
    test::TempDir dir;
    const test::RunResult unpacked =
        test::runProgram("/bin/gzip", {"-dc", kPage.string() + ".gz"}, dir.path());
    const std::vector<std::uint8_t> roff = test::readFileBytes(kPage);
    EXPECT_EQ(unpacked.out, std::string(roff.begin(), roff.end()));
}
