// What the real pelmora-import prints for scripts and for quiet use: --version, --json (read
// back with a JSON parser) and --quiet, on files made here.
#include "support/ImageFiles.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Json = nlohmann::json;
using pelmora::test::RunResult;

namespace {

class ScriptOutput : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(art);
        fs::create_directory(project);
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
        fs::create_directory(scratch);
        pelmora::test::writeBmp(art / "a-system.bmp", 160, 80);      // System
        pelmora::test::writeBmp(art / "b-odd.bmp", 33, 33);          // no kind of its own
        pelmora::test::writeFileBytes(art / "c-broken.png", {1, 2}); // not an image
        pelmora::test::writeBmp(art / "d-\xff\xfe.bmp", 160, 80);    // a name that is not UTF-8
    }
    RunResult run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--project", project.string()});
        return pelmora::test::runProgram(PELMORA_IMPORT_PROGRAM, args, scratch);
    }
    // Every line of standard output parsed as JSON.
    static std::vector<Json> objects(const std::string& out) {
        std::vector<Json> parsed;
        for (const std::string& line : pelmora::test::linesOf(out)) {
            parsed.push_back(Json::parse(line));
        }
        return parsed;
    }

    pelmora::test::TempDir temp;
    fs::path art = temp.path() / "art";
    fs::path project = temp.path() / "Game";
    fs::path scratch = temp.path() / "scratch";
};

} // namespace

TEST_F(ScriptOutput, VersionIsTheProgramsNameAndNumber) {
    const RunResult r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("pelmora-import ") + PELMORA_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

// One object a line for each file, each problem and the summary, in a dry run and a real
// one; a name that is not UTF-8 comes with U+FFFD and is marked.
TEST_F(ScriptOutput, JsonListsEveryFileProblemAndTheSummary) {
    for (const bool dry : {true, false}) {
        SCOPED_TRACE(dry ? "dry run" : "import");
        std::vector<std::string> args = {"--json", art.string(), (temp.path() / "gone").string()};
        if (dry) {
            args.insert(args.begin(), "-n");
        }
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 1);
        const std::vector<Json> lines = objects(r.out);
        ASSERT_EQ(lines.size(), 6u) << r.out;
        // The path that is gone is found before any file is read; the summary comes last.
        EXPECT_EQ(lines[0]["type"], "problem");
        EXPECT_NE(lines[0]["message"].get<std::string>().find("gone"), std::string::npos);
        const Json& system = lines[1];
        EXPECT_EQ(system["type"], "file");
        EXPECT_EQ(system["source"], (art / "a-system.bmp").string());
        EXPECT_EQ(system["output"], (project / "System" / "a-system.png").string());
        EXPECT_EQ(system["category"], "System");
        EXPECT_EQ(system["width"], 160);
        EXPECT_EQ(system["height"], 80);
        EXPECT_EQ(system["transparent"], "none");
        EXPECT_EQ(system["colors"], "exact");
        EXPECT_EQ(system["outcome"], dry ? "planned" : "imported");
        EXPECT_TRUE(system["message"].is_null());
        EXPECT_FALSE(system.contains("not_utf8"));

        EXPECT_EQ(lines[2]["outcome"], "uncategorized");
        EXPECT_EQ(lines[2]["category"], "Uncategorized");
        EXPECT_TRUE(lines[2]["output"].is_null() && lines[2]["transparent"].is_null());
        EXPECT_NE(lines[2]["message"].get<std::string>().find("no resource kind"),
                  std::string::npos);
        EXPECT_EQ(lines[3]["outcome"], "rejected");
        EXPECT_FALSE(lines[3]["message"].get<std::string>().empty());

        const Json& odd = lines[4];
        EXPECT_EQ(odd["source"], (art / "d-\xef\xbf\xbd\xef\xbf\xbd.bmp").string());
        EXPECT_EQ(odd["not_utf8"], (Json{"source", "output"}));

        const Json& summary = lines[5];
        EXPECT_EQ(summary["type"], "summary");
        EXPECT_EQ(summary["dry_run"], dry);
        EXPECT_EQ(summary["imported"], 2);
        EXPECT_EQ(summary["uncategorized"], 1);
        EXPECT_EQ(summary["rejected"], 1);
        EXPECT_EQ(summary["failed"], 1);
        EXPECT_NE(r.err.find("rejected: "), std::string::npos) << "problems go to stderr too";
    }
}

// --quiet leaves out the lines of files that went in, the summary and the progress bar;
// the problems stay, in text and in JSON.
TEST_F(ScriptOutput, QuietPrintsOnlyProblems) {
    const RunResult text = run({"-q", art.string()});
    EXPECT_EQ(text.status, 1);
    ASSERT_EQ(pelmora::test::linesOf(text.out).size(), 1u) << text.out;
    EXPECT_EQ(text.out.rfind((art / "b-odd.bmp").string() + "\t33x33\tUncategorized\t", 0), 0u);
    EXPECT_EQ(text.err.rfind("rejected: ", 0), 0u) << text.err;
    EXPECT_TRUE(fs::exists(project / "System" / "a-system.png"));

    const std::vector<Json> json = objects(run({"-q", "--json", art.string()}).out);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["outcome"], "uncategorized");
    EXPECT_EQ(json[1]["outcome"], "rejected");
}
