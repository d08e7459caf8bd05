// Runs the real pelmora-import on real sample files and on small files made here, and
// checks what it writes with independent readers (libpng, zlib, pngcheck).
#include "cli/CliOptions.h"
#include "imagefile/OutputTestSupport.h"
#include "imagefile/Picture.h"
#include "imagefile/PngFilter.h"
#include "import/ImportRun.h"
#include "support/ImageComparison.h"
#include "support/ImageFiles.h"
#include "support/LibpngReader.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using pelmora::test::linesOf;
using pelmora::test::sampleFile;
using pelmora::test::TempDir;

namespace {

using pelmora::test::runProgram;
using pelmora::test::RunResult;

using Rgb = std::array<std::uint8_t, 3>;

// A 24-bit BMP file written byte by byte, so that these fixtures need no sample folder.
void writeBmp(const fs::path& path, int width, int height,
              const std::function<Rgb(int x, int y)>& color) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 641 needs 1923 bytes and gets 1924,
    // a width of 160 needs 480 and gets no padding.
    const std::uint32_t stride = std::uint32_t(3 * width + 3) / 4 * 4;
    const std::uint32_t dataSize = stride * std::uint32_t(height);
    std::vector<std::uint8_t> bytes;
    // Appends the low bytes of a value, lowest first, as BMP stores numbers: put(54, 4) adds 54,
    // 0, 0, 0.
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(std::uint8_t(value >> (8 * i)));
        }
    };
    bytes = {'B', 'M'};
    // 54 is the length of both headers, 14 + 40 bytes. It is therefore the offset at which the
    // pixels begin as well as what the file size adds to the pixel data.
    put(54 + dataSize, 4), put(0, 4), put(54, 4); // file header
    put(40, 4), put(std::uint32_t(width), 4), put(std::uint32_t(height), 4);
    put(1, 2), put(24, 2), put(0, 4), put(dataSize, 4); // one plane, 24 bits, no compression
    put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    for (int y = height - 1; y >= 0; --y) { // bottom row first
        for (int x = 0; x < width; ++x) {
            const Rgb c = color(x, y);
            // BMP stores blue, green, red, so the colour goes in backwards.
            bytes.insert(bytes.end(), {c[2], c[1], c[0]});
        }
        // Fills the row up to the stride with zeros. Without this, each row after the first would
        // be read from the wrong place whenever 3 * width is no multiple of 4.
        bytes.resize(bytes.size() + stride - 3 * std::uint32_t(width), 0);
    }
    pelmora::test::writeFileBytes(path, bytes);
}

// A plain image of a size that has one category of its own (System, 160 x 80).
void writeSystemBmp(const fs::path& path) {
    writeBmp(path, 160, 80, [](int, int) { return Rgb{200, 100, 50}; });
}

// The first field of each report line of a dry run (the source path), in output order; the
// summary line is left out.
std::vector<std::string> listedSources(const std::string& out) {
    std::vector<std::string> sources;
    for (const std::string& line : linesOf(out)) {
        if (const auto tab = line.find('\t'); tab != std::string::npos) {
            sources.push_back(line.substr(0, tab));
        }
    }
    return sources;
}

pelmora::test::DecodedPng readPng(const fs::path& path) {
    return pelmora::test::decodeWithLibpng(pelmora::test::readFileBytes(path));
}

// What the game engine needs: 8-bit indexed, 256 entries, every pixel of entry 0's colour
// at index 0.
void expectGameReady(const fs::path& path, int width, int height) {
    // The ASSERT checks in this helper leave only the helper when they fail; the calling test goes
    // on with its next statement.
    const auto png = readPng(path);
    EXPECT_EQ(png.width, std::uint32_t(width)) << path;
    EXPECT_EQ(png.height, std::uint32_t(height)) << path;
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, 3); // indexed colour
    EXPECT_EQ(png.interlace, 0);
    // Fewer than 256 entries are accepted, since the fitted palette is written only up to its last
    // entry in use.
    ASSERT_LE(png.palette.size(), 256u) << path;
    for (std::uint8_t index : png.pixels) {
        // Only indexes in use are compared. An unused entry may repeat the colour of entry 0, as
        // the black filler entries of the classic palette do, but a pixel that points to such a
        // repeat would not count as transparent in the game.
        if (index != 0) {
            ASSERT_NE(png.palette[index], png.palette[0]) << path;
        }
    }
}

