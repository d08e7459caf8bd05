/*
 * Checks that a file is replaced as a whole or not at all. The bytes go to a locked temporary file
 * in the target's folder, and a rename at commit puts it in place, so the previous file stays
 * intact until then. Some tests pass a writing callback to writeFileAtomically, and the last one
 * drives AtomicFile by hand with write and commit. Contents, permissions and the number of folder
 * entries are checked on disk, where a leftover temporary file would raise the count.
 */
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The empty braces become a default directory_iterator, which marks the end.
std::size_t entriesIn(const TempDir& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. Since stat
// follows links, a caller has to check for a link separately.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat s {};
    EXPECT_EQ(stat(path.c_str(), &s), 0);
    return s.st_mode & 07777;
}

// The umask can only be read through this call by setting it, so it is put back at once. It
// belongs to the whole process: a file made by another thread in between would be created with no
// mask.
mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

TEST(AtomicFile, CommitReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const auto path = dir / "CharSet.png";
    // The old content is far longer than the three new bytes, so any tail left from writing over
    // it would show.
    writeFileBytes(path, Bytes(5000, 'o'));
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    writeFileAtomically(path.string(), [](ByteSink& sink) {
        sink.write(Bytes{1, 2});
        sink.write(Bytes{3});
    });
    EXPECT_EQ(readFileBytes(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(entriesIn(dir), 1u);
}

// A replaced file's mode comes only from a regular file in the folder, without its set-id
// bits: a link in its place to a file elsewhere gives nothing of that file's mode.
TEST(AtomicFile, OnlyARegularFileGivesItsModeAndNeverSetIdBits) {
    TempDir dir, outside;
    const auto elsewhere = outside / "tool";
    writeFileBytes(elsewhere, Bytes{4});
    std::filesystem::permissions(elsewhere, std::filesystem::perms(06777));
    // Mode 06755 loses its 06000 set-id bits and leaves 0755. The link counts as no earlier file,
    // so the result has the mode of a new one, 0644 under a umask of 022.
    const struct {
        const char* name;
        std::optional<mode_t> regularMode; // a regular file of that mode, else a link
        mode_t expected;
    } cases[] = {{"set-id file", 06755, 0755},
                 {"link to a set-id file", std::nullopt, 0666 & ~currentUmask()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "Monster.png";
        // Removes the link or file of the previous case, not a link's target; create_symlink would
        // fail on a name already taken.
        std::filesystem::remove(path);
        if (c.regularMode) {
            writeFileBytes(path, Bytes{5});
            // The mode is set after the write because writing to a file can clear its set-id bits.
            ASSERT_EQ(chmod(path.c_str(), *c.regularMode), 0);
        } else {
            std::filesystem::create_symlink(elsewhere, path);
        }
        writeFileAtomically(path.string(), [](ByteSink& sink) { sink.write(Bytes{6}); });
        // The rename replaces the link itself, so the file it pointed to keeps its content and
        // mode.
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_EQ(modeOf(path), c.expected);
        EXPECT_EQ(readFileBytes(elsewhere), Bytes{4});
        EXPECT_EQ(modeOf(elsewhere), 06777u);
    }
}

TEST(AtomicFile, NewFileGetsTheUsualPermissions) {
    TempDir dir;
    const auto path = dir / "new.xyz";
    writeFileAtomically(path.string(), [](ByteSink& sink) { sink.write(Bytes{9}); });
    EXPECT_EQ(readFileBytes(path), Bytes{9});
    EXPECT_EQ(modeOf(path), 0666u & ~currentUmask());
}

TEST(AtomicFile, FileNotCommittedLeavesThePreviousOneAndNoTemporaryFile) {
    TempDir dir;
    const auto path = dir / "Title.png";
    writeFileBytes(path, Bytes{7, 7, 7});
    EXPECT_THROW(writeFileAtomically(path.string(),
                                     [](ByteSink& sink) {
                                         sink.write(Bytes(100000, 1));
                                         // Thrown after data was written, and expected to reach
                                         // the caller with its type unchanged.
                                         throw EInvalidGraphic("encoder failed");
                                     }),
                 EInvalidGraphic);
    EXPECT_EQ(readFileBytes(path), (Bytes{7, 7, 7}));
    EXPECT_EQ(entriesIn(dir), 1u);
}

// Another run's sweep leaves a temporary file alone while its lock is held.
TEST(AtomicFile, TheTemporaryFileIsLockedWhileItIsWritten) {
    TempDir dir;
    const auto path = dir / "Faces.png";
    writeFileAtomically(path.string(), [&](ByteSink& sink) {
        sink.write(Bytes{1});
        std::size_t temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            // A flock lock belongs to the open file description, so this fresh open conflicts with
            // the writer's lock even within one process. A shared request is refused only while an
            // exclusive lock is held.
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_NE(::flock(fd, LOCK_SH | LOCK_NB), 0) << entry.path();
            EXPECT_EQ(errno, EWOULDBLOCK);
            ::close(fd);
            ++temporaries;
        }
        // The target does not exist yet, so the temporary file is the only entry.
        EXPECT_EQ(temporaries, 1u);
    });
    EXPECT_EQ(readFileBytes(path), Bytes{1});
}

TEST(AtomicFile, FailuresNameTheTargetAndLeaveNothingBehind) {
    TempDir dir;
    const auto missing = dir / "no such folder" / "a.png";
    try {
        // The missing folder is noticed in the constructor, before anything is written.
        AtomicFile file(missing.string());
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Datei " + missing.string() +
                                   " kann nicht erstellt werden. No such file or directory");
    }
    // A folder in the way makes the final rename fail; the folder stays as it was.
    const auto folder = dir / "Picture.png";
    std::filesystem::create_directory(folder);
    // Opening and writing succeed although a folder has the target's name, since that name is not
    // touched before commit.
    AtomicFile file(folder.string());
    file.write(Bytes{1});
    try {
        file.commit();
        ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.message().rfind("Datei " + folder.string() + " kann nicht geschrieben", 0), 0u)
            << e.message();
    }
    // After a failed commit the object takes no more data.
    EXPECT_THROW(file.write(Bytes{2}), EWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
