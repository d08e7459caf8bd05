// Watches the real pelmora-import's system calls: outputs are renamed into place without a
// flush each, and the run waits for the disk once, after the last file and before it says
// how it went.
#include "GameProject.h"
#include "support/ImageFiles.h"
#include "support/SyncTrace.h"

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

class Durability : public GameProject {};

} // namespace

TEST_F(Durability, OutputsAreSyncedOnceAtTheEndBeforeTheSummary) {
    if (straceProgram().empty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    std::vector<std::string> args = syncTraceArgs(temp / "calls");
    args.insert(args.end(),
                {PELMORA_IMPORT_PROGRAM, "--project", project.string(), "--category", "Picture"});
    std::vector<std::string> outputs;
    for (const char* name : {"a", "b", "c"}) {
        writeBmp(temp / (std::string(name) + ".bmp"), 64, 64);
        args.push_back((temp / (std::string(name) + ".bmp")).string());
        outputs.push_back((project / "Picture" / (std::string(name) + ".png")).string());
    }
    const ChildOutcome outcome = runChild(straceProgram(), args);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    expectSyncedOnceAtTheEnd(temp / "calls", outputs,
                             {(project / "Picture").string(), project.string()}, "imported 3");
}