// Gives each test a small project folder and an empty scratch folder, both inside a temporary
// folder. Tests build their arguments with withProject(), start the real program through run(),
// and then look at the exit status, the two output streams and the files in the project.
class ImportProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(project);
        // This ini file is all the project holds at first, and the program accepts the folder with
        // it. Folders such as CharSet are made by the import itself, so a test can check that one
        // is absent.
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
        fs::create_directory(scratch);
    }

    fs::path sample(const std::string& relative) const { return sampleFile(relative); }

    RunResult run(std::vector<std::string> args) {
        return runProgram(PELMORA_IMPORT_PROGRAM, args, scratch);
    }

    // The project arguments go in front, so a test's own arguments begin at index 2. The parallel
    // test relies on this when it changes its job count in place.
    std::vector<std::string> withProject(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--project", project.string()});
        return args;
    }

    // Must stay declared before the two paths: members are initialised in the order of
    // declaration, and both paths are built from it.
    TempDir temp;
    fs::path project = temp.path() / "Game";
    fs::path scratch = temp.path() / "scratch";
};

// Tests rely on the sizes of these samples: CharSet/Actor1 and Template are 288 x 256,
// FaceSet/Actor1 is 192 x 192, System is 160 x 80, and the photograph is 640 x 480, which is not
// the exact size of one category.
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
    EXPECT_NE(r.out.find("imported 3, uncategorized 1, rejected 0, failed 0"), std::string::npos)
        << r.out;
    const std::tuple<const char*, int, int> outputs[] = {{"CharSet/Actor1.png", 288, 256},
                                                         {"FaceSet/Actor1.png", 192, 192},
                                                         {"System/System.png", 160, 80}};
    for (const auto& [file, width, height] : outputs) {
        expectGameReady(project / file, width, height);
        EXPECT_EQ(pelmora::test::pngcheckComplaint(project / file), "") << file;
    }
    // The photograph is only reported. It is not put into a category that could take it, and no
    // folder is made for it.
    EXPECT_FALSE(fs::exists(project / "Picture"));
    EXPECT_FALSE(fs::exists(project / "Uncategorized"));
}

TEST_F(ImportProgram, KeyColorOfAPngSourceBecomesEntryZero) {
    // Template.png declares its transparent colour with a tRNS chunk.
    const auto source = readPng(sample(kTemplate));
    ASSERT_EQ(source.bitDepth, 8);
    ASSERT_TRUE(source.transparency);
    const std::vector<std::uint8_t>& trns = *source.transparency;
    // Finds the first fully transparent entry. A tRNS chunk holds one alpha value per palette
    // entry, from entry 0 on, so the values 255, 255, 0 would give key 2.
    std::size_t key = 0;
    while (key < trns.size() && trns[key] != 0) {
        ++key;
    }
    ASSERT_LT(key, source.palette.size());
    // With dithering off no colour error is spread to neighbours, so each pixel can be judged by
    // its own colour alone.
    const RunResult r =
        run(withProject({"--dither", "none", "--transparent", "first-entry", sample(kTemplate)}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = readPng(project / "CharSet/Template.png");
    ASSERT_FALSE(out.palette.empty());
    // The key colour may have stood anywhere in the source palette; the import has to move it to
    // the front.
    EXPECT_EQ(out.palette[0], source.palette[key]);
    // Every source pixel of the key colour is at index 0 in the output.
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        // Colours are compared rather than indexes, so that a second source entry with the same
        // colour as the key has to end at index 0 as well.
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
            // The serial output is removed after it was read, so that the comparison below meets
            // files of the second run and not leftovers of the first.
            fs::remove(entry.path());
        }
    }
    // Five sources must give five files. Two are called Actor1.png, but they go to CharSet and
    // FaceSet, and the map is keyed by the full path, so they do not fall together.
    ASSERT_EQ(serial.size(), 5u);
    // Index 3 is the value after --jobs: the list begins with --project, the folder, --jobs and
    // the count. All else stays the same for the second run.
    args[3] = "4";
    ASSERT_EQ(run(args).status, 0);
    for (const auto& [path, bytes] : serial) {
        EXPECT_TRUE(pelmora::test::sameImageFile("jobs4-" + fs::path(path).filename().string(),
                                                 bytes, pelmora::test::readFileBytes(path)));
    }
}

