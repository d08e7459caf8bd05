// The user's trash, in a folder of the test: each copy is restored by hand, reading its
// .trashinfo as a file manager does.
#include "platform/Trash.h"
#include "platform/Exceptions.h"
#include "platform/OpenFolder.h"
#include "support/TestSupport.h"
#include "support/TestTrash.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace pelmora;
using namespace pelmora::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file-size limit on this process, as a nearly full disk refuses more bytes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the test
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*handler_)(int) = SIG_DFL;
};

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(charSet);
        folder = OpenFolder::open(charSet.string());
        ASSERT_NE(folder, nullptr);
    }

    // Copies the file `name` into the trash and expects it refused, saying `why`: the file
    // stays, and the trash holds nothing of it.
    void expectRefused(const std::string& name, const std::string& why) {
        const Bytes before = readFileBytes(charSet / name);
        try {
            copyToTrash(*folder, name);
            ADD_FAILURE() << "the trash took it";
        } catch (const EWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        EXPECT_EQ(readFileBytes(charSet / name), before);
        EXPECT_EQ(trash.fileNames(), std::vector<std::string>());
        EXPECT_EQ(trash.infoNames(), std::vector<std::string>());
    }

    TempDir temp;
    fs::path charSet = temp / "Game" / "CharSet";
    TestTrash trash{temp / "data"};
    std::shared_ptr<const OpenFolder> folder;
};

} // namespace

// Restore by hand: the copy goes back to the path its .trashinfo names, with its bytes,
// permissions and modification time; names that need it are escaped in that path.
TEST_F(TrashTest, ACopyGoesBackWhereItsInfoSays) {
    const std::pair<std::string, std::string> names[] = {
        {"Actor1.png", "Actor1.png"},
        {"my hero.png", "my%20hero.png"},
        {"Zo\xc3\xab.png", "Zo%C3%AB.png"},
        {"100%.png", "100%25.png"},
    };
    for (const auto& [name, escaped] : names) {
        SCOPED_TRACE(name);
        const fs::path original = charSet / name;
        const Bytes bytes = {1, 2, 3, static_cast<std::uint8_t>(name.size())};
        writeFileBytes(original, bytes);
        fs::permissions(original, fs::perms(0640));
        const auto modified = fs::file_time_type::clock::now() - std::chrono::hours(48);
        fs::last_write_time(original, modified);

        EXPECT_EQ(copyToTrash(*folder, name), (trash.files() / name).string());
        EXPECT_EQ(readFileBytes(original), bytes) << "the file itself stays";
        const TrashInfo info = trash.infoOf(name);
        EXPECT_EQ(info.path, (fs::canonical(charSet) / name).string());
        EXPECT_EQ(info.escapedPath.substr(info.escapedPath.rfind('/') + 1), escaped);
        EXPECT_FALSE(info.deletionDate.empty()) << "2026-01-31T12:34:56";

        fs::remove(original);
        fs::rename(trash.files() / name, info.path);
        EXPECT_EQ(readFileBytes(original), bytes);
        EXPECT_EQ(fs::status(original).permissions(), fs::perms(0640));
        EXPECT_EQ(fs::last_write_time(original), modified);
    }
}

// A name the trash holds already, with or without its info, gets a number before its
// extension; each copy has its own info.
TEST_F(TrashTest, ATakenNameGetsANumber) {
    fs::create_directories(trash.files());
    writeFileBytes(trash.files() / "Actor1.3.png", {9}); // left without its info
    for (std::uint8_t round = 1; round <= 3; ++round) {
        writeFileBytes(charSet / "Actor1.png", {round});
        copyToTrash(*folder, "Actor1.png");
    }
    EXPECT_EQ(trash.fileNames(), (std::vector<std::string>{"Actor1.2.png", "Actor1.3.png",
                                                           "Actor1.4.png", "Actor1.png"}));
    EXPECT_EQ(trash.infoNames(),
              (std::vector<std::string>{"Actor1.2.png.trashinfo", "Actor1.4.png.trashinfo",
                                        "Actor1.png.trashinfo"}));
    EXPECT_EQ(readFileBytes(trash.files() / "Actor1.png"), Bytes{1});
    EXPECT_EQ(readFileBytes(trash.files() / "Actor1.2.png"), Bytes{2});
    EXPECT_EQ(readFileBytes(trash.files() / "Actor1.3.png"), Bytes{9});
    EXPECT_EQ(readFileBytes(trash.files() / "Actor1.4.png"), Bytes{3});
    EXPECT_EQ(trash.infoOf("Actor1.4.png").path, (fs::canonical(charSet) / "Actor1.png").string());
}

TEST_F(TrashTest, ALinkIsCopiedAsTheSameLink) {
    fs::create_symlink("../elsewhere.png", charSet / "Link.png");
    copyToTrash(*folder, "Link.png");
    EXPECT_TRUE(fs::is_symlink(trash.files() / "Link.png"));
    EXPECT_EQ(fs::read_symlink(trash.files() / "Link.png"), "../elsewhere.png");
}

TEST_F(TrashTest, WithoutAHomeThereIsNoTrash) {
    writeFileBytes(charSet / "Actor1.png", {1});
    const ScopedEnv relative("XDG_DATA_HOME", "data"); // relative: not taken
    const ScopedEnv noHome("HOME", nullptr);
    expectRefused("Actor1.png", "there is no home folder for the trash");
}

TEST_F(TrashTest, AFileInTheTrashsPlaceRefusesIt) {
    writeFileBytes(charSet / "Actor1.png", {1});
    fs::create_directories(temp / "data");
    writeFileBytes(temp / "data" / "Trash", {0});
    expectRefused("Actor1.png", (temp / "data" / "Trash" / "files").string() + ": Not a directory");
}

// The disk takes the small .trashinfo but not the copy.
TEST_F(TrashTest, AFullDiskRefusesIt) {
    writeFileBytes(charSet / "Actor1.png", Bytes(std::size_t(1) << 16, 7));
    const FileSizeLimit nearlyFull(4096);
    expectRefused("Actor1.png", "File too large");
}
