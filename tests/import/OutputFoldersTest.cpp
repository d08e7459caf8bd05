#include "import/OutputFolders.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FolderIndex.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

class OutputFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(project);
        fs::create_directory(outside);
    }

    void write(OutputFolders& folders, TImgType category, const std::string& name) {
        writeFileAtomically(folders.of(category), name, [](ByteSink& file) {
            file.write(std::vector<std::uint8_t>{1, 2, 3});
        });
    }

    std::vector<std::string> namesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir temp;
    fs::path project = temp / "Game";
    fs::path outside = temp / "outside";
    FolderIndex index;
};

} // namespace

// The files go into the folder opened first, wherever its path leads by then.
TEST_F(OutputFoldersTest, AFolderSwappedForALinkDuringTheRunIsNotFollowed) {
    fs::create_directory(project / "Picture");
    OutputFolders folders(project.string(), index);
    write(folders, itPicture, "a.png");
    fs::rename(project / "Picture", project / "Kept");
    fs::create_directory_symlink(outside, project / "Picture");
    write(folders, itPicture, "b.png");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(namesIn(project / "Kept"), (std::vector<std::string>{"a.png", "b.png"}));
}

// A link the project had before the run is followed, as always; one that appears during it
// in the place of a missing folder is refused, not followed.
TEST_F(OutputFoldersTest, OnlyALinkThereBeforeTheRunIsFollowed) {
    const fs::path shared = temp / "shared";
    fs::create_directory(shared);
    fs::create_directory_symlink(shared, project / "CharSet");
    OutputFolders folders(project.string(), index);
    write(folders, itCharSet, "hero.png");
    EXPECT_EQ(namesIn(shared), std::vector<std::string>{"hero.png"});

    fs::create_directory_symlink(outside, project / "Picture");
    try {
        write(folders, itPicture, "a.png");
        ADD_FAILURE() << "the link was followed";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.message(), "Cannot create the folder " + (project / "Picture").string() +
                                   ": a symbolic link is in its place");
    }
    EXPECT_TRUE(fs::is_empty(outside));
}

// A folder removed during the run is made again, as it was made when missing at the start.
TEST_F(OutputFoldersTest, AFolderRemovedDuringTheRunIsMadeAgain) {
    OutputFolders folders(project.string(), index);
    write(folders, itSystem, "a.png");
    fs::remove_all(project / "System");
    write(folders, itSystem, "b.png");
    EXPECT_EQ(namesIn(project / "System"), std::vector<std::string>{"b.png"});
}