TEST_F(ImportProgram, TheLaterOfTwoSourcesForOneOutputWins) {
    fs::create_directories(temp.path() / "a");
    fs::create_directories(temp.path() / "b");
    fs::copy_file(sample(kCharSet), temp.path() / "a/hero.png");
    // The two output names differ only in case, and the program has to treat them as one file also
    // where the file system would keep both.
    fs::copy_file(sample(kTemplate), temp.path() / "b/Hero.png");
    const fs::path alone = temp.path() / "alone";
    // Importing the second source alone gives the bytes that have to win below. Its folder is then
    // removed, so that the runs with both sources start without an earlier Hero.png, whose
    // spelling could otherwise be kept.
    ASSERT_EQ(run(withProject({(temp.path() / "b/Hero.png").string()})).status, 0);
    const auto expected = pelmora::test::readFileBytes(project / "CharSet/Hero.png");
    fs::remove_all(project / "CharSet");

    // With four jobs the first source may be finished last. The order on the command line has to
    // decide, not the order in which the work ends.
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
        EXPECT_TRUE(pelmora::test::sameImageFile(std::string("later-source-jobs") + jobs, expected,
                                                 pelmora::test::readFileBytes(written[0])));
        fs::remove_all(project / "CharSet");
    }
}

TEST_F(ImportProgram, ABadFileInTheMiddleDoesNotStopTheRest) {
    const fs::path broken = temp.path() / "broken.png";
    std::ofstream(broken) << "this is not a PNG file";
    const RunResult r =
        run(withProject({"--jobs", "2", sample(kCharSet), broken.string(), sample(kSystem)}));
    // One rejected file is enough for status 1, although both of its neighbours are written.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rejected: " + broken.string() + ": not a supported image file"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(project / "CharSet/Actor1.png"));
    EXPECT_TRUE(fs::exists(project / "System/System.png"));
}

TEST_F(ImportProgram, AFileThatCannotBeWrittenFailsAndTheOthersGoOn) {
    // A plain file that has the name of the category folder keeps that folder from being made. The
    // source itself is a good image, so it counts as failed and not as rejected.
    std::ofstream(project / "FaceSet") << "a file where the folder should be";
    const RunResult r = run(withProject({sample(kFaceSet), sample(kSystem)}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("failed: " + sample(kFaceSet).string() + ": "), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("imported 1, uncategorized 0, rejected 0, failed 1"), std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(project / "System/System.png"));
}

TEST_F(ImportProgram, CategoryOptionAndSizeRejections) {
    // A named category replaces the choice by size: the photograph, which is uncategorized without
    // the option, and the character set both go to Picture, and the status is 0.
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
    // The status is 1 because of the refused image alone; the other one is still written.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("rejected: " + sample(kCharSet).string() +
                               ": the image is 288 x 256, which FaceSet does not take"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(project / "FaceSet/Actor1.png"));
    EXPECT_EQ(readPng(project / "FaceSet/cursor.png").width, 192u)
        << "a picture larger than the category is fitted to it";
}

