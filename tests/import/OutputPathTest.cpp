/*
 * Checks how an import arrives at the name of its output file and that existing folders and files
 * are reused. The path is built from the project folder, the category folder, the stem of the
 * source name and the extension of the chosen type. The tests that touch the disk share one
 * FolderIndex between their steps and work in a temporary folder.
 */
#include "import/OutputPath.h"

#include "imagefile/Picture.h"
#include "import/Conversion.h"
#include "import/OutputFolders.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FolderIndex.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pelmora;
namespace fs = std::filesystem;

TEST(OutputPath, NameStemCutsAtTheLastDotOfTheFileName) {
    // Only a dot in the last path component counts, so "/a.b/c" gives "c". In "/x/.png" the last
    // dot is the first character, which leaves an empty stem.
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
    EXPECT_EQ(outputFileFor("/art/hero.walk.bmp", itCharSet, settings),
              "/games/Quest/CharSet/hero.walk.png");
    // A slash already at the end of the project folder must not be doubled, and the extension
    // follows fileType rather than the source name.
    settings.projectFolder = "/games/Quest/";
    settings.fileType = TImportFileType::xyz;
    EXPECT_EQ(outputFileFor("sky.png", itBackdrop, settings), "/games/Quest/BackDrop/sky.xyz");
}

TEST(OutputPath, FolderAndFileThatDifferOnlyInCaseAreReusedNotDoubled) {
    test::TempDir temp;
    ImportSettings settings;
    settings.projectFolder = temp.path().string();
    fs::create_directory(temp / "charset");
    // The stream is a temporary, so the file is closed again at the end of this statement.
    std::ofstream(temp / "charset/ACTOR1.PNG") << "old";
    const std::string source =
        (test::sampleFile("rpgmaker/easyrpg-rtp/CharSet/Actor1.png")).string();
    FolderIndex index;
    const std::string written = outputFileFor(source, itCharSet, settings, index);
    EXPECT_EQ(written, (temp / "charset/ACTOR1.PNG").string());
    const auto bytes = convertSourceImage(loadSourceImage(source), settings).value();
    OutputFolders folders(settings.projectFolder, index);
    writeFileAtomically(folders.of(itCharSet), "ACTOR1.PNG", bytes);
    // A second folder named CharSet beside charset would make this count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "charset"), fs::directory_iterator()), 1);
    const auto png = test::decodeWithLibpng(test::readFileBytes(written));
    EXPECT_EQ(png.width, 288u);
    EXPECT_FALSE(png.palette.empty());
}

TEST(OutputPath, AFileThatCannotBeLoadedOrPlacedWritesNothing) {
    test::TempDir temp;
    EXPECT_THROW(loadSourceImage((temp / "gone.png").string()), EFOpenError);
    FolderIndex index;
    EXPECT_THROW(OutputFolders((temp / "missing-project").string(), index), EWriteError);
    EXPECT_TRUE(fs::is_empty(temp.path()));
}
