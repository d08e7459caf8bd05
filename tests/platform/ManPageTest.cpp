/*
 * Checks that text given to a manual page comes out of roff as it was written, and that the
 * program entry point stores the page or reports why it could not. awkwardPage() is the shared
 * sample: one test renders it with the man tools and searches the output, one looks at the order
 * of the raw headings, and one compares a written file with what roffManPage() returns. roffLine()
 * is checked first on single lines, so a failure there points at the escaping and not at the page
 * layout.
 */
#include "platform/ManPage.h"
#include "platform/Version.h"
#include "support/ManPageRender.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pelmora;
using pelmora::test::oneSpaced;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of this statement, and the
// renderer can read the whole file right after the call.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Texts that roff would take for requests, escapes or fonts if they were not escaped.
ManPage awkwardPage() {
    // Both the dot and the apostrophe start a request at the beginning of a roff line, so the
    // sample puts each there, once at the start of a text and once after a line break. The empty
    // line has to split paragraphs, and the indented line must not keep its indent.
    ManPage page = programManPage("sample-tool", "does things \\ with -dashes");
    page.synopsis = {"sample-tool [-v LEVEL] FILE...", "sample-tool --help"};
    page.sections = {
        {"DESCRIPTION", ".TH looks like a request\n'so does this, at the start of a line\n\n"
                        "A second paragraph with \\fB no bold, \"quotes\", 640 \u00d7 480 px\n"
                        "  and an indented line."},
        {.title = "OPTIONS",
         .options = {{"-v", "--verbose", "LEVEL", ".5 starts with a dot", {{"'x'", "\\e"}}}}},
        {.title = "FILES", .terms = {{"~/.wine/user.reg", "read only"}}},
        {.title = "EXAMPLES", .examples = {{"sample-tool --verbose 2 'a b' ~/x", ".a dot again"}}},
    };
    page.seeAlso = {"pelmora(1)", "pelmora-import(1)"};
    return page;
}

} // namespace

TEST(RoffLine, EscapesWhatRoffWouldReadAsItsOwn) {
    // The zero-width \& takes the first place on the line, so the dot is no longer where roff
    // looks for a request.
    EXPECT_EQ(roffLine(".TH request"), "\\&.TH request");
    EXPECT_EQ(roffLine("'quoted' `x` ^ ~/games"), "\\(aqquoted\\(aq \\(gax\\(ga \\(ha \\(ti/games");
    EXPECT_EQ(roffLine("a\\fB --jobs -j"), "a\\(rsfB \\-\\-jobs \\-j");
    // Code points are written in hexadecimal with at least four digits: U+00D7 keeps its zeros,
    // while U+1F600 needs five.
    EXPECT_EQ(roffLine("480 \u00d7 96 \u00a9 \U0001F600"), "480 \\[u00D7] 96 \\[u00A9] \\[u1F600]");
    // A tab turns into one space, and other control characters such as 0x01 are dropped.
    EXPECT_EQ(roffLine("tab\there\x01"), "tab here");
    // Bytes that are no UTF-8 become the replacement character, one each.
    EXPECT_EQ(roffLine("\xff\xc3"), "\\[uFFFD]\\[uFFFD]");
    // These three bytes would encode the surrogate U+D800, which UTF-8 forbids, so each byte is
    // replaced by itself.
    EXPECT_EQ(roffLine("\xed\xa0\x80"), "\\[uFFFD]\\[uFFFD]\\[uFFFD]");
}

TEST(ManPageRoff, EveryTextShowsAsWrittenWithoutAWarning) {
    PELMORA_REQUIRE_MAN_TOOLS();
    test::TempDir dir;
    writeText(dir / "sample-tool.1", roffManPage(awkwardPage()));
    const test::RenderedManPage page = test::renderManPage(dir / "sample-tool.1", dir.path());
    EXPECT_FALSE(page.failed);
    EXPECT_EQ(page.warnings, "");
    // The texts are searched with single spaces, since the renderer breaks and indents lines as it
    // likes; the two synopsis lines therefore appear here as one string. The note of an example is
    // expected before its command, although awkwardPage() gives the command first.
    for (const char* shown : {
             "sample-tool - does things \\ with -dashes",
             "sample-tool [-v LEVEL] FILE... sample-tool --help",
             ".TH looks like a request 'so does this, at the start of a line",
             "A second paragraph with \\fB no bold, \"quotes\", 640 \u00d7 480 px and an indented "
             "line.",
             "-v, --verbose LEVEL .5 starts with a dot 'x' \\e",
             "~/.wine/user.reg read only",
             ".a dot again sample-tool --verbose 2 'a b' ~/x",
             "pelmora(1), pelmora-import(1)",
             kProgramCopyright,
         }) {
        EXPECT_NE(page.text.find(oneSpaced(shown)), std::string::npos) << shown << "\n"
                                                                       << page.text;
    }
    EXPECT_NE(page.text.find(std::string("Pelmora 2000 ") + kProgramVersion + " " + kReleaseDate),
              std::string::npos)
        << page.text;
}

TEST(ManPageRoff, SectionsInTheOrderGivenBetweenSynopsisAndSeeAlso) {
    const std::string roff = roffManPage(awkwardPage());
    std::size_t last = 0;
    for (const char* heading :
         {".SH NAME", ".SH SYNOPSIS", ".SH \"DESCRIPTION\"", ".SH \"OPTIONS\"", ".SH \"FILES\"",
          ".SH \"EXAMPLES\"", ".SH \"COPYRIGHT\"", ".SH \"SEE ALSO\""}) {
        // The line breaks on both sides make this match a whole line, so a heading's words inside
        // running text do not count.
        const std::size_t at = roff.find(std::string("\n") + heading + "\n");
        ASSERT_NE(at, std::string::npos) << heading;
        EXPECT_GT(at, last) << heading;
        last = at;
    }
}

TEST(ManPageProgram, WritesTheNamedFileOrSaysWhyNot) {
    test::TempDir dir;
    const std::string target = (dir / "sample-tool.1").string();
    const std::string missing = (dir / "no-such-folder" / "sample-tool.1").string();
    // The entry point takes argv as writable char pointers, so the paths are copied into vectors
    // that end in a null character.
    char name[] = "sample-tool-manpage";
    std::vector<char> good(target.begin(), target.end());
    good.push_back('\0');
    std::vector<char> bad(missing.begin(), missing.end());
    bad.push_back('\0');

    char* written[] = {name, good.data(), nullptr};
    EXPECT_EQ(writeManPageProgram(2, written, awkwardPage()), 0);
    const std::vector<std::uint8_t> bytes = test::readFileBytes(target);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), roffManPage(awkwardPage()));

    char* refused[] = {name, bad.data(), nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(writeManPageProgram(2, refused, awkwardPage()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such-folder"), std::string::npos);

    // Without an output path the result is 2 and a usage line, which keeps wrong usage apart from
    // the 1 of a failed write.
    char* bare[] = {name, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(writeManPageProgram(1, bare, awkwardPage()), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: sample-tool-manpage OUTPUT"),
              std::string::npos);
}