TEST_F(ImportProgram, DryRunWritesNothing) {
    const RunResult r = run(withProject({"--dry-run", sample(kCharSet), sample(kPhoto)}));
    // A dry run gives the status of the real import: the photograph would stay uncategorized, and
    // that means 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find("Actor1.png\t288x256\tCharSet\t" + (project / "CharSet/Actor1.png").string()),
        std::string::npos)
        << r.out;
    // The report names the output path, but not even its folder may be made.
    EXPECT_FALSE(fs::exists(project / "CharSet"));
}

TEST_F(ImportProgram, ExitStatusForUsageAndProjectErrors) {
    const fs::path image = temp.path() / "plain.bmp";
    writeSystemBmp(image);
    // Help gives 0, while a bad command line or an unusable project gives 2. Status 1 is kept
    // apart from these, for runs in which some image was not imported.
    EXPECT_EQ(run({"--help"}).status, 0);
    EXPECT_EQ(run({"--project"}).status, 2);
    EXPECT_EQ(run(withProject({"--dither", "atkinson", image.string()})).status, 2);
    const RunResult notAProject = run({"--project", scratch.string(), image.string()});
    EXPECT_EQ(notAProject.status, 2);
    EXPECT_NE(notAProject.err.find("Directory does not contain an RM2k project."),
              std::string::npos)
        << notAProject.err;
    // The image itself is fine and would go to System, so only the check of the project keeps it
    // from being written here.
    EXPECT_FALSE(fs::exists(scratch / "System"));
    EXPECT_EQ(run({"--project", (temp.path() / "missing").string(), image.string()}).status, 2);
}

