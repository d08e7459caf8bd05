// Runs the real pelmora-import on file trees that try to trap it, and on requests whose
// honest answer is easy to get wrong.
#include "GameProject.h"
#include "support/ImageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

// The report lines of stdout, without the summary line.
std::vector<std::string> reportLines(const std::string& out) {
    // The summary is taken to be the last line, so a run that printed only a summary gives an
    // empty list, as does one that printed nothing.
    std::vector<std::string> lines = linesOf(out);
    if (!lines.empty()) {
        lines.pop_back();
    }
    return lines;
}

// The last line of stdout up to ", in ", so that the counts can be compared as a whole. Without
// that text the line stays whole, and without any output the result is empty.
std::string summaryOf(const ChildOutcome& r) {
    const std::vector<std::string> lines = linesOf(r.out);
    const std::string last = lines.empty() ? "" : lines.back();
    return last.substr(0, last.find(", in "));
}

class HostileTree : public GameProject {
protected:
    void SetUp() override {
        // The base makes the source folder that the picture goes into, so it has to run first.
        GameProject::SetUp();
        writeBmp(source / "a.bmp", 160, 80); // System
    }
};

} // namespace

// Two links to the folder itself double the paths at each level (l1/l1, l1/l2, l2/l1, l2/l2 and so
// on), so a walk that followed them would not end in any useful time, even though Linux gives up
// on a path after 40 links. The link "up" leads to the parent, from where the source folder can be
// reached again.
TEST_F(HostileTree, LinksBackToAFolderDoNotListItsFilesAgain) {
    fs::create_directory_symlink(".", source / "l1");
    fs::create_directory_symlink(".", source / "l2");
    fs::create_directory_symlink("..", source / "up");
    const ChildOutcome r = run({"-r", "-n", source.string()});
    ASSERT_FALSE(r.hung) << "two links to the folder itself";
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> lines = reportLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    // The one line must name the file by its direct path, not by one through a link.
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), (source / "a.bmp").string());
}

