/*
 * Holds the rendered manual page of the window program to the synopsis, description and option
 * texts that the command line code supplies, so a wording changed on one side only fails here. The
 * fixture passes the page's path to its base class, and the tests read the result through page and
 * shows().
 */
#include "app/CommandLine.h"
#include "support/ManPageRender.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

const std::filesystem::path kPage = PELMORA_MAN_DIR "/pelmora.1";

class WindowManPage : public test::RenderedPageTest {
protected:
    WindowManPage() : RenderedPageTest(kPage) {}
};

} // namespace

TEST_F(WindowManPage, RendersWithoutAWarning) {
    EXPECT_FALSE(page.failed);
    EXPECT_EQ(page.warnings, "");
}

TEST_F(WindowManPage, SaysWhatHelpSaysWithEveryOption) {
    EXPECT_TRUE(shows("NAME pelmora - import many images at once into RPG Maker 2000/2003 game "
                      "projects SYNOPSIS " +
                      windowSynopsis() + " DESCRIPTION " + windowDescription()))
        << page.text;
    for (const WindowOption& option : windowOptions()) {
        // An option with both names is listed as short name, comma, long name; one whose short
        // name is null appears under its long name alone.
        const std::string tag = option.shortName != nullptr
                                    ? std::string(option.shortName) + ", " + option.longName
                                    : std::string(option.longName);
        EXPECT_TRUE(shows(tag + " " + option.help)) << tag;
    }
}

TEST_F(WindowManPage, TellsWhatItReadsAndWhereToGoOn) {
    for (const char* section :
         {"EXIT STATUS", "ENVIRONMENT WINEPREFIX", "XDG_DATA_HOME", "FILES", "$WINEPREFIX/user.reg",
          "Software\\ASCII\\RPG2000", "COPYRIGHT Copyright (c) 2026 the Pelmora 2000 authors.",
          "SEE ALSO pelmora-import(1)"}) {
        EXPECT_TRUE(shows(section)) << section;
    }
}