TEST_F(ImportProgram, EveryUsageErrorGivesItsMessageAndStatusTwo) {
    const std::string p = project.string();
    // Each pair holds the whole argument list and the middle part of the message. Ranges are tried
    // just outside their ends: 10 and -1 for png levels, 4 for xyz, 0 and 257 for jobs. With no
    // arguments at all, the missing project is reported before the missing files. The file a.png
    // is not made here, and no message mentions that, because the usage error ends the run first.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "--project DIR is required"},
        {{"a.png"}, "--project DIR is required"},
        {{"--project", p}, "no files or folders to import"},
        {{"--project"}, "option --project needs a value"},
        {{"--project", p, "a.png", "--dither"}, "option --dither needs a value"},
        {{"--project", p, "--format", "bmp", "a.png"}, "--format must be png or xyz"},
        {{"--project", p, "--level", "10", "a.png"}, "--level must be 0 to 9 for png"},
        {{"--project", p, "--level=-1", "a.png"}, "--level must be 0 to 9 for png"},
        {{"--project", p, "--format", "xyz", "--level", "4", "a.png"},
         "--level must be 0 to 3 for xyz"},
        {{"--project", p, "--level", "x", "a.png"}, "--level needs a whole number"},
        {{"--project", p, "--dither", "7", "a.png"}, "unknown --dither kind (see --help)"},
        {{"--project", p, "--category", "Uncategorized", "a.png"},
         "unknown --category \"Uncategorized\" (see --help)"},
        {{"--project", p, "--jobs", "0", "a.png"}, "--jobs must be a number from 1 to 256"},
        {{"--project", p, "-j", "257", "a.png"}, "--jobs must be a number from 1 to 256"},
        {{"--project", p, "--jobs", "many", "a.png"}, "--jobs needs a whole number"},
        {{"--project", p, "--rm2003=yes", "a.png"}, "option --rm2003 takes no value"},
        {{"--project", p, "--frobnicate", "a.png"}, "unknown option --frobnicate"},
        {{"--project", p, "-x", "a.png"}, "unknown option -x"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2);
        // The whole error stream is compared, so a second message after the first would fail too.
        EXPECT_EQ(r.err, "pelmora-import: " + message + "\nTry 'pelmora-import --help'.\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(project / "Picture"));
}

TEST_F(ImportProgram, HelpPrintsTheUsageText) {
    for (const char* option : {"--help", "-h"}) {
        const RunResult r = run({option});
        EXPECT_EQ(r.status, 0) << option;
        // The expected text comes from the function itself and not from a copy, so the wording of
        // the help can change without a change here.
        EXPECT_EQ(r.out, pelmora::usageText()) << option;
        EXPECT_EQ(r.err, "") << option;
    }
}

TEST_F(ImportProgram, FoldersGiveTheirImageFilesInNameOrder) {
    const fs::path folder = temp.path() / "art";
    fs::create_directories(folder / "a-sub");
    // The names tell possible orders apart: 10.BMP comes before 2.Bmp by characters but not by
    // number, and the folder a-sub sorts in between the files, after 2.Bmp and before b.bmp. The
    // extensions also differ in case, and each spelling has to be accepted.
    for (const char* name : {"b.bmp", "10.BMP", "2.Bmp", "a-sub/d.bmp"}) {
        writeSystemBmp(folder / name);
    }
    std::ofstream(folder / "notes.txt") << "not an image";
    std::ofstream(folder / "README") << "not an image either";
    const std::string f = folder.string();
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> sources;
    };
    // Without -r the files of the sub-folder are left out; with it they stand where the name of
    // the sub-folder sorts, not at the end.
    const Case cases[] = {
        {{}, {f + "/10.BMP", f + "/2.Bmp", f + "/b.bmp"}},
        {{"-r"}, {f + "/10.BMP", f + "/2.Bmp", f + "/a-sub/d.bmp", f + "/b.bmp"}},
        {{"--recursive"}, {f + "/10.BMP", f + "/2.Bmp", f + "/a-sub/d.bmp", f + "/b.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        // A dry run leaves the project as it is, so the cases can share one project and do not
        // affect each other.
        std::vector<std::string> args = withProject({"--dry-run"});
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(f);
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(listedSources(r.out), c.sources) << r.out;
        // Nothing else was tried: no file of the folder was rejected.
        EXPECT_NE(r.out.find("would import " + std::to_string(c.sources.size()) +
                             ", uncategorized 0, rejected 0, failed 0"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.err, "");
    }
    // A folder and a file: each path in command-line order, the folder expanded in place, and
    // a file reached again listed only where it first came.
    const RunResult mixed =
        run(withProject({"-n", (folder / "a-sub/d.bmp").string(), f, (folder / "b.bmp").string()}));
    // The file d.bmp is listed although -r is not given, because it was named itself. The b.bmp at
    // the end adds no second line, since the folder before it has already given that file.
    EXPECT_EQ(listedSources(mixed.out), (std::vector<std::string>{f + "/a-sub/d.bmp", f + "/10.BMP",
                                                                  f + "/2.Bmp", f + "/b.bmp"}))
        << mixed.out;
    EXPECT_FALSE(fs::exists(project / "System"));
}

TEST_F(ImportProgram, XyzOutputHoldsThePaletteAndPixelsAtTheAskedLevel) {
    // Three colours, each its own octree leaf and its own matcher cell, so no error is
    // spread: the palette and the pixels follow from the rules alone. Leaves in path order:
    // black, then (40,180,90) (green bit set), then (200,100,50) (red bit set).
    constexpr int width = 160, height = 80;
    const Rgb black{0, 0, 0}, green{40, 180, 90}, orange{200, 100, 50};
    auto color = [&](int x, int y) {
        // The black pixels form diagonals: x = 0, 3, 6 in row 0 and x = 1, 4, 7 in row 1. The
        // others are green left of x = 90 and orange from there on.
        return (x + 2 * y) % 3 == 0 ? black : (x < 90 ? green : orange);
    };
    const fs::path source = temp.path() / "Window.bmp";
    writeBmp(source, width, height, color);
    // The expected palette has 256 entries: ten fixed colours at 0 to 9, the three colours of the
    // image at 10 to 12, black as filler from 13 to 245, and ten more fixed colours at 246 to 255.
    // Green and orange pixels are therefore 11 and 12, while black, which is at 0 and at 10, takes
    // the lower one.
    std::vector<Rgb> palette = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
                                {192, 220, 192}, {166, 202, 240}, black,         green,
                                orange};
    palette.resize(246, black);
    for (const Rgb& c : std::vector<Rgb>{{255, 251, 240},
                                         {160, 160, 164},
                                         {128, 128, 128},
                                         {255, 0, 0},
                                         {0, 255, 0},
                                         {255, 255, 0},
                                         {0, 0, 255},
                                         {255, 0, 255},
                                         {0, 255, 255},
                                         {255, 255, 255}}) {
        palette.push_back(c);
    }
    // The unpacked body of an XYZ file is the palette, 3 bytes per entry, followed by one index
    // per pixel, row by row from the top: 768 + 160 * 80 = 13568 bytes here.
    std::vector<std::uint8_t> expected;
    for (const Rgb& c : palette) {
        expected.insert(expected.end(), c.begin(), c.end());
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = color(x, y);
            expected.push_back(c == black ? 0 : c == green ? 11 : 12); // black: entry 0 first
        }
    }
    const fs::path output = project / "System/Window.xyz";
    // zlib records its level in the header: 0 for levels 0 and 1, 2 for 6, 3 for 9.
    const std::tuple<std::vector<std::string>, int, bool> levels[] = {{{"--level", "0"}, 0, true},
                                                                      {{"--level", "1"}, 0, false},
                                                                      {{"--level", "2"}, 2, false},
                                                                      {{"--level", "3"}, 3, false},
                                                                      {{}, 3, false}};
    // Levels 0 and 1 leave the same mark in the zlib header, so only the file size tells them
    // apart. The last case gives no level and has to come out like level 3.
    for (const auto& [options, zlibLevel, stored] : levels) {
        SCOPED_TRACE(::testing::PrintToString(options));
        std::vector<std::string> args =
            withProject({"--format", "xyz", "--reduce", "always", "--quality", "classic",
                         "--transparent", "first-entry"});
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(source.string());
        const RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::uint8_t> file = pelmora::test::readFileBytes(output);
        ASSERT_GT(file.size(), 10u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "XYZ1");
        // Width and height take two bytes each, low byte first, after the four letters. The zlib
        // stream therefore starts at offset 8.
        EXPECT_EQ(file[4] | file[5] << 8, width);
        EXPECT_EQ(file[6] | file[7] << 8, height);
        // Offset 9 is the second byte of the zlib header, whose top two bits hold the level: 0xDA,
        // for instance, gives 3.
        EXPECT_EQ(file[9] >> 6, zlibLevel);
        // Stored blocks make the body larger than what it holds; any compression of this
        // image makes it far smaller.
        EXPECT_EQ(file.size() > 8 + expected.size(), stored) << file.size();
        // One byte of spare room lets a body that is one byte too long be unpacked, so that it
        // shows up as a difference in the comparison.
        std::vector<std::uint8_t> body(expected.size() + 1);
        uLongf bodySize = uLongf(body.size());
        uLong streamSize = uLong(file.size() - 8);
        // On return bodySize is the number of bytes unpacked and streamSize the number of bytes
        // read from the file. The first sets the length for the comparison, the second shows
        // whether something follows the stream.
        ASSERT_EQ(uncompress2(body.data(), &bodySize, file.data() + 8, &streamSize), Z_OK);
        EXPECT_EQ(streamSize, file.size() - 8); // nothing after the stream
        body.resize(bodySize);
        EXPECT_EQ(body, expected);
        // Each level has to write the file anew; a leftover would let a run that wrote nothing
        // pass.
        fs::remove(output);
    }
}

TEST_F(ImportProgram, RejectionsAndTheSummaryLine) {
    const fs::path good = temp.path() / "good.bmp";
    writeSystemBmp(good);
    const fs::path wide = temp.path() / "wide.bmp";
    // One pixel wider than the limit of 640.
    writeBmp(wide, 641, 1, [](int, int) { return Rgb{1, 2, 3}; });
    const fs::path square = temp.path() / "square.bmp"; // Panorama, Monster or Picture: no choice
    writeBmp(square, 100, 100, [](int, int) { return Rgb{1, 2, 3}; });
    const fs::path missing = temp.path() / "missing.png";
    const fs::path strip = temp.path() / "strip.png"; // beyond what is held in memory
    pelmora::test::writePngHeader(strip, 40000, 1);
    const RunResult r = run(withProject(
        {missing.string(), wide.string(), square.string(), good.string(), strip.string()}));
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> errors = linesOf(r.err);
    // Five sources give three error lines. The square image is not an error but a choice left to
    // the user, so its line goes to standard output with that of the imported file.
    ASSERT_EQ(errors.size(), 3u) << r.err;
    EXPECT_EQ(errors[0], "failed: " + missing.string() + ": No such file or directory");
    EXPECT_EQ(errors[1], "rejected: " + wide.string() +
                             ": the image is 641 x 1, larger than any category takes (at most "
                             "640 x 640); not imported (--category NAME scales it down to fit "
                             "NAME)");
    // Unlike the message for the wide image, this one does not offer --category: an image too
    // large to be held in memory cannot be scaled down either.
    EXPECT_EQ(errors[2], "rejected: " + strip.string() +
                             ": the image is 40000 x 1, larger than any category takes (at most "
                             "640 x 640); not imported");
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], square.string() +
                            "\t100x100\tUncategorized\tnot imported: no resource kind has exactly "
                            "this size (name one that takes it with --category: Monster, "
                            "Panorama, Picture)");
    EXPECT_EQ(lines[1], good.string() + " -> " + (project / "System/good.png").string());
    // The time taken differs from run to run, so the line is matched by a pattern, which still
    // fixes the four counts.
    EXPECT_TRUE(std::regex_match(
        lines[2],
        std::regex(R"(imported 1, uncategorized 1, rejected 2, failed 1, in \d+\.\d\d s)")))
        << lines[2];
    EXPECT_TRUE(fs::exists(project / "System/good.png"));
    EXPECT_FALSE(fs::exists(project / "Picture"));

    // good.png is the project's now.
    const RunResult dry = run(withProject({"--dry-run", good.string(), missing.string()}));
    // The status comes from the missing file. The other source counts as an import, and also as a
    // replacement, since the first run has already put System/good.png into the project.
    EXPECT_EQ(dry.status, 1);
    EXPECT_TRUE(
        std::regex_match(linesOf(dry.out).back(),
                         std::regex(R"(would import 1, uncategorized 0, rejected 0, )"
                                    R"(failed 1, replaced project files 1, in \d+\.\d\d s)")))
        << dry.out;
}

