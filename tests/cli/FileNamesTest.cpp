// Odd file names through the real pelmora-import: names that collide, names without a stem,
// paths too long for the system and names holding control characters.
#include "GameProject.h"
#include "support/ImageFiles.h"

#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

class FileNames : public GameProject {};

// With the category folder made by the run and with it there before: then the run finds
// the first output only if it keeps its index of that folder up to date.
TEST_F(FileNames, TwoSourcesOfOneOutputAreReportedAndTheLaterWins) {
    // The names of a pair differ only in case and both pictures have the size of a System file, so
    // A.bmp and a.BMP claim one output there.
    const struct {
        std::vector<std::string> names;
        bool folderBefore;
    } cases[] = {{{"d1/A.bmp", "d2/a.BMP"}, false},
                 {{"Mixed.bmp", "mixed.Bmp"}, false},
                 {{"d1/A.bmp", "d2/a.BMP"}, true}};
    for (const auto& [names, folderBefore] : cases) {
        fs::remove_all(source);
        // Outputs of the case before would be counted below, and the run would meet them as files
        // the project has already.
        fs::remove_all(project / "System");
        if (folderBefore) {
            fs::create_directory(project / "System");
        }
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            fs::create_directories((source / name).parent_path());
            writeBmp(source / name, 160, 80);
            paths.push_back((source / name).string());
        }
        // The dry run goes first, while the project has no such output yet; after the real run it
        // would find one. Both must give the same warning and the same count, and a replaced
        // source leaves the exit status at 0.
        for (const bool dryRun : {true, false}) {
            std::vector<std::string> args = paths;
            if (dryRun) {
                args.insert(args.begin(), "--dry-run");
            }
            const ChildOutcome r = run(args);
            EXPECT_EQ(r.exitStatus, 0) << names[0] << " dry run " << dryRun << ": " << r.err;
            EXPECT_NE(r.err.find("warning: " + paths[1] + " replaces " + paths[0]),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.out.find(", replaced by a later file 1,"), std::string::npos) << r.out;
        }
        // Where the file system tells case apart, A.png and a.png could lie side by side. The
        // entries are counted whatever their names, and two would mean that the earlier output was
        // left behind.
        std::size_t outputs = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(project / "System")) {
            ++outputs;
        }
        EXPECT_EQ(outputs, 1u) << names[0] << " folder there before " << folderBefore;
    }
}

// To std::filesystem the whole of ".bmp" is a stem with an empty extension, since a leading dot
// starts no extension. The name must be refused all the same, not turned into a hidden file.
TEST_F(FileNames, ANameThatIsOnlyAnExtensionIsRefused) {
    writeBmp(source / ".bmp", 160, 80);
    const ChildOutcome r = run({(source / ".bmp").string()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("rejected: " + (source / ".bmp").string() +
                         ": The file \".bmp\" has no name before its extension"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(project / "System/.png"));
}

// The project lies so deep that the output's path passes PATH_MAX; its folder does not.
TEST_F(FileNames, DryRunAndRealRunAgreeOnAnOutputPathTooLong) {
    fs::path deep = temp.path();
    // Each round adds a slash and 200 characters. From a start of 30 characters, 19 rounds give
    // 3849; "/Game/System" makes that 3861, which fits in Linux's PATH_MAX of 4096, and the
    // output's slash and 244 characters make it 4106, which does not.
    while (deep.string().size() < PATH_MAX - 260) {
        deep /= std::string(200, 'g');
    }
    fs::create_directories(deep);
    // The project made by SetUp() moves with its RPG_RT.ini, and the member must follow, since
    // run() passes its value as --project.
    fs::rename(project, deep / "Game");
    project = deep / "Game";
    // With its extension the name has 244 characters, under the usual limit of 255 for a single
    // name, so it is the whole path that is too long.
    const fs::path picture = source / (std::string(240, 'p') + ".bmp");
    writeBmp(picture, 160, 80);
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> args{picture.string()};
        if (dryRun) {
            args.insert(args.begin(), "--dry-run");
        }
        const ChildOutcome r = run(args);
        EXPECT_EQ(r.exitStatus, 1) << "dry run " << dryRun;
        EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find(picture.string()), std::string::npos) << r.out;
    }
}

// Made through folder descriptors, since its full path is too long for the usual calls.
class DeepFolders {
public:
    // Each mkdirat() and openat() starts from the folder opened before, so the kernel is handed
    // one short name at a time. The loop ends once the length is past pathLength: from a top of 40
    // characters and a limit of 4296, 22 folders of 201 characters bring it to 4462.
    DeepFolders(const fs::path& top, std::size_t pathLength) {
        fs::create_directory(top);
        descriptors_.push_back(::open(top.c_str(), O_DIRECTORY | O_CLOEXEC));
        for (std::size_t length = top.string().size(); length <= pathLength; length += 201) {
            ::mkdirat(descriptors_.back(), kName.c_str(), 0755);
            descriptors_.push_back(
                ::openat(descriptors_.back(), kName.c_str(), O_DIRECTORY | O_CLOEXEC));
        }
    }
    // Works from the deepest folder up, since only an empty folder can be removed. A file left in
    // the last one would keep the whole chain in place, so removeFile() has to come before. The
    // top folder itself stays.
    ~DeepFolders() {
        for (std::size_t i = descriptors_.size(); i-- > 0;) {
            if (i + 1 < descriptors_.size()) {
                ::unlinkat(descriptors_[i], kName.c_str(), AT_REMOVEDIR);
            }
            ::close(descriptors_[i]);
        }
    }
    // The object owns its descriptors, and a copy would close them a second time.
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;

    // Writes into the deepest folder. A failing ASSERT_GE leaves only this method; the calling
    // test runs on.
    void copyInto(const fs::path& file, const std::string& name) const {
        const std::vector<std::uint8_t> bytes = readFileBytes(file);
        const int fd = ::openat(descriptors_.back(), name.c_str(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
    }
    void removeFile(const std::string& name) const {
        ::unlinkat(descriptors_.back(), name.c_str(), 0);
    }

private:
    const std::string kName = std::string(200, 'd');
    std::vector<int> descriptors_;
};

TEST_F(FileNames, APictureBeyondPathMaxUnderRecursionIsReportedAsFailed) {
    // Kept outside the source folder, so that the recursive run does not also meet the picture by
    // a short path.
    writeBmp(temp.path() / "a.bmp", 160, 80);
    DeepFolders deep(source / "deep", PATH_MAX + 200);
    deep.copyInto(temp.path() / "a.bmp", "a.bmp");
    const ChildOutcome r = run({"-r", source.string()});
    deep.removeFile("a.bmp");
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
}

TEST_F(FileNames, ControlCharactersAreEscapedInTheListing) {
    const std::string name = "two\nlines\x1b\\\xc2\x9b\x9b.bmp";
    writeBmp(source / name, 160, 80);
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> args{(source / name).string()};
        if (dryRun) {
            args.insert(args.begin(), "--dry-run");
        }
        const ChildOutcome r = run(args);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(linesOf(r.out).size(), 2u) << "one line for the file, one for the summary";
        EXPECT_NE(r.out.find("two\\nlines\\x1b\\\\\\u009b\\x9b.bmp"), std::string::npos) << r.out;
    }
}

} // namespace
