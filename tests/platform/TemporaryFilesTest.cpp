/*
 * Checks that a file being written leaves nothing behind when a signal ends the process, and that
 * temporary names stay short. Signals are raised in a forked child, which must die from them while
 * the test reads its status and counts the entries left in the folder.
 */
#include "platform/TemporaryFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelmora;
using namespace pelmora::test;

namespace {

std::size_t entriesIn(const TempDir& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

// Starts a child that holds a half-written file in `dir` when `signal` arrives; its exit
// status, as waitpid gives it.
int statusOfChildSignalledWhileWriting(const TempDir& dir, int signal) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Called after the fork, so the signal handling of the test process itself stays as it
        // was.
        removeTemporaryFilesOnTermination();
        AtomicFile file((dir / "Hero.png").string());
        const std::uint8_t half[] = {1, 2, 3};
        file.write(half);
        ::raise(signal);
        ::_exit(0); // not reached when the signal ends the process
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

TEST(TemporaryFiles, TerminationSignalsRemoveTheFileBeingWritten) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const int status = statusOfChildSignalledWhileWriting(dir, signal);
        // The clean-up has to let the signal take its effect; a plain exit would hide from a
        // parent process why the child ended.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the signal still ends the process";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(entriesIn(dir), 0u) << "signal " << signal;
    }
}

TEST(TemporaryFiles, TheNameDoesNotGrowWithTheTarget) {
    TempDir dir;
    const std::string name = temporaryFileName();
    EXPECT_EQ(name.rfind('.', 0), 0u) << "hidden";
    EXPECT_NE(name.find(std::to_string(::getpid())), std::string::npos);
    EXPECT_LT(name.size(), 32u);
    // File names on common Linux file systems end at 255 bytes. A temporary name made of these 250
    // characters plus a suffix could pass that limit, so it must not be built from the target's
    // name.
    const std::string longName(250, 'x');
    EXPECT_NO_THROW(writeFileAtomically((dir / longName).string(), [](ByteSink& sink) {
        sink.write(std::vector<std::uint8_t>{1});
    }));
    EXPECT_TRUE(std::filesystem::exists(dir / longName));
}