// The classic palette writes the classic file in every reduce mode, also where the colours
// stay exact: all 256 entries and each row with the filter that scores best. The fitted
// palette writes the compact one: the palette up to its last entry in use, rows unfiltered.
TEST_F(ImportProgram, EachPaletteWritesItsOwnLayoutInEveryReduceMode) {
    struct Case {
        const char* quality;
        const char* reduce;
        bool classic;
    };
    for (const Case& c : {Case{"classic", "auto", true}, Case{"classic", "always", true},
                          Case{"best", "auto", false}, Case{"best", "always", false}}) {
        SCOPED_TRACE(std::string(c.quality) + " " + c.reduce);
        // Each case starts without the file of the case before, so the layout read below is its
        // own.
        fs::remove_all(project / "CharSet");
        ASSERT_EQ(run(withProject({"--quality", c.quality, "--reduce", c.reduce,
                                   sample(kCharSet).string()}))
                      .status,
                  0);
        const std::vector<std::uint8_t> file =
            pelmora::test::readFileBytes(project / "CharSet/Actor1.png");
        const std::vector<pelmora::test::PngChunk> chunks = pelmora::test::pngChunks(file);
        const auto plte = std::find_if(chunks.begin(), chunks.end(),
                                       [](const auto& chunk) { return chunk.type == "PLTE"; });
        ASSERT_NE(plte, chunks.end());
        if (c.classic) {
            // 256 entries of 3 bytes each.
            EXPECT_EQ(plte->data.size(), 768u);
        } else {
            EXPECT_LT(plte->data.size(), 768u) << "Actor1 has fewer than 256 colours";
        }
        const pelmora::test::DecodedPng png = pelmora::test::decodeWithLibpng(file);
        const std::vector<std::uint8_t> rows =
            pelmora::test::inflateWithZlib(pelmora::test::idatStream(chunks));
        // Every row of an 8-bit indexed PNG has one filter byte in front of its pixels. For 288 x
        // 256 this makes 256 * 289 = 73984 bytes.
        ASSERT_EQ(rows.size(), std::size_t(png.height) * (png.width + 1));
        // Works out the expected filter of each row with the scorer of the program's own code. For
        // the classic palette it may choose among all predictors; for the fitted one the set
        // leaves it only the unfiltered row.
        pelmora::ScanlineFilter scored(png.width, c.classic ? pelmora::kAllPredictors
                                                            : pelmora::PngFilterSet(1));
        for (std::size_t y = 0; y < png.height; ++y) {
            // The rows have to be passed from the top without a gap, because PNG filters may
            // predict a pixel from the row above.
            const std::span<const std::uint8_t> row(png.pixels.data() + y * png.width, png.width);
            // Row y starts at y * (width + 1) in the unpacked stream, and its first byte is the
            // filter type.
            ASSERT_EQ(rows[y * (png.width + 1)], scored.next(row).type) << "row " << y;
        }
    }
}

