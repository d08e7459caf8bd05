// Runs the real pelmora-import where threads cannot be started.
#include "GameProject.h"
#include "support/ImageFiles.h"

#include <cstring>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

bool threadLimitBinds() {
    return ::getuid() == 0;
}

class ResourceLimit : public GameProject {
protected:
    void SetUp() override {
        GameProject::SetUp();
        // More than the workers may run ahead of the listing, so that they have to wait.
        for (int i = 0; i < kFiles; ++i) {
            writeBmp(source / numberedName("s", i, ".bmp"), 160, 80);
        }
    }

    // The run as another user, with at most `limit` threads of that user where one is given.
    ChildOutcome runLimited(std::vector<std::string> args, std::optional<rlim_t> limit,
                            std::optional<rlim_t> stack = std::nullopt) const {
        openToOthers(temp.path());
        std::filesystem::permissions(project, std::filesystem::perms::all);
        ChildSetup setup;
        setup.asAnotherUser = true;
        setup.processLimit = limit;
        setup.stackLimit = stack;
        // LeakSanitizer's check at exit needs a thread of its own, which the limit forbids.
        setup.environment = {asanOptionsWith("detect_leaks=0")};
        return run(std::move(args), setup);
    }

    static constexpr int kFiles = 12;
};

// The limit counts the threads of the user; root is exempt, so the run is another user's. With
// 1 no worker starts, with 3 two of the four asked for.
TEST_F(ResourceLimit, ARunWithFewerThreadsThanAskedForFinishesEveryFile) {
    if (!threadLimitBinds()) {
        GTEST_SKIP() << "a thread limit that binds needs root";
    }
    for (const rlim_t limit : {1, 3}) {
        fs::remove_all(project / "System");
        const ChildOutcome r = runLimited({"--jobs", "4", source.string()}, limit);
        ASSERT_FALSE(r.hung) << "limit " << limit;
        EXPECT_EQ(r.exitStatus, 0) << "limit " << limit << ": " << r.err;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = numberedName("s", i, ".png");
            EXPECT_TRUE(fs::exists(project / "System" / name)) << "limit " << limit << ": " << name;
        }
    }
}

// Where no thread can start, the run's own thread reads and converts every file, also on
// the smallest stack a user may set (64 KiB): no big buffer lives on the stack.
TEST_F(ResourceLimit, WhereNoThreadStartsASmallStackIsEnough) {
    if (!threadLimitBinds()) {
        GTEST_SKIP() << "a thread limit that binds needs root";
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program's frames are larger";
#endif
    const fs::path photo = temp.path() / "kodim02.jpg";
    fs::copy_file(sampleFile("photos/jpeg/kodim02.jpg"), photo);
    const ChildOutcome r = runLimited(
        {"--jobs", "1", "--category", "Picture", photo.string(), source.string()}, 1, 64u << 10);
    EXPECT_EQ(r.signal, 0) << strsignal(r.signal);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(fs::exists(project / "Picture/kodim02.png"));
}

// A photograph's fit and remap lend their work to idle cores; where no helper thread can
// start, the run's own thread does it all, with the same bytes.
TEST_F(ResourceLimit, WhereNoHelperStartsAPhotographGetsTheSameBytes) {
    if (!threadLimitBinds()) {
        GTEST_SKIP() << "a thread limit that binds needs root";
    }
    const fs::path photo = temp.path() / "kodim01.jpg";
    fs::copy_file(sampleFile("photos/jpeg/kodim01.jpg"), photo);
    const fs::path output = project / "Picture/kodim01.png";
    std::vector<std::uint8_t> helped;
    for (const std::optional<rlim_t> limit : {std::optional<rlim_t>(), std::optional<rlim_t>(1)}) {
        fs::remove_all(project / "Picture");
        const ChildOutcome r =
            runLimited({"--jobs", "1", "--category", "Picture", photo.string()}, limit);
        ASSERT_FALSE(r.hung);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        if (!limit) {
            helped = readFileBytes(output);
        } else {
            EXPECT_EQ(readFileBytes(output), helped) << "no helper could start";
        }
    }
}

} // namespace
