#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora::test {

// A manual page as man shows it, and what man and groff said about its roff.
struct RenderedManPage {
    std::string text;     // the page as plain text, each run of white space one blank
    std::string warnings; // everything man --warnings and groff -ww wrote to standard error
    bool failed = false;  // man or groff ended with a failure
};

// Whether man and groff are installed; tests that render pages skip without them.
bool manToolsInstalled();

#define PELMORA_REQUIRE_MAN_TOOLS()                                                                \
    do {                                                                                           \
        if (!::pelmora::test::manToolsInstalled())                                                 \
            GTEST_SKIP()                                                                           \
                << "man and groff are not installed (scripts/install-deps installs them)";         \
    } while (0)

// Renders `page` as lintian checks it (man --warnings on the UTF-8 device), as groff checks
// it with every warning on, and as plain text; `scratch` takes the outputs.
RenderedManPage renderManPage(const std::filesystem::path& page,
                              const std::filesystem::path& scratch);

// `text` with each run of white space turned into one blank, so that it can be found in a
// rendered page whatever the line breaks.
std::string oneSpaced(std::string_view text);

// The tests of one page the build made: rendered before each, skipped without man and groff.
class RenderedPageTest : public ::testing::Test {
protected:
    explicit RenderedPageTest(std::filesystem::path path) : path_(std::move(path)) {}
    void SetUp() override {
        PELMORA_REQUIRE_MAN_TOOLS();
        page = renderManPage(path_, dir.path());
    }
    // Whether the page shows `text`, whatever its line breaks.
    bool shows(const std::string& text) const {
        return page.text.find(oneSpaced(text)) != std::string::npos;
    }

    TempDir dir;
    RenderedManPage page;

private:
    std::filesystem::path path_;
};

} // namespace pelmora::test
