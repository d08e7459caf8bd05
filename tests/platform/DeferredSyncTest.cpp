#include "platform/DeferredSync.h"
#include "platform/AtomicFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelmora;
using namespace pelmora::test;
using Bytes = std::vector<std::uint8_t>;

// A file deleted after its run wrote it is nothing to sync; one whose place something else
// took fails the sync with its name, and that something is not opened. The folders are
// synced where they were written, wherever their paths lead now.
TEST(DeferredSync, SkipsRemovedFilesAndNamesTheOneItCannotReach) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Picture");
    const auto kept = dir / "Picture" / "kept.png";
    const auto removed = dir / "removed.png";
    DeferredSync durable;
    for (const auto& path : {kept, removed}) {
        writeFileAtomically(path.string(), [](ByteSink& sink) { sink.write(Bytes{1}); });
    }
    std::filesystem::remove(removed);
    std::filesystem::rename(kept, dir / "elsewhere.png");
    std::filesystem::create_symlink("../elsewhere.png", kept); // would sync if followed
    std::filesystem::rename(dir / "Picture", dir / "Moved");
    writeFileBytes(dir / "Picture", Bytes{0});
    const std::vector<DeferredSync::Refusal> refusals = durable.syncEach();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].path, kept.string());
    EXPECT_NE(refusals[0].message.find(std::strerror(ELOOP)), std::string::npos)
        << refusals[0].message;
}

// A pipe put in a written file's place does not keep the run waiting for a writer. Should
// the sync wait all the same, a writer comes after a bound far above any plausible slowness,
// so that the test fails instead of hanging.
TEST(DeferredSync, APipeInAFilesPlaceDoesNotKeepItWaiting) {
    TempDir dir;
    const auto written = dir / "Title.png";
    DeferredSync durable;
    writeFileAtomically(written.string(), [](ByteSink& sink) { sink.write(Bytes{1}); });
    std::filesystem::remove(written);
    ASSERT_EQ(::mkfifo(written.c_str(), 0600), 0) << std::strerror(errno);
    std::future<std::vector<DeferredSync::Refusal>> synced =
        std::async(std::launch::async, [&] { return durable.syncEach(); });
    const bool waited = synced.wait_for(std::chrono::seconds(60)) == std::future_status::timeout;
    if (waited) {
        const int writer = ::open(written.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        synced.wait();
        ::close(writer);
    }
    EXPECT_FALSE(waited) << "the sync waited for a writer to the pipe";
    synced.get();
}
