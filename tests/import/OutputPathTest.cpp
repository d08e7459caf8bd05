#include "import/OutputPath.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(OutputPath, NameStemCutsAtTheLastDotOfTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/art/hero.walk.png", "hero.walk"},
        {"README", "README"},
        {"/x/.png", ""},
        {"/a.b/c", "c"},
        {"pic.", "pic"},
        {"/art/Game Over.PNG", "Game Over"},
    };
    for (const auto& [path, stem] : cases) {
        EXPECT_EQ(ExtractNameStem(path), stem) << path;
    }
}

TEST(OutputPath, JoinsProjectCategoryAndStem) {
    EXPECT_EQ(outputBase("/games/Quest", itCharSet, "/art/hero.walk.bmp"),
              "/games/Quest/CharSet/hero.walk");
    EXPECT_EQ(outputBase("/games/Quest/", itBackdrop, "sky.png"), "/games/Quest/BackDrop/sky");
}
