// Runs the real pelmora-import on real sample files and checks what it writes with
// independent readers (libpng, pngcheck).
#include "imagefile/Picture.h"
#include "import/ImportRun.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using pelmora::test::TempDir;
using pelmora::test::testdataDir;

namespace {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = pelmora::test::readFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const fs::path& scratch) {
    const fs::path outFile = scratch / "stdout.txt";
    const fs::path errFile = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    return result;
}

using Rgb = std::array<std::uint8_t, 3>;

pelmora::test::DecodedPng readPng(const fs::path& path) {
    return pelmora::test::decodeWithLibpng(pelmora::test::readFileBytes(path));
}

// What the game engine needs: 8-bit indexed, 256 entries, every pixel of entry 0's colour
// at index 0.
void expectGameReady(const fs::path& path, int width, int height) {
    const auto png = readPng(path);
    EXPECT_EQ(png.width, std::uint32_t(width)) << path;
    EXPECT_EQ(png.height, std::uint32_t(height)) << path;
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, 3); // indexed colour
    EXPECT_EQ(png.interlace, 0);
    ASSERT_EQ(png.palette.size(), 256u) << path;
    for (std::uint8_t index : png.pixels) {
        if (index != 0) {
            ASSERT_NE(png.palette[index], png.palette[0]) << path;
        }
    }
}

class ImportProgram : public ::testing::Test {
protected:
    void SetUp() override {
        PELMORA_REQUIRE_TESTDATA();
        fs::create_directory(project);
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
        fs::create_directory(scratch);
    }

    fs::path sample(const std::string& relative) const { return testdataDir() / relative; }

    RunResult run(std::vector<std::string> args) {
        return runProgram(PELMORA_IMPORT_PROGRAM, args, scratch);
    }

    std::vector<std::string> withProject(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--project", project.string()});
        return args;
    }

    TempDir temp;
    fs::path project = temp.path() / "Game";
    fs::path scratch = temp.path() / "scratch";
};

const char* kCharSet = "rpgmaker/easyrpg-rtp/CharSet/Actor1.png";
const char* kTemplate = "rpgmaker/easyrpg-rtp/CharSet/Template.png";
const char* kFaceSet = "rpgmaker/easyrpg-rtp/FaceSet/Actor1.png";
const char* kSystem = "rpgmaker/easyrpg-rtp/System/System.png";
const char* kPhoto = "photos/jpeg/kodim01.jpg";

} // namespace

