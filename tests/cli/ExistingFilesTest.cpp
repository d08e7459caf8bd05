// What the real pelmora-import does with a file the project has already, which the user may
// have edited for weeks: it says so whatever it does, keeps it with --no-clobber, and puts
// a copy in the trash (a folder of the test) with --backup.
#include "GameProject.h"
#include "support/ImageFiles.h"
#include "support/LibpngReader.h"
#include "support/TestTrash.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

namespace fs = std::filesystem;
using namespace pelmora::test;
using Json = nlohmann::json;

namespace {

const std::vector<std::uint8_t> kEdited = {'w', 'e', 'e', 'k', 's', ' ', 'o', 'f', ' ', 'w'};

// A project whose System/Hero.png the user has edited, and two System sources: Hero.bmp
// for that file and Fresh.bmp for a new one. The program inherits the test's trash.
class ExistingFiles : public GameProject {
protected:
    void SetUp() override {
        GameProject::SetUp();
        writeBmp(source / "Hero.bmp", 160, 80);
        writeBmp(source / "Fresh.bmp", 160, 80);
        fs::create_directories(project / "System");
        writeFileBytes(edited, kEdited);
    }

    ChildOutcome runWith(std::vector<std::string> options, const ChildSetup& setup = {}) const {
        options.insert(options.end(),
                       {(source / "Hero.bmp").string(), (source / "Fresh.bmp").string()});
        return run(options, setup);
    }

    fs::path edited = project / "System" / "Hero.png";
    TestTrash trash{temp / "data"};
};

struct Way {
    const char* name;
    std::vector<std::string> options;
    int exitStatus;
    std::string verb;  // the line on standard error: the verb, the edited file's path, then
    std::string after; // this
    bool replaces;     // the edited file is replaced
    bool writes;       // the run writes files
    std::string summary;
};

const Way kWays[] = {
    {"Plain",
     {},
     0,
     "replaced: ",
     " was in the project already",
     true,
     true,
     "replaced project files 1"},
    {"DryRun", {"--dry-run"}, 0, "would replace: ", "", false, false, "replaced project files 1"},
    {"NoClobber",
     {"--no-clobber"},
     1,
     "kept: ",
     " is in the project already; ",
     false,
     true,
     "kept project files 1"},
    {"NoClobberDryRun",
     {"--no-clobber", "-n"},
     1,
     "would keep: ",
     " is in the project already; ",
     false,
     false,
     "kept project files 1"},
    {"Backup",
     {"--backup"},
     0,
     "replaced: ",
     "; the earlier file is in the trash as ",
     true,
     true,
     "replaced project files 1"},
};

class EachWay : public ExistingFiles, public ::testing::WithParamInterface<Way> {};

} // namespace

