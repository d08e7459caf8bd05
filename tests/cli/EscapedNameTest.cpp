#include "cli/EscapedName.h"

#include <gtest/gtest.h>

using pelmora::escapedName;

// Nothing in a listed name may reach the terminal as a control, nor look like an escape it
// does not hold; UTF-8 text stays as it is.
TEST(EscapedName, ControlsAreEscapedAndEverythingElseStays) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"two\nlines\t\r.png", "two\\nlines\\t\\r.png"},
        {"esc\x1b[2J\x7f.png", "esc\\x1b[2J\\x7f.png"},
        {"back\\x1b.png", "back\\\\x1b.png"}, // a backslash, not an ESC
        {"csi\xc2\x9b"
         "2J.png",
         "csi\\u009b2J.png"},                     // U+009B in UTF-8
        {"raw\x9b\x85.png", "raw\\x9b\\x85.png"}, // C1 as bytes of their own
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae.png",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae.png"},
        {"cut\xe2\x82", "cut\xe2\\x82"},            // a sequence cut short
        {"latin\xe9.png", "latin\xe9.png"},         // a byte that is no control
        {"over\xe0\x82\x9b", "over\xe0\\x82\\x9b"}, // an overlong U+009B
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapedName(c.name), c.shown) << c.shown;
    }
}
