// A failed write must never cost the user the file that was there before.
#include "OutputTestSupport.h"
#include "imagefile/PngOutput.h"
#include "imagefile/XYZ.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelmora;
using namespace pelmora::test;

namespace {

// Exit codes of the child. Zero stands for the outcome the tests hope for, an Exception, so a body
// that returns normally counts as a failure.
constexpr int kRaised = 0;
constexpr int kNoError = 1;
constexpr int kForeignError = 2;
constexpr int kCannotSetUp = 77;

// An exit code of 128 or more means that a signal ended the child, for example 139 for signal 11.
// The message stays empty unless the body threw an Exception.
struct ChildResult {
    int exitCode = -1;
    std::string message; // what the child's exception said
};

// Runs `body` in a child process, so that limits and identities it takes stay there.
ChildResult runInChild(const std::function<void()>& body) {
    // The pipe is the way back for the text of the exception: memory is separate after the fork,
    // so a string filled in the child would never reach the parent.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int code = kNoError;
        try {
            body();
        } catch (const Exception& e) {
            const std::string text = e.message();
            (void)!write(pipeEnds[1], text.data(), text.size());
            code = kRaised;
        } catch (...) {
            code = kForeignError;
        }
        // _exit ends the child without running destructors or exit handlers, so the copies of the
        // parent's objects, such as the test's temporary folder, are not torn down from here and
        // buffered output is not printed twice.
        _exit(code);
    }
    // The parent has to close its own writing end, or the read loop below would never see the end
    // of the data.
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[256];
    ssize_t got;
    // Reading to the end comes before waitpid: a child blocked on a full pipe could not exit, and
    // the parent would wait for it forever.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.message.append(buffer, std::size_t(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// One row per output format, so that every test below runs the same checks on both. badLevel is
// the first level above the accepted range, and save() uses level 0.
struct Writer {
    const char* name;
    const char* fileName;
    void (*saveAtLevel)(const Bitmap&, const std::string&, int);
    int badLevel;
    const char* badLevelMessage;

    void save(const Bitmap& bitmap, const std::string& path) const { saveAtLevel(bitmap, path, 0); }
};

const Writer kWriters[] = {
    {"PNG", "Battle.png", SaveAsPNG, 10, "Compression level 10 is outside 0 to 9"},
    {"XYZ", "Battle.xyz", SaveAsXYZ, 4, "XYZ compression level 4 is outside 0 to 3"},
};

// At 400 × 300 the image is far larger than the 50 × 40 one in previousFile and has a different
// pattern, so a replaced file would show in the byte comparison. The cast keeps the low 8 bits of
// x ^ y.
Bitmap newImage() {
    return workingBitmap(400, 300, [](int x, int y) { return std::uint8_t(x ^ y); });
}

// Writes a first, good file and returns its bytes.
std::vector<std::uint8_t> previousFile(const Writer& writer, const std::string& path) {
    writer.save(workingBitmap(50, 40, [](int x, int) { return std::uint8_t(x); }), path);
    return readFileBytes(path);
}

// Checks both halves of the promise: the old bytes are still there, and the folder holds exactly
// one entry, so nothing half-written stays beside the file.
void expectOnlyTheUntouchedFile(const TempDir& dir, const std::filesystem::path& path,
                                const std::vector<std::uint8_t>& before) {
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "a temporary file was left behind";
}

} // namespace

TEST(AtomicWrite, WriteCutShortByTheFileSizeLimitKeepsThePreviousFile) {
    for (const Writer& writer : kWriters) {
        // Within the first bytes, within the first block and in the second block.
        for (rlim_t limit : {4, 500, 100000}) {
            SCOPED_TRACE(std::string(writer.name) + ", limit " + std::to_string(limit));
            TempDir dir;
            const auto path = dir / writer.fileName;
            // Written by the parent before any limit exists; the limit is set in the child alone
            // and cannot cut this file short.
            const auto before = previousFile(writer, path.string());
            const ChildResult result = runInChild([&] {
                std::signal(SIGXFSZ, SIG_IGN); // fail with EFBIG instead of dying
                const rlimit fileSize{limit, limit};
                if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
                    _exit(kCannotSetUp);
                }
                writer.save(newImage(), path.string());
            });
            EXPECT_EQ(result.exitCode, kRaised) << result.message;
            // The limit applies to regular files and not to pipes, so the message arrives whole
            // even at 4 bytes. It has to name the file the caller asked for.
            EXPECT_NE(result.message.find(path.string()), std::string::npos) << result.message;
            expectOnlyTheUntouchedFile(dir, path, before);
        }
    }
}

TEST(AtomicWrite, FolderThatRefusesTheFileKeepsThePreviousFile) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        const auto path = dir / writer.fileName;
        const auto before = previousFile(writer, path.string());
        // Read and search without write permission: the existing file stays readable, but no entry
        // can be added to the folder or renamed in it. This has to follow previousFile, which
        // still needs to create its file.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
        // Identity is dropped in the child because a process that gave up root cannot take it
        // back. The group goes first, since setgid would be refused once the user is no longer
        // root.
        const ChildResult result = runInChild([&] {
            // Root writes anywhere; an ordinary user is refused by the folder's permissions.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(kCannotSetUp);
            }
            writer.save(newImage(), path.string());
        });
        // Restored before anything can leave the test, the skip below included, so that the folder
        // can be emptied and removed again.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
        if (result.exitCode == kCannotSetUp) {
            GTEST_SKIP() << "cannot drop root privileges here";
        }
        EXPECT_EQ(result.exitCode, kRaised) << result.message;
        // rfind with position 0 can match only at the start, so this is a prefix test; whatever
        // reason follows the sentence is left open.
        EXPECT_EQ(
            result.message.rfind("Datei " + path.string() + " kann nicht erstellt werden.", 0), 0u)
            << result.message;
        expectOnlyTheUntouchedFile(dir, path, before);
    }
}

// Here the input itself is refused: wrong depth, too short a palette, or a level outside the
// range. The messages are compared whole, which also proves that each case fails for its own
// reason and not for an earlier one.
TEST(AtomicWrite, RefusedInputLeavesThePreviousFile) {
    Bitmap fewColors = newImage();
    fewColors.setPalette(Palette(std::vector<PaletteEntry>(16)));
    for (const Writer& writer : kWriters) {
        const std::string prefix =
            "Cannot save as " + std::string(writer.name) + ": the image has ";
        struct Case {
            Bitmap bitmap;
            int level;
            std::string message;
        };
        const Case cases[] = {
            {Bitmap(4, 4), 0, prefix + "24 bits per pixel, 8 are needed"},
            {fewColors, 0, prefix + "16 palette colours, 256 are needed"},
            {newImage(), writer.badLevel, writer.badLevelMessage},
        };
        TempDir dir;
        const auto path = dir / writer.fileName;
        const auto before = previousFile(writer, path.string());
        // The cases share one folder and one previous file, so the check after each of them also
        // shows which refusal did the damage. ADD_FAILURE does not leave the loop, and the files
        // are checked even when no error came.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ": " + c.message);
            try {
                writer.saveAtLevel(c.bitmap, path.string(), c.level);
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), c.message);
            }
            expectOnlyTheUntouchedFile(dir, path, before);
        }
    }
}
