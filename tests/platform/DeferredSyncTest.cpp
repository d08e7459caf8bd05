#include "platform/DeferredSync.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace pelmora;
using namespace pelmora::test;
using Bytes = std::vector<std::uint8_t>;

// A file deleted after its run wrote it is nothing to sync; a file the disk can no longer
// reach fails the sync with its name.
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
    std::filesystem::rename(dir / "Picture", dir / "Moved");
    writeFileBytes(dir / "Picture", Bytes{0}); // its folder is now a file: ENOTDIR
    try {
        durable.sync();
        ADD_FAILURE() << "the sync went through";
    } catch (const EWriteError& e) {
        EXPECT_NE(e.message().find(kept.string()), std::string::npos) << e.message();
        EXPECT_NE(e.message().find(std::strerror(ENOTDIR)), std::string::npos) << e.message();
    }
}
