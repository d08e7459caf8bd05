// The real pelmora-import taking its paths from a list, as tar and rsync take one: from a
// file or from standard input, one a line or ended by NUL bytes.
#include "GameProject.h"
#include "support/ImageFiles.h"

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

class FileList : public GameProject {
protected:
    void SetUp() override {
        GameProject::SetUp();
        writeBmp(source / "a.bmp", 160, 80);            // System
        writeBmp(source / "b c.bmp", 288, 256);         // CharSet, a blank in its name
        writeBmp(source / "line\nbreak.bmp", 192, 192); // FaceSet, only a NUL list names it
        writeBmp(source / "left-out.bmp", 160, 80);
    }

    // pelmora-import behind a shell, which gives it `input` on standard input.
    ChildOutcome runWithInput(const std::string& input, const std::vector<std::string>& args) {
        std::vector<std::string> shell = {"-c", input + " | exec \"$0\" \"$@\"",
                                          PELMORA_IMPORT_PROGRAM, "--project", project.string()};
        shell.insert(shell.end(), args.begin(), args.end());
        return runChild("/bin/sh", shell);
    }

    bool imported(const char* output) const { return fs::exists(project / output); }
};

} // namespace

// Blank lines name nothing; the last line needs no line break.
TEST_F(FileList, AListFileNamesOnePathALineAfterThoseOfTheCommandLine) {
    const fs::path list = temp.path() / "list.txt";
    std::ofstream(list) << "\n"
                        << (source / "b c.bmp").string() << "\n\n"
                        << (source / "left-out.bmp").string();
    const ChildOutcome r = run({"-n", (source / "a.bmp").string(), "--files-from", list.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0].rfind((source / "a.bmp").string() + "\t160x80\tSystem\t", 0), 0u);
    EXPECT_EQ(lines[1].rfind((source / "b c.bmp").string() + "\t288x256\tCharSet\t", 0), 0u);
    EXPECT_EQ(lines[2].rfind((source / "left-out.bmp").string() + "\t160x80\tSystem\t", 0), 0u);
}

// find -print0 | pelmora-import --null --files-from -: any name, a line break included.
TEST_F(FileList, StandardInputWithNulBytesTakesAnyName) {
    for (const char* null : {"--null", "-0"}) {
        const ChildOutcome r =
            runWithInput("find \"" + source.string() + "\" -name '*.bmp' ! -name 'left-*' -print0",
                         {null, "--files-from", "-"});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_TRUE(imported("System/a.png"));
        EXPECT_TRUE(imported("CharSet/b c.png"));
        EXPECT_TRUE(imported("FaceSet/line\nbreak.png"));
        EXPECT_FALSE(imported("System/left-out.png"));
        fs::remove_all(project / "System");
    }
}

// A list that cannot be read, or --null without a list, is told before anything is written.
TEST_F(FileList, AListThatCannotBeReadChangesNothing) {
    const std::string gone = (temp.path() / "gone.txt").string();
    const std::string a = (source / "a.bmp").string();
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{a, "--files-from", gone},
         "pelmora-import: cannot read the list of paths " + gone + ": No such file or directory"},
        {{a, "--files-from", source.string()},
         "pelmora-import: cannot read the list of paths " + source.string() + ": Is a directory"},
        {{a, "--null"}, "pelmora-import: --null is for the list of --files-from"},
    };
    for (const auto& c : cases) {
        const ChildOutcome r = run(c.args);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(linesOf(r.err).at(0), c.error);
        EXPECT_FALSE(imported("System"));
    }
}

// A list that names nothing, as find may make one, imports nothing and says so.
TEST_F(FileList, AnEmptyListImportsNothing) {
    const ChildOutcome r = runWithInput("printf '\\n'", {"--files-from", "-"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(linesOf(r.err),
              std::vector<std::string>{"warning: standard input: the list names no path"});
    EXPECT_EQ(r.out.rfind("imported 0, uncategorized 0, rejected 0, failed 0", 0), 0u) << r.out;
}