TEST_F(ImportProgram, SortsBySizeAndWritesGameReadyFiles) {
    const RunResult r =
        run(withProject({sample(kCharSet), sample(kFaceSet), sample(kSystem), sample(kPhoto)}));
    EXPECT_EQ(r.status, 1) << r.err; // the photograph has no category of its own
    EXPECT_NE(r.out.find("kodim01.jpg\t640x480\tUncategorized"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("imported 3, uncategorised 1, rejected 0, failed 0"), std::string::npos)
        << r.out;
    const std::tuple<const char*, int, int> outputs[] = {{"CharSet/Actor1.png", 288, 256},
                                                         {"FaceSet/Actor1.png", 192, 192},
                                                         {"System/System.png", 160, 80}};
    for (const auto& [file, width, height] : outputs) {
        expectGameReady(project / file, width, height);
        EXPECT_EQ(pelmora::test::pngcheckComplaint(project / file), "") << file;
    }
    EXPECT_FALSE(fs::exists(project / "Picture"));
    EXPECT_FALSE(fs::exists(project / "Uncategorized"));
}

TEST_F(ImportProgram, KeyColourOfAPngSourceBecomesEntryZero) {
    // Template.png declares its transparent colour with a tRNS chunk.
    const auto source = readPng(sample(kTemplate));
    ASSERT_EQ(source.bitDepth, 8);
    ASSERT_TRUE(source.transparency);
    const std::vector<std::uint8_t>& trns = *source.transparency;
    std::size_t key = 0;
    while (key < trns.size() && trns[key] != 0) {
        ++key;
    }
    ASSERT_LT(key, source.palette.size());
    const RunResult r = run(withProject({"--dither", "none", sample(kTemplate)}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = readPng(project / "CharSet/Template.png");
    ASSERT_EQ(out.palette.size(), 256u);
    EXPECT_EQ(out.palette[0], source.palette[key]);
    // Every source pixel of the key colour is at index 0 in the output.
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        if (source.palette[source.pixels[i]] == source.palette[key]) {
            ASSERT_EQ(out.pixels[i], 0) << "pixel " << i;
        }
    }
    expectGameReady(project / "CharSet/Template.png", 288, 256);
}

TEST_F(ImportProgram, ParallelRunWritesTheSameBytesAsASerialOne) {
    const std::vector<std::string> files = {sample(kCharSet), sample(kFaceSet), sample(kSystem),
                                            sample("rpgmaker/easyrpg-rtp/ChipSet/Dungeon.png"),
                                            sample(kTemplate)};
    std::vector<std::string> args = withProject({"--jobs", "1"});
    args.insert(args.end(), files.begin(), files.end());
    ASSERT_EQ(run(args).status, 0);
    std::map<std::string, std::vector<std::uint8_t>> serial;
    for (const auto& entry : fs::recursive_directory_iterator(project)) {
        if (entry.path().extension() == ".png") {
            serial[entry.path().string()] = pelmora::test::readFileBytes(entry.path());
            fs::remove(entry.path());
        }
    }
    ASSERT_EQ(serial.size(), 5u);
    args[3] = "4";
    ASSERT_EQ(run(args).status, 0);
    for (const auto& [path, bytes] : serial) {
        EXPECT_EQ(pelmora::test::readFileBytes(path), bytes) << path;
    }
}

TEST_F(ImportProgram, TheLaterOfTwoSourcesForOneOutputWins) {
    fs::create_directories(temp.path() / "a");
    fs::create_directories(temp.path() / "b");
    fs::copy_file(sample(kCharSet), temp.path() / "a/hero.png");
    fs::copy_file(sample(kTemplate), temp.path() / "b/Hero.png");
    const fs::path alone = temp.path() / "alone";
    ASSERT_EQ(run(withProject({(temp.path() / "b/Hero.png").string()})).status, 0);
    const auto expected = pelmora::test::readFileBytes(project / "CharSet/Hero.png");
    fs::remove_all(project / "CharSet");

    for (const char* jobs : {"1", "4"}) {
        const RunResult r = run(withProject({"--jobs", jobs, (temp.path() / "a/hero.png").string(),
                                             (temp.path() / "b/Hero.png").string()}));
        ASSERT_EQ(r.status, 0) << r.err;
        // One file, spelt as the first one wrote it, holding the later source.
        std::vector<fs::path> written;
        for (const auto& entry : fs::directory_iterator(project / "CharSet")) {
            written.push_back(entry.path());
        }
        ASSERT_EQ(written.size(), 1u) << jobs;
        EXPECT_EQ(written[0].filename(), "hero.png");
        EXPECT_EQ(pelmora::test::readFileBytes(written[0]), expected) << jobs;
        fs::remove_all(project / "CharSet");
    }
}

TEST_F(ImportProgram, ABadFileInTheMiddleDoesNotStopTheRest) {
    const fs::path broken = temp.path() / "broken.png";
    std::ofstream(broken) << "this is not a PNG file";
    const RunResult r =
        run(withProject({"--jobs", "2", sample(kCharSet), broken.string(), sample(kSystem)}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rejected: The file \"broken.png\" is not a supported image file."),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(project / "CharSet/Actor1.png"));
    EXPECT_TRUE(fs::exists(project / "System/System.png"));
}

TEST_F(ImportProgram, AFileThatCannotBeWrittenFailsAndTheOthersGoOn) {
    std::ofstream(project / "FaceSet") << "a file where the folder should be";
    const RunResult r = run(withProject({sample(kFaceSet), sample(kSystem)}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("failed: " + sample(kFaceSet).string() + ": "), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("imported 1, uncategorised 0, rejected 0, failed 1"), std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(project / "System/System.png"));
}

TEST_F(ImportProgram, CategoryOptionAndSizeRejections) {
    const RunResult r = run(
        withProject({"--category", "picture", "--format", "xyz", sample(kPhoto), sample(kCharSet),
                     sample("rpgmaker/easyrpg-testgame/Picture/320_240.png")}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(project / "Picture/kodim01.xyz"));
    EXPECT_TRUE(fs::exists(project / "Picture/Actor1.xyz"));
    EXPECT_TRUE(fs::exists(project / "Picture/320_240.xyz"));

    const RunResult refused =
        run(withProject({"--category", "FaceSet", sample(kCharSet),
                         sample("rpgmaker/easyrpg-testgame/Picture/cursor.png")}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("The image \"Actor1.png\" has an invalid size for this category."),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(project / "FaceSet"));
}

TEST_F(ImportProgram, DryRunWritesNothing) {
    const RunResult r = run(withProject({"--dry-run", sample(kCharSet), sample(kPhoto)}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find("Actor1.png\t288x256\tCharSet\t" + (project / "CharSet/Actor1.png").string()),
        std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(project / "CharSet"));
}

TEST_F(ImportProgram, ExitStatusForUsageAndProjectErrors) {
    EXPECT_EQ(run({"--help"}).status, 0);
    EXPECT_EQ(run({"--project"}).status, 2);
    EXPECT_EQ(run(withProject({"--dither", "atkinson", sample(kCharSet)})).status, 2);
    const RunResult notAProject = run({"--project", scratch.string(), sample(kCharSet)});
    EXPECT_EQ(notAProject.status, 2);
    EXPECT_NE(notAProject.err.find("Directory does not contain an RM2k project."),
              std::string::npos)
        << notAProject.err;
    EXPECT_FALSE(fs::exists(scratch / "CharSet"));
}

TEST_F(ImportProgram, TheImportRunWritesWhatTheProgramWrites) {
    pelmora::RegisterPictureFormats();
    const std::vector<pelmora::ImportJob> jobs = {
        {pelmora::itCharSet, sample(kCharSet).string()},
        {pelmora::itCharSet, sample(kTemplate).string()},
        {pelmora::itChipSet, sample("rpgmaker/easyrpg-rtp/ChipSet/Dungeon.png").string()},
        {pelmora::itFaceSet, sample(kFaceSet).string()},
        {pelmora::itSystem, sample(kSystem).string()}};
    for (const char* format : {"png", "xyz"}) {
        std::vector<std::string> args = withProject({"--format", format, "--jobs", "2"});
        for (const auto& job : jobs) {
            args.push_back(job.sourcePath);
        }
        ASSERT_EQ(run(args).status, 0) << format;
        std::map<fs::path, std::vector<std::uint8_t>> written;
        for (const auto& entry : fs::recursive_directory_iterator(project)) {
            if (entry.path().extension() == std::string(".") + format) {
                written[entry.path()] = pelmora::test::readFileBytes(entry.path());
                fs::remove(entry.path());
            }
        }
        ASSERT_EQ(written.size(), jobs.size());

        pelmora::ImportSettings settings;
        settings.projectFolder = project.string();
        settings.fileType = format == std::string("png") ? pelmora::TImportFileType::png
                                                         : pelmora::TImportFileType::xyz;
        pelmora::ImportRunObserver observer;
        pelmora::ImportRun(settings, jobs).run(observer);
        for (const auto& [path, bytes] : written) {
            EXPECT_EQ(pelmora::test::readFileBytes(path), bytes) << path;
        }
    }
}
