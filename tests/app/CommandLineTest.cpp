#include "app/CommandLine.h"
#include "platform/Version.h"
#include "support/HelpLayout.h"
#include "support/ProgramRun.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// The window program as a shell starts it with no window system at all: no display, no
// Wayland, no Qt platform chosen.
class WindowProgram : public ::testing::Test {
protected:
    test::RunResult run(const std::vector<std::string>& args) {
        return test::runProgram(PELMORA_WINDOW_PROGRAM, args, dir.path());
    }

    test::TempDir dir;
    test::ScopedEnv noDisplay{"DISPLAY", nullptr};
    test::ScopedEnv noWayland{"WAYLAND_DISPLAY", nullptr};
    test::ScopedEnv noPlatform{"QT_QPA_PLATFORM", nullptr};
};

} // namespace

TEST_F(WindowProgram, VersionNamesProgramAndVersion) {
    const test::RunResult result = run({"--version"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string("pelmora ") + kProgramVersion + "\n");
    EXPECT_EQ(result.out, "pelmora " PELMORA_PROJECT_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(WindowProgram, HelpTellsTheOptionsAndWhereToGoOn) {
    for (const char* option : {"--help", "-h"}) {
        const test::RunResult result = run({option});
        EXPECT_EQ(result.status, 0) << option << ": " << result.err;
        EXPECT_EQ(result.out, windowHelpText()) << option;
        EXPECT_EQ(result.err, "") << option;
    }
    const std::string help = windowHelpText();
    EXPECT_TRUE(help.starts_with("Usage: pelmora [options] [FILE...]\n\n"));
    // Shell completions offer each option once, from its own entry.
    EXPECT_EQ(test::longOptionsOffered(help), (std::vector<std::string>{"--help", "--version"}));
    EXPECT_NE(help.find("  -h, --help         show this text and exit\n"), std::string::npos);
    EXPECT_NE(help.find("  --version          show the program's name and version and exit\n"),
              std::string::npos);
    EXPECT_NE(help.find("pelmora-import"), std::string::npos);
    EXPECT_NE(help.find("pelmora(1)"), std::string::npos);
}

// Qt's own options and anything else stay as they were: the first option of ours answers.
TEST_F(WindowProgram, TheFirstOfItsOptionsAnswersWhereverItStands) {
    const test::RunResult result = run({"-style", "fusion", "--version", "--help"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string("pelmora ") + kProgramVersion + "\n");
}

// After "--" nothing is an option: "--help" there is a file to open.
TEST_F(WindowProgram, TheFilesToOpenAreTheArgumentsThatAreNoOptions) {
    const struct {
        std::vector<std::string> args; // as Qt leaves them, its own options taken out
        std::vector<std::string> files;
    } cases[] = {
        {{}, {}},
        {{"b.png", "a.png"}, {"b.png", "a.png"}},
        {{"--versions", "a.png", "-x", "-"}, {"a.png"}},
        {{"a.png", "--", "--help", "-b.png", "--"}, {"a.png", "--help", "-b.png", "--"}},
        {{"/art/tile set.png", "caf\xc3\xa9\n.png"}, {"/art/tile set.png", "caf\xc3\xa9\n.png"}},
    };
    for (auto c : cases) {
        c.args.insert(c.args.begin(), "pelmora");
        std::vector<char*> argv;
        for (std::string& arg : c.args) {
            argv.push_back(arg.data());
        }
        EXPECT_EQ(filesToOpen(int(argv.size()), argv.data()), c.files)
            << ::testing::PrintToString(c.args);
        EXPECT_FALSE(answerWithoutWindow(int(argv.size()), argv.data()).has_value());
    }
}

// A start without these options is a start of the window, which needs a window system.
TEST_F(WindowProgram, AnyOtherStartStillOpensTheWindow) {
    const test::RunResult result = test::runProgram(
        "/bin/sh", {"-c", "ulimit -c 0; exec \"$0\" --versions", PELMORA_WINDOW_PROGRAM},
        dir.path());
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("platform plugin"), std::string::npos) << result.err;
}

TEST_F(WindowProgram, AnAnswerThatCannotBeWrittenFails) {
    const test::RunResult result = test::runProgram(
        "/bin/sh", {"-c", "exec \"$0\" --version >/dev/full", PELMORA_WINDOW_PROGRAM}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("pelmora: cannot write to standard output: No space left on device"),
              std::string::npos)
        << result.err;
}