// Over an edited file of the project, each way says what it does with it, in a line of its
// own and in the summary; the other file goes in as always, without a word.
TEST_P(EachWay, SaysWhatBecomesOfTheEditedFile) {
    const Way& way = GetParam();
    const ChildOutcome r = runWith(way.options);
    ASSERT_EQ(r.exitStatus, way.exitStatus) << r.err;
    const std::vector<std::string> errors = linesOf(r.err);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_EQ(errors[0].rfind(way.verb + edited.string() + way.after, 0), 0u) << errors[0];
    EXPECT_NE(r.out.find(way.summary), std::string::npos) << r.out;
    if (way.replaces) {
        EXPECT_EQ(decodeWithLibpng(readFileBytes(edited)).width, 160u);
    } else {
        EXPECT_EQ(readFileBytes(edited), kEdited) << "byte for byte";
    }
    EXPECT_EQ(fs::exists(project / "System" / "Fresh.png"), way.writes);
    EXPECT_EQ(leftovers("System"), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Ways, EachWay, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

// --backup: the old bytes in the trash, with a .trashinfo naming where they were.
TEST_F(ExistingFiles, BackupLeavesTheOldBytesInTheTrash) {
    const ChildOutcome r = runWith({"--backup", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const fs::path copy = trash.files() / "Hero.png";
    EXPECT_EQ(readFileBytes(copy), kEdited);
    EXPECT_EQ(trash.infoOf("Hero.png").path, fs::canonical(edited).string());
    EXPECT_EQ(linesOf(r.err),
              std::vector<std::string>{"replaced: " + edited.string() +
                                       "; the earlier file is in the trash as " + copy.string()});
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const Json hero = Json::parse(lines[0]);
    EXPECT_EQ(hero["outcome"], "imported");
    EXPECT_EQ(hero["replaces_project_file"], true);
    EXPECT_EQ(hero["trashed_as"], copy.string());
    EXPECT_FALSE(Json::parse(lines[1]).contains("replaces_project_file")) << "Fresh.bmp";
    const Json summary = Json::parse(lines[2]);
    EXPECT_EQ(summary["replaced_project_files"], 1);
    EXPECT_EQ(summary["kept"], 0);

    // Once more: the copy in the trash takes another name.
    ASSERT_EQ(runWith({"--backup"}).exitStatus, 0);
    EXPECT_EQ(trash.fileNames(), (std::vector<std::string>{"Fresh.png", "Hero.2.png", "Hero.png"}));
}

TEST_F(ExistingFiles, NoClobberListsTheFileAsKeptInJson) {
    const ChildOutcome r = runWith({"--no-clobber", "--json", "-q"});
    EXPECT_EQ(r.exitStatus, 1);
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 1u) << "quiet: only the file that did not go in";
    const Json hero = Json::parse(lines[0]);
    EXPECT_EQ(hero["outcome"], "kept");
    EXPECT_EQ(hero["output"], edited.string());
    EXPECT_FALSE(hero["message"].is_null());
    EXPECT_EQ(readFileBytes(edited), kEdited);
    EXPECT_EQ(trash.fileNames(), std::vector<std::string>());
}

// Two sources of one run with one output name: the later replaces the earlier's output,
// which is no file of the project, so it is neither kept nor trashed.
TEST_F(ExistingFiles, AnOutputOfTheSameRunIsNoFileOfTheProject) {
    fs::create_directories(source / "a");
    fs::create_directories(source / "b");
    writeBmp(source / "a" / "Twin.bmp", 160, 80, 0x112233);
    writeBmp(source / "b" / "Twin.bmp", 160, 80, 0x445566);
    for (const char* option : {"--no-clobber", "--backup"}) {
        SCOPED_TRACE(option);
        fs::remove(project / "System" / "Twin.png");
        const ChildOutcome r = run(
            {option, (source / "a" / "Twin.bmp").string(), (source / "b" / "Twin.bmp").string()});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.err.find("kept"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("replaced:"), std::string::npos) << r.err;
        const DecodedPng twin = decodeWithLibpng(readFileBytes(project / "System" / "Twin.png"));
        EXPECT_EQ(twin.palette.at(twin.pixels.at(0)),
                  (std::array<std::uint8_t, 3>{0x44, 0x55, 0x66}))
            << "the later source";
    }
    EXPECT_FALSE(fs::exists(trash.files()));
}

struct Refusal {
    const char* name;
    std::optional<rlim_t> fileSizeLimit;
    bool trashIsAFile;
    const char* why;
};

// Where the trash cannot take the earlier file, it is not replaced, and the failure says why.
TEST_F(ExistingFiles, AFileTheTrashCannotTakeIsNotReplaced) {
    const Refusal refusals[] = {
        {"a full disk", 16384, false, "File too large"},
        {"a file in the trash's place", std::nullopt, true, "Not a directory"},
    };
    writeFileBytes(edited, std::vector<std::uint8_t>(std::size_t(1) << 16, 'e'));
    const std::vector<std::uint8_t> before = readFileBytes(edited);
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        fs::remove_all(temp / "data");
        if (refusal.trashIsAFile) {
            fs::create_directories(temp / "data");
            writeFileBytes(temp / "data" / "Trash", {0});
        }
        ChildSetup setup;
        setup.fileSizeLimit = refusal.fileSizeLimit;
        const ChildOutcome r = runWith({"--backup"}, setup);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_NE(r.err.find("failed: " + (source / "Hero.bmp").string() + ": " + edited.string() +
                             " is not replaced: the trash cannot take the earlier file: "),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(refusal.why), std::string::npos) << r.err;
        EXPECT_EQ(readFileBytes(edited), before);
        EXPECT_TRUE(fs::exists(project / "System" / "Fresh.png")) << "the others go on";
        EXPECT_EQ(leftovers("System"), std::vector<std::string>());
        EXPECT_EQ(trash.fileNames(), std::vector<std::string>());
    }
}
