// What the window asks about before a run: the outputs that would replace files of the
// project, found the way the run names them.
#include "import/ExistingOutputs.h"

#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;
namespace fs = std::filesystem;

TEST(ExistingOutputs, EachOutputThatWouldReplaceAFileOnceInTheJobsOrder) {
    test::TempDir temp;
    const fs::path monster = temp / "Monster";
    fs::create_directories(monster);
    for (const char* name : {"a.png", "B.PNG", "c.xyz", ".png"}) {
        test::writeFileBytes(monster / name, {1});
    }
    fs::create_symlink("nowhere", monster / "link.png");
    ImportSettings settings;
    settings.projectFolder = temp.path().string();
    const std::vector<ImportJob> jobs = {
        {itMonster, "/art/b.bmp"},    // the project's B.PNG, as the game finds it
        {itMonster, "/art/c.bmp"},    // c.png is new; c.xyz is another file
        {itMonster, "/art/a.gif"},    //
        {itMonster, "/other/a.bmp"},  // the same output again
        {itMonster, "/art/link.bmp"}, // a link counts itself, wherever it leads
        {itMonster, "/art/.bmp"},     // refused for its name by the run
        {itNone, "/art/a.bmp"},       // sorted only by the run
        {itMonster, "/art/" + std::string(300, 'x') + ".bmp"}, // refused: too long
    };
    EXPECT_EQ(existingOutputs(settings, jobs),
              (std::vector<std::string>{(monster / "B.PNG").string(), (monster / "a.png").string(),
                                        (monster / "link.png").string()}));
    settings.fileType = TImportFileType::xyz;
    EXPECT_EQ(existingOutputs(settings, jobs),
              std::vector<std::string>{(monster / "c.xyz").string()});
}

TEST(ExistingOutputs, TheSettingsCheckTheWayOfExistingFiles) {
    ImportSettings settings;
    for (const TExistingFiles way :
         {TExistingFiles::replace, TExistingFiles::keep, TExistingFiles::trash}) {
        settings.existingFiles = way;
        EXPECT_NO_THROW(settings.validate());
    }
    settings.existingFiles = TExistingFiles(3);
    EXPECT_THROW(settings.validate(), Exception);
}
