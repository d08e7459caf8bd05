/*
 * Checks small text helpers: filling placeholders, joining lists and comparing without regard to
 * ASCII case.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(Text, FormatTextFillsPlaceholdersInOrder) {
    EXPECT_EQ(formatText("Datei %s kann nicht geöffnet werden. %s", {"/a b.png", "No such file"}),
              "Datei /a b.png kann nicht geöffnet werden. No such file");
    EXPECT_EQ(formatText("(.%s)", {""}), "(.)");
    // A placeholder without a value stays in the text, and below, a value without a placeholder is
    // dropped; a percent sign alone is ordinary text.
    EXPECT_EQ(formatText("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(formatText("100%", {"x"}), "100%");
}

TEST(Text, JoinedListPutsTheLastSeparatorBeforeTheLastItemOnly) {
    EXPECT_EQ(joinedList({"a", "b", "c"}, ", ", " or "), "a, b or c");
    // With two items the last separator is the only one used.
    EXPECT_EQ(joinedList({"a", "b"}, ", ", " or "), "a or b");
    EXPECT_EQ(joinedList({"a"}, ", ", " or "), "a");
    EXPECT_EQ(joinedList({}, "|"), "");
}

TEST(Text, CaseInsensitiveComparisonIsAsciiOnly) {
    EXPECT_TRUE(equalsIgnoreCase("RPG_RT.ini", "rpg_rt.INI"));
    EXPECT_FALSE(equalsIgnoreCase("Battle", "Battle2"));
    EXPECT_EQ(asciiLower("PnG"), "png");
}