TEST_F(ImportProgram, TheImportRunWritesWhatTheProgramWrites) {
    // The jobs name their category, while the program below gets the bare paths and has to find
    // the same category from the size. Equal files therefore also show that both ways agree on the
    // folder.
    const std::vector<pelmora::ImportJob> jobs = {
        {pelmora::itCharSet, sample(kCharSet).string()},
        {pelmora::itCharSet, sample(kTemplate).string()},
        {pelmora::itChipSet, sample("rpgmaker/easyrpg-rtp/ChipSet/Dungeon.png").string()},
        {pelmora::itFaceSet, sample(kFaceSet).string()},
        {pelmora::itSystem, sample(kSystem).string()}};
    for (const char* format : {"png", "xyz"}) {
        // The settings' defaults are the window's: the classic palette, the first entry.
        std::vector<std::string> args =
            withProject({"--format", format, "--jobs", "2", "--transparent", "first-entry",
                         "--quality", "classic"});
        for (const auto& job : jobs) {
            args.push_back(job.sourcePath);
        }
        ASSERT_EQ(run(args).status, 0) << format;
        std::map<fs::path, std::vector<std::uint8_t>> written;
        for (const auto& entry : fs::recursive_directory_iterator(project)) {
            if (entry.path().extension() == std::string(".") + format) {
                written[entry.path()] = pelmora::test::readFileBytes(entry.path());
                // Removed after reading, so that the files compared at the end are those the
                // engine writes.
                fs::remove(entry.path());
            }
        }
        // A smaller number would mean that two sources went to one output or that one was not
        // written.
        ASSERT_EQ(written.size(), jobs.size());

        // Only the folder and the file type are set. The remaining settings keep their defaults,
        // which have to give the same bytes as the options passed to the program above; a changed
        // default shows up here.
        pelmora::ImportSettings settings;
        settings.projectFolder = project.string();
        // One side is made a std::string so that the texts are compared and not the two pointers.
        settings.fileType = format == std::string("png") ? pelmora::TImportFileType::png
                                                         : pelmora::TImportFileType::xyz;
        pelmora::ImportRunObserver observer;
        pelmora::ImportRun(settings, jobs).run(observer);
        for (const auto& [path, bytes] : written) {
            EXPECT_TRUE(pelmora::test::sameImageFile("engine-" + path.filename().string(), bytes,
                                                     pelmora::test::readFileBytes(path)));
        }
    }
}
