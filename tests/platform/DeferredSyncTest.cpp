#include "platform/DeferredSync.h"
#include "platform/AtomicFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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
