// The real pelmora-import says what went wrong, in words that fit, and never claims a success
// it did not have.
#include "GameProject.h"
#include "support/ImageFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

// Puts one good bitmap beside the project, so each test here has a valid image to pass and a
// failure comes from the output or the folder under test.
class ClearAnswers : public GameProject {
protected:
    void SetUp() override {
        GameProject::SetUp();
        writeBmp(source / "a.bmp", 160, 80);
    }
};

TEST_F(ClearAnswers, AListingThatCannotBeWrittenFailsTheRun) {
    // Both modes print a listing, so a failed write has to turn the status to 1 in the real run as
    // well as in the dry one.
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> args{(source / "a.bmp").string()};
        if (dryRun) {
            args.insert(args.begin(), "--dry-run");
        }
        ChildSetup setup;
        // On Linux this device opens normally and refuses every write with ENOSPC, so the error
        // appears only when the listing is written or flushed.
        setup.stdoutFile = "/dev/full";
        const ChildOutcome r = run(args, setup);
        EXPECT_EQ(r.exitStatus, 1) << "dry run " << dryRun << ": " << r.err;
        EXPECT_NE(
            r.err.find("cannot write to standard output: " + std::string(std::strerror(ENOSPC))),
            std::string::npos)
            << r.err;
    }
}

TEST_F(ClearAnswers, AFileInPlaceOfTheCategoryFolderIsNamedAsSuch) {
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // program starts. The test relies on the bitmap being sorted into System.
    std::ofstream(project / "System") << "not a folder";
    const ChildOutcome r = run({(source / "a.bmp").string()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("Cannot create the folder " + (project / "System").string() +
                         ": a file of that name is in its place"),
              std::string::npos)
        << r.err;
}

TEST_F(ClearAnswers, AProjectFolderThatIsNotThereIsNotCalledAFolderWithoutAProject) {
    std::ofstream(temp.path() / "file") << "a file";
    const struct {
        std::string folder;
        std::string answer;
    } cases[] = {
        {(temp.path() / "missing").string(), std::strerror(ENOENT)},
        {(temp.path() / "file").string(), "not a folder"},
        {source.string(), "Directory does not contain an RM2k project."},
    };
    for (const auto& c : cases) {
        // Calls runChild directly, because each case needs its own --project.
        const ChildOutcome r =
            runChild(PELMORA_IMPORT_PROGRAM, {"--project", c.folder, (source / "a.bmp").string()});
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_NE(r.err.find(c.folder + ": " + c.answer), std::string::npos) << r.err;
    }
}

// A folder this user may not enter is called so, not a folder without a project; a name
// with a newline is written escaped, as file names are.
TEST_F(ClearAnswers, AProjectFolderThatCannotBeEnteredSaysPermissionAndNamesAreEscaped) {
    const fs::path odd = temp.path() / "new\nline";
    fs::create_directory(odd);
    const ChildOutcome named =
        runChild(PELMORA_IMPORT_PROGRAM, {"--project", odd.string(), (source / "a.bmp").string()});
    EXPECT_EQ(named.exitStatus, 2);
    // The newline byte must come out as a backslash and an n. The colon after it shows that the
    // name ends there, whatever answer follows.
    EXPECT_NE(named.err.find(temp.path().string() + "/new\\nline: "), std::string::npos)
        << named.err;

    // The skip stands after the escaping check, so that half still runs for an ordinary user.
    if (::getuid() != 0) {
        GTEST_SKIP() << "running as another user needs root";
    }
    const fs::path closed = temp.path() / "closed";
    fs::create_directory(closed);
    std::ofstream(closed / "RPG_RT.ini") << "[RPG_RT]\r\n";
    // Only the owner may enter now. The folders around it are opened next, so that the refusal
    // comes from this folder and not from one above it.
    fs::permissions(closed, fs::perms::owner_all);
    openToOthers(temp.path());
    openToOthers(source);
    ChildSetup setup;
    setup.asAnotherUser = true;
    const ChildOutcome r = runChild(
        PELMORA_IMPORT_PROGRAM, {"--project", closed.string(), (source / "a.bmp").string()}, setup);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find(closed.string() + ": " + std::strerror(EACCES)), std::string::npos)
        << r.err;
}

TEST_F(ClearAnswers, AFolderWithoutImageFilesIsNamed) {
    const fs::path empty = temp.path() / "empty";
    fs::create_directory(empty);
    std::ofstream(empty / "notes.txt") << "no image here";
    const ChildOutcome r = run({empty.string(), (source / "a.bmp").string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("warning: " + empty.string() + ": no image files in this folder"),
              std::string::npos)
        << r.err;
    // Only a folder named as an argument earns the warning, not the one that a named file lies in.
    EXPECT_EQ(r.err.find(source.string() + ": no image"), std::string::npos) << r.err;
}

} // namespace