// Opening a FIFO to read blocks until someone opens it to write, and here nobody does. It is given
// once by its own name and once through its folder, since either way could lead to the open.
TEST_F(HostileTree, AFifoNamedLikeAPictureIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((source / "x.png").c_str(), 0644), 0);
    for (const fs::path& path : {source / "x.png", source}) {
        const ChildOutcome r = run({path.string()});
        ASSERT_FALSE(r.hung) << "waiting for a writer on " << path;
        EXPECT_EQ(r.exitStatus, 1) << r.err;
        EXPECT_NE(r.err.find("failed: " + (source / "x.png").string() + ": not a regular file"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_TRUE(fs::exists(project / "System/a.png")) << "the regular file beside it goes in";
}

// The folder is tried both as an argument of its own and as one met by the recursion; either way
// it counts as one failure in the summary and sets the exit status to 1.
TEST_F(HostileTree, AnUnreadableFolderIsAFailureWithItsReason) {
    openToOthers(temp.path());
    const fs::path locked = source / "locked";
    fs::create_directory(locked);
    writeBmp(locked / "b.bmp", 160, 80);
    // Only after the picture is written, since the folder takes no new file from an ordinary user
    // from here on.
    fs::permissions(locked, fs::perms::none);
    ChildSetup setup;
    setup.asAnotherUser = true;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-n", locked.string()}, {"-n", "-r", source.string()}}) {
        const ChildOutcome r = run(args, setup);
        EXPECT_EQ(r.exitStatus, 1) << r.err;
        EXPECT_NE(
            r.err.find("failed: cannot read folder " + locked.string() + ": Permission denied"),
            std::string::npos)
            << r.err;
        EXPECT_NE(summaryOf(r).find("failed 1"), std::string::npos) << r.out;
    }
    // Without this, a user other than root could not empty the folder when the temporary files are
    // removed. The loop uses EXPECT and not ASSERT, so that this line is reached after a failed
    // check too.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(HostileTree, TheSameFileReachedTwiceIsImportedOnce) {
    const std::string file = (source / "a.bmp").string();
    // Joining paths does not normalise them, so the program really gets "src/../src/./a.bmp". With
    // the plain name, the folder and the plain name again, that makes four ways to one file, and
    // the report must have one line for it.
    const std::string roundabout = (source / ".." / "src" / "." / "a.bmp").string();
    const ChildOutcome r = run({file, source.string(), roundabout, file});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(reportLines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(summaryOf(r), "imported 1, uncategorized 0, rejected 0, failed 0");
}

TEST_F(HostileTree, ALongLegalFileNameIsWrittenAsTheDryRunPromised) {
    // Only five characters are left for whatever a temporary name adds to the output's name, so a
    // real run could fail where the dry run saw nothing wrong.
    const std::string stem(246, 'n'); // 250 characters with ".png", under the limit of 255
    writeBmp(source / (stem + ".bmp"), 160, 80);
    const fs::path output = project / "System" / (stem + ".png");
    const ChildOutcome dry = run({"-n", (source / (stem + ".bmp")).string()});
    ASSERT_NE(dry.out.find(output.string()), std::string::npos) << dry.out;
    const ChildOutcome r = run({(source / (stem + ".bmp")).string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(fs::exists(output));
}

// The errors come in the order of the arguments. A path that cannot be opened is "failed" with the
// system's reason, while a file that can be read but holds no picture is "rejected".
TEST_F(HostileTree, EachMissingOrUnreadablePathSaysWhy) {
    openToOthers(temp.path());
    const fs::path secret = source / "secret.bmp";
    writeBmp(secret, 160, 80);
    // This needs no undoing, unlike a locked folder: removing a file takes rights on its folder,
    // not on the file.
    fs::permissions(secret, fs::perms::none);
    const fs::path broken = source / "broken.png";
    std::ofstream(broken) << "not a picture";
    ChildSetup setup;
    setup.asAnotherUser = true;
    const ChildOutcome r = run({"-n", "no_such_folder/", secret.string(), broken.string()}, setup);
    EXPECT_EQ(r.exitStatus, 1);
    const std::vector<std::string> errors = linesOf(r.err);
    ASSERT_EQ(errors.size(), 3u) << r.err;
    EXPECT_EQ(errors[0], "failed: no_such_folder/: No such file or directory");
    EXPECT_EQ(errors[1], "failed: " + secret.string() + ": Permission denied");
    EXPECT_EQ(errors[2].rfind("rejected: " + broken.string() + ": not a supported image file", 0),
              0u)
        << errors[2];
}

// No --rm2003 is given, yet the 640 x 640 picture goes in. The category is found whatever its
// case, and the folder is spelled Battle2 for both names; it is removed after each round so that
// the second has to make it again.
TEST_F(HostileTree, NamingA2003CategoryImpliesThe2003Kinds) {
    writeBmp(source / "arena.bmp", 640, 640);
    for (const char* name : {"Battle2", "battle2"}) {
        const ChildOutcome r = run({"--category", name, (source / "arena.bmp").string()});
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        EXPECT_TRUE(fs::exists(project / "Battle2/arena.png")) << name;
        fs::remove_all(project / "Battle2");
    }
}

// Each line names what the user can pass to --category, and a kind of RPG Maker 2003 (Frame
// of 320 x 240 too) only when the run sorts into those.
TEST_F(HostileTree, TheUncategorizedLineSaysWhatIsTrue) {
    writeBmp(source / "arena.bmp", 640, 640);  // Battle2 of RPG Maker 2003 only
    writeBmp(source / "screen.bmp", 320, 240); // several kinds
    writeBmp(source / "square.bmp", 100, 100); // no kind of exactly this size
    writeBmp(source / "dot.bmp", 8, 8);        // a Picture only
    const std::string named = "(name one with --category)";
    const std::string takers = "no resource kind has exactly this size (name one that takes it "
                               "with --category: ";
    const struct {
        const char* file;
        const char* size;
        // What the line gives as its reason, without and with --rm2003. An empty text leaves that
        // run out, so the four files make seven runs.
        std::string without2003;
        std::string with2003;
    } cases[] = {
        {"arena.bmp", "640x640",
         "Battle2 of RPG Maker 2003 has exactly this size (sorted there with --rm2003)",
         ""}, // sorted into Battle2, below
        {"screen.bmp", "320x240", "BackDrop, GameOver, Title share this size " + named,
         "BackDrop, GameOver, Title, Frame share this size " + named},
        {"square.bmp", "100x100", takers + "Monster, Panorama, Picture)",
         takers + "Monster, Panorama, Picture)"},
        {"dot.bmp", "8x8", takers + "Picture)", takers + "Picture)"},
    };
    for (const bool maker2003 : {false, true}) {
        for (const auto& c : cases) {
            const std::string& reason = maker2003 ? c.with2003 : c.without2003;
            if (reason.empty()) {
                continue;
            }
            std::vector<std::string> args = {"-n", (source / c.file).string()};
            if (maker2003) {
                args.push_back("--rm2003");
            }
            const std::vector<std::string> lines = reportLines(run(args).out);
            ASSERT_EQ(lines.size(), 1u) << c.file;
            // The whole line is compared, so a kind too many, a missing one or another order fails
            // as well: with --rm2003, Frame has to come after Title for screen.bmp.
            EXPECT_EQ(lines[0], (source / c.file).string() + "\t" + c.size +
                                    "\tUncategorized\tnot imported: " + reason)
                << c.file << (maker2003 ? " with --rm2003" : "");
        }
    }
    // The run left out above: with --rm2003 exactly one kind has this size, so the picture is
    // sorted without --category. The tabs in the text keep it from matching inside a path.
    const ChildOutcome sorted = run({"-n", "--rm2003", (source / "arena.bmp").string()});
    EXPECT_NE(sorted.out.find("\t640x640\tBattle2\t"), std::string::npos) << sorted.out;
}

// The quotes make an empty name visible in the message. Status 2 stands for a request that cannot
// be carried out as given, where a file that fails gives 1.
TEST_F(HostileTree, AnEmptyCategoryNameIsShownAsEmpty) {
    const ChildOutcome r = run({"--category", "", (source / "a.bmp").string()});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(linesOf(r.err).at(0), "pelmora-import: unknown --category \"\" (see --help)");
}
