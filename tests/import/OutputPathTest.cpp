#include "import/OutputPath.h"
#include "import/ImportFile.h"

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

TEST(OutputPath, JoinsProjectCategoryStemAndExtension) {
    ImportSettings settings;
    settings.projectFolder = "/games/Quest";
    EXPECT_EQ(OutputFileFor("/art/hero.walk.bmp", itCharSet, settings),
              "/games/Quest/CharSet/hero.walk.png");
    settings.projectFolder = "/games/Quest/";
    settings.fileType = TImportFileType::xyz;
    EXPECT_EQ(OutputFileFor("sky.png", itBackdrop, settings), "/games/Quest/BackDrop/sky.xyz");
}
