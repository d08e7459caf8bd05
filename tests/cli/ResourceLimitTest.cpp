// Runs the real pelmora-import where threads cannot be started.
#include "GameProject.h"
#include "support/ImageFiles.h"

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

class ResourceLimit : public GameProject {
protected:
    void SetUp() override {
        GameProject::SetUp();
        // More than the workers may run ahead of the listing, so that they have to wait.
        for (int i = 0; i < kFiles; ++i) {
            writeBmp(source / numberedName("s", i, ".bmp"), 160, 80);
        }
    }

    static constexpr int kFiles = 12;
};

// The limit counts the threads of the user; root is exempt, so the run is nobody's. With
// 1 no worker starts, with 3 two of the four asked for.
TEST_F(ResourceLimit, ARunWithFewerThreadsThanAskedForFinishesEveryFile) {
    if (::getuid() != 0 || ::getpwuid(65534) == nullptr) {
        GTEST_SKIP() << "a thread limit that binds needs root and the user 65534 (nobody)";
    }
    openToOthers(temp.path());
    fs::permissions(project, fs::perms::all);
    for (const rlim_t limit : {1, 3}) {
        fs::remove_all(project / "System");
        ChildSetup setup;
        setup.asNobody = true;
        setup.processLimit = limit;
        // LeakSanitizer's check at exit needs a thread of its own, which the limit forbids.
        setup.environment = {asanOptionsWith("detect_leaks=0")};
        const ChildOutcome r = run({"--jobs", "4", source.string()}, setup);
        ASSERT_FALSE(r.hung) << "limit " << limit;
        EXPECT_EQ(r.exitStatus, 0) << "limit " << limit << ": " << r.err;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = numberedName("s", i, ".png");
            EXPECT_TRUE(fs::exists(project / "System" / name)) << "limit " << limit << ": " << name;
        }
    }
}

} // namespace
