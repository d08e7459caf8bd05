/*
 * Runs whole lists of import jobs against a small temporary project and checks the files, the
 * order of reports and the state left after a cancel or an error. The fixture builds the project
 * and the settings; run() starts the jobs with a given number of threads, a recording observer
 * notes what it is told, and takeOutputs() collects and clears the written files so that one test
 * can compare several runs. The observer's lists grow across runs, so a test that repeats a run
 * clears them itself or counts the total. Many tests repeat the same jobs with one thread and with
 * several, as the results must not depend on it.
 */
#include "import/ImportRun.h"

#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "support/ImageComparison.h"
#include "support/LibpngReader.h"
#include "support/ProgramRun.h"
#include "support/SyncTrace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

const char* kActor = "rpgmaker/easyrpg-rtp/CharSet/Actor1.png";
const char* kTemplate = "rpgmaker/easyrpg-rtp/CharSet/Template.png";
const char* kFace = "rpgmaker/easyrpg-rtp/FaceSet/Actor1.png";
const char* kChipSet = "rpgmaker/easyrpg-rtp/ChipSet/Dungeon.png";
const char* kSystem = "rpgmaker/easyrpg-rtp/System/System.png";

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// Records what a run tells its window, and checks that it is told on the run's thread.
class RecordingObserver : public ImportRunObserver {
public:
    // By default nobody picks a colour; a test that cares replaces this function.
    std::function<std::optional<ChooserAnswer>(const Bitmap&)> chooser = [](const Bitmap&) {
        return std::nullopt;
    };
    std::vector<std::size_t> done;
    std::vector<std::string> exportErrors; // the messages of files no writer took
    std::vector<std::string> chosenFor;    // the source of each chooser call
    bool offThread = false;

    // The source is noted before the chooser function is called, so inside that function chosenFor
    // already counts the present call.
    std::optional<ChooserAnswer> chooseTransparency(const Bitmap& working, const ChooserOffer&,
                                                    const std::string& sourcePath) override {
        checkThread();
        chosenFor.push_back(sourcePath);
        return chooser(working);
    }
    // A file that could not be exported still counts as done; its message is kept as well.
    void fileDone(std::size_t index, const ImportOutcome& outcome) override {
        checkThread();
        done.push_back(index);
        if (outcome.kind == ImportOutcome::NotExported) {
            exportErrors.push_back(outcome.message);
        }
    }
    void keepAlive() override { checkThread(); }
    bool cancelRequested() override {
        checkThread();
        // With cancelAfter at 0 the first query already answers true, as 0 >= 0; with 3 it turns
        // true once three files are reported.
        return cancelled || (cancelAfter && done.size() >= *cancelAfter);
    }

    std::optional<std::size_t> cancelAfter; // files done before the user cancels
    bool cancelled = false;                 // the user cancelled, say while the chooser asked

private:
    // The flag only ever goes from false to true, so one call on a wrong thread is still seen at
    // the end of the run.
    void checkThread() { offThread |= std::this_thread::get_id() != owner_; }
    // Taken when the observer is constructed, so a run has to be started on the thread that made
    // the fixture.
    std::thread::id owner_ = std::this_thread::get_id();
};

class ImportRunTest : public ::testing::Test {
protected:
    // The project needs its RPG_RT.ini before a test builds an ImportRun, whose constructor throws
    // ERM2kInvalidPath without it.
    void SetUp() override {
        fs::create_directory(project);
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
        settings.projectFolder = project.string();
    }

    std::string sample(const char* relative) const { return (test::sampleFile(relative)).string(); }

    // A copy of a sample under another name, so that a test may delete it.
    std::string copyOf(const char* relative, const std::string& name) const {
        // The copies lie beside the project, not in it, so takeOutputs() never counts them as
        // written files.
        fs::create_directories(temp / "sources");
        const fs::path copy = temp / "sources" / name;
        fs::copy_file(sample(relative), copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }

    // When the run throws, the thread check after it is passed over and the exception goes on to
    // the test.
    void run(const std::vector<ImportJob>& jobs, unsigned threads) {
        ImportRun importRun(settings, jobs);
        importRun.setThreads(threads);
        importRun.run(observer);
        EXPECT_FALSE(observer.offThread);
    }

    // Every file the runs wrote, by its path inside the project; removes them.
    Files takeOutputs() const {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(project)) {
            // The ini file stays, since without it the next run would refuse the project.
            if (entry.is_regular_file() && entry.path().filename() != "RPG_RT.ini") {
                files[fs::relative(entry.path(), project).string()] =
                    test::readFileBytes(entry.path());
            }
        }
        // Files are removed only after the walk has ended, as changing a directory during its
        // iteration leaves the iterator's view of it unspecified. The folders remain, so a later
        // run in the same test finds them in place.
        for (const auto& [name, bytes] : files) {
            fs::remove(project / name);
        }
        return files;
    }

    test::TempDir temp;
    // Built from temp, which must therefore be declared before it.
    fs::path project = temp / "Game";
    ImportSettings settings;
    RecordingObserver observer;
};

// The same files under the same names, each compared as a picture.
void expectSameFiles(const std::string& what, const Files& expected, const Files& actual) {
    std::vector<std::string> expectedNames;
    std::vector<std::string> actualNames;
    for (const auto& [name, bytes] : expected) {
        expectedNames.push_back(name);
    }
    for (const auto& [name, bytes] : actual) {
        actualNames.push_back(name);
    }
    // Both maps are sorted by name, so the two lists can be compared directly and a mismatch
    // prints the missing or extra names.
    EXPECT_EQ(actualNames, expectedNames) << what;
    for (const auto& [name, bytes] : expected) {
        // A missing name has already been reported above; at() would throw for it and end the test
        // before the other files were compared.
        if (actual.contains(name)) {
            EXPECT_TRUE(test::sameImageFile(what + "-" + name, bytes, actual.at(name)));
        }
    }
}

// The list of indices a run reports when its first count files are done in order: upTo(3) is {0,
// 1, 2} and upTo(0) is empty.
std::vector<std::size_t> upTo(std::size_t count) {
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i) {
        indices[i] = i;
    }
    return indices;
}

} // namespace

TEST_F(ImportRunTest, ParallelRunWritesWhatOneThreadWrites) {
    // The two Actor1 files share one output; the later one, a FaceSet, must win.
    const std::vector<ImportJob> jobs = {
        {itCharSet, sample(kActor)}, {itCharSet, sample(kTemplate)}, {itChipSet, sample(kChipSet)},
        {itFaceSet, sample(kFace)},  {itPicture, sample(kActor)},    {itPicture, sample(kFace)},
        {itSystem, sample(kSystem)}};
    for (TImportFileType type : {TImportFileType::png, TImportFileType::xyz}) {
        settings.fileType = type;
        run(jobs, 1);
        const Files serial = takeOutputs();
        // Seven jobs give six files, because two of them write Picture/Actor1.png.
        EXPECT_EQ(serial.size(), 6u);
        run(jobs, 4);
        expectSameFiles("parallel-" + std::to_string(int(type)), serial, takeOutputs());
    }
    // The face sheet imported alone gives the picture that must be left in Picture/Actor1.png. Had
    // the character sheet, which is earlier in the list, been written last, the comparison would
    // fail.
    settings.fileType = TImportFileType::png;
    run({{itFaceSet, sample(kFace)}}, 1);
    const Files faceAlone = takeOutputs();
    run(jobs, 2);
    EXPECT_TRUE(test::sameImageFile("later-source", faceAlone.at("FaceSet/Actor1.png"),
                                    takeOutputs().at("Picture/Actor1.png")));
    // The observer is never cleared here: two file types with two runs each and the last run make
    // five runs of 7 jobs, and the face sheet alone adds one, 36 in all.
    EXPECT_EQ(observer.done.size(), 5 * jobs.size() + 1); // one step per file of five runs and one
}

TEST_F(ImportRunTest, ACancelledRunEndsAfterTheFileInHandWithNothingHalfWritten) {
    const std::vector<ImportJob> jobs = {{itCharSet, copyOf(kActor, "a.png")},
                                         {itCharSet, copyOf(kActor, "b.png")},
                                         {itFaceSet, copyOf(kFace, "c.png")},
                                         {itSystem, copyOf(kSystem, "d.png")}};
    for (std::size_t cancelAfter : {std::size_t(0), std::size_t(1), std::size_t(3)}) {
        for (unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(std::to_string(cancelAfter) + " files, " + std::to_string(threads) +
                         " threads");
            observer.done.clear();
            observer.cancelAfter = cancelAfter;
            // Built directly rather than through run(), because the returned value tells whether
            // the run was cancelled.
            ImportRun importRun(settings, jobs);
            importRun.setThreads(threads);
            EXPECT_FALSE(importRun.run(observer));
            // With cancelAfter at 1 the run reports index 0 and stops, even if other threads have
            // already worked on later files.
            EXPECT_EQ(observer.done, upTo(cancelAfter));
            // Every file of the project is whole: the outputs of the files done, nothing else.
            const Files written = takeOutputs();
            EXPECT_EQ(written.size(), cancelAfter);
            for (const auto& [name, bytes] : written) {
                EXPECT_NO_THROW(test::decodeWithLibpng(bytes)) << name;
            }
            // System belongs to the last job alone, and at most three of the four are done, so its
            // folder must not be made ahead of its turn.
            EXPECT_FALSE(fs::exists(project / "System"));
        }
    }
    // Without the limit the same jobs go through, which shows that the earlier runs were stopped
    // by the cancel and not by the files.
    observer.cancelAfter.reset();
    ImportRun whole(settings, jobs);
    EXPECT_TRUE(whole.run(observer));
    EXPECT_EQ(takeOutputs().size(), jobs.size());
}

TEST_F(ImportRunTest, AMissingFileEndsTheRunAfterTheFilesBeforeIt) {
    // The third file opens a new category; its folder comes before it fails.
    const std::vector<ImportJob> jobs = {{itCharSet, copyOf(kActor, "a.png")},
                                         {itCharSet, copyOf(kActor, "b.png")},
                                         {itFaceSet, copyOf(kFace, "c.png")},
                                         {itFaceSet, copyOf(kFace, "d.png")},
                                         {itSystem, copyOf(kSystem, "e.png")}};
    // The job list keeps the path, so the run finds the file gone only when it comes to load it.
    fs::remove(jobs[2].sourcePath);
    // An empty folder that was there before the run, to show that a failed run does not clear it
    // away.
    fs::create_directory(project / "Monster");
    for (unsigned threads : {1u, 4u}) {
        observer.done.clear();
        EXPECT_THROW(run(jobs, threads), EFOpenError);
        // The files before the missing one are reported in order with four threads as well: the
        // error must wait for indices 0 and 1 and must let nothing after it through.
        EXPECT_EQ(observer.done, upTo(2));
        const Files written = takeOutputs();
        EXPECT_EQ(written.size(), 2u);
        EXPECT_TRUE(written.contains("CharSet/a.png"));
        EXPECT_TRUE(written.contains("CharSet/b.png"));
        EXPECT_TRUE(fs::is_directory(project / "FaceSet"));
        EXPECT_FALSE(fs::exists(project / "System"));
        EXPECT_TRUE(fs::is_directory(project / "Monster"));
        // Removed so that the next pass has to make the folder anew; otherwise the check above
        // would hold from the first pass. CharSet may stay, as no check depends on its being
        // absent.
        fs::remove(project / "FaceSet");
    }
}

// The window's run stops with a message at a file named only an extension, before it
// writes the nameless hidden file "CharSet/.png".
TEST_F(ImportRunTest, AFileNamedOnlyAnExtensionEndsTheWindowsRun) {
    const std::vector<ImportJob> jobs = {{itCharSet, copyOf(kActor, "a.png")},
                                         {itCharSet, copyOf(kActor, ".png")}};
    try {
        run(jobs, 1);
        // Does not leave the test as FAIL() would, so the two checks on the files below still run.
        ADD_FAILURE() << "the run went through";
    } catch (const EWriteError& e) {
        EXPECT_NE(e.message().find("\".png\" has no name before its extension"), std::string::npos)
            << e.message();
    }
    EXPECT_TRUE(fs::exists(project / "CharSet/a.png"));
    EXPECT_FALSE(fs::exists(project / "CharSet/.png"));
}

TEST_F(ImportRunTest, ExistingFolderAndFileOfAnotherLetterCaseAreUsed) {
    fs::create_directory(project / "charset");
    std::ofstream(project / "charset/ACTOR1.PNG") << "old";
    std::ofstream(project / "charset/other.png") << "untouched";
    run({{itCharSet, sample(kActor)}}, 2);
    const Files written = takeOutputs();
    // Two files in all means that the import replaced ACTOR1.PNG and added no CharSet/Actor1.png
    // next to it.
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(test::decodeWithLibpng(written.at("charset/ACTOR1.PNG")).width, 288u);
    // "untouched" is 9 bytes long, so the neighbouring file still has the size it was given.
    EXPECT_EQ(written.at("charset/other.png").size(), 9u);
}

TEST_F(ImportRunTest, AProjectThatIsGoneWritesNothing) {
    const std::vector<ImportJob> jobs = {{itCharSet, sample(kActor)}};
    ImportRun importRun(settings, jobs);
    // The project was valid when the run was constructed, so the error below shows that run()
    // checks the folder again for itself.
    fs::remove(project / "RPG_RT.ini");
    try {
        importRun.run(observer);
        FAIL() << "the run went on";
    } catch (const ERM2kInvalidPath& e) {
        EXPECT_STREQ(e.what(), "Directory does not contain an RM2k project.");
    }
    EXPECT_THROW(ImportRun(settings, jobs), ERM2kInvalidPath);
    // The ini file was the only entry, so an empty project means that not even a category folder
    // was made.
    EXPECT_TRUE(fs::is_empty(project));
    EXPECT_TRUE(observer.done.empty());
}

TEST_F(ImportRunTest, BadJobsAndOptionsAreRefusedBeforeAnythingIsWritten) {
    // Each case starts again from these settings, so that only its own change can cause the
    // refusal.
    const ImportSettings good = settings;
    struct Case {
        const char* what;
        TImgType category;
        std::function<void(ImportSettings&)> change;
    };
    const Case cases[] = {
        {"uncategorized", itUncategorized, [](ImportSettings&) {}},
        {"no category", itNone, [](ImportSettings&) {}},
        {"PNG level 10", itCharSet,
         [](ImportSettings& s) { s.setLevel(TImportFileType::png, 10); }},
        {"XYZ level -1", itCharSet,
         [](ImportSettings& s) { s.setLevel(TImportFileType::xyz, -1); }},
        {"dither kind 7", itCharSet, [](ImportSettings& s) { s.ditherKind = TDitherKind(7); }},
        {"transparency mode 2", itCharSet,
         [](ImportSettings& s) { s.transparent.kind = TransparentChoice::Kind(5); }},
    };
    for (const Case& c : cases) {
        settings = good;
        c.change(settings);
        EXPECT_THROW(
            ImportRun(settings, {{itCharSet, sample(kActor)}, {c.category, sample(kFace)}}),
            Exception)
            << c.what;
    }
    // The one entry left is RPG_RT.ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(project), fs::directory_iterator()), 1);
}

TEST_F(ImportRunTest, AFileTypeWithoutWriterIsReportedAndTheRunGoesOn) {
    // The format table has rows for png and xyz only, so no writer is found for this value.
    settings.fileType = TImportFileType(2);
    const std::vector<ImportJob> jobs = {{itCharSet, sample(kActor)}, {itSystem, sample(kSystem)}};
    run(jobs, 2);
    EXPECT_EQ(observer.exportErrors,
              (std::vector<std::string>{"Error exporting the image \"Actor1.png\".",
                                        "Error exporting the image \"System.png\"."}));
    // Failing to export the first file does not end the run: both indices are reported, in order.
    EXPECT_EQ(observer.done, upTo(2));
    EXPECT_TRUE(takeOutputs().empty());
}

TEST_F(ImportRunTest, ChooserDecidesTheTransparentColorOnlyWhenConfirmed) {
    settings.transparent.kind = TransparentChoice::choose;
    const std::vector<ImportJob> jobs = {{itCharSet, copyOf(kActor, "one.png")},
                                         {itCharSet, copyOf(kTemplate, "two.png")},
                                         {itFaceSet, copyOf(kFace, "three.png")}};
    for (bool confirm : {true, false}) {
        std::map<std::string, Color> expected; // the colour each output must have at entry 0
        // Can be counted up without a lock and used as an index into jobs, because the chooser is
        // called on the run's own thread and in list order.
        std::size_t file = 0;
        observer.chooser = [&](const Bitmap& working) -> std::optional<ChooserAnswer> {
            // Each starts from what the game shows of it: its own entry 0.
            const Color before = working.palette()[0].color();
            EXPECT_FALSE(working.transparent());
            const Color picked = working.palette()[57].color();
            const std::string name = fs::path(jobs[file].sourcePath).stem().string();
            // A confirmed choice must end up at entry 0; a refused one must leave there the colour
            // the working bitmap had at the start.
            expected[name] = confirm ? picked : before;
            ++file;
            if (!confirm) {
                return std::nullopt;
            }
            return ChooserAnswer{ChooserAnswer::oneColor, picked};
        };
        run(jobs, 4);
        ASSERT_EQ(observer.chosenFor.size(), jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            EXPECT_EQ(observer.chosenFor[i], jobs[i].sourcePath) << "in list order";
        }
        // Cleared for the second pass, whose count is again compared with the number of jobs.
        observer.chosenFor.clear();
        const Files written = takeOutputs();
        ASSERT_EQ(written.size(), 3u);
        for (const auto& [path, bytes] : written) {
            const auto png = test::decodeWithLibpng(bytes);
            const Color color = expected.at(fs::path(path).stem().string());
            const std::array<std::uint8_t, 3> rgb{redOf(color), greenOf(color), blueOf(color)};
            EXPECT_EQ(png.palette[0], rgb) << path;
            EXPECT_EQ(png.transparency.has_value(), confirm) << path;
            // A pixel that showed the chosen colour through another index would stay opaque in the
            // game while its neighbours vanish, so entry 0 must be the only used entry with that
            // colour.
            for (std::uint8_t index : png.pixels) {
                ASSERT_TRUE(index == 0 || png.palette[index] != rgb) << path;
            }
        }
    }
}

// Cancel while the chooser asks: the file in hand is not written and the run stops there;
// what was written before stays.
TEST_F(ImportRunTest, CancelWhileTheChooserAsksWritesNothingMore) {
    settings.transparent.kind = TransparentChoice::choose;
    const std::vector<ImportJob> jobs = {{itCharSet, copyOf(kActor, "one.png")},
                                         {itCharSet, copyOf(kTemplate, "two.png")},
                                         {itFaceSet, copyOf(kFace, "three.png")}};
    observer.chooser = [&](const Bitmap&) -> std::optional<ChooserAnswer> {
        // The present call is already in chosenFor, so the flag is set during the second file's
        // question.
        observer.cancelled = observer.chosenFor.size() == 2;
        return ChooserAnswer{ChooserAnswer::noColor}; // what an OK racing the Cancel would say
    };
    EXPECT_FALSE(ImportRun(settings, jobs).run(observer));
    EXPECT_EQ(observer.chosenFor.size(), 2u);
    // Only index 0 is reported: the second file had an answer, but the cancel counts for more than
    // the answer.
    EXPECT_EQ(observer.done, upTo(1));
    const Files written = takeOutputs();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(fs::path(written.begin()->first).stem(), "one");
}

// This program runs this test again under strace, with the project in the environment: that
// child imports two files into it and says so, and the parent reads the traced calls.
TEST_F(ImportRunTest, OutputsAreSyncedOnceAtTheEndOfTheRun) {
    // Only the traced child has this variable set. It works in the parent's project, where the
    // parent's SetUp() has already written the ini file, and not in the one its own SetUp() made.
    if (const char* traced = std::getenv("PELMORA_TRACED_PROJECT")) {
        settings.projectFolder = traced;
        run({{itCharSet, sample(kActor)}, {itSystem, sample(kSystem)}}, 2);
        std::fputs("run returned\n", stdout);
        // Output to a pipe is buffered, so without the flush the marker might be written only at
        // exit and would not show in the trace where the run returned.
        std::fflush(stdout);
        // Going on from here would start another trace from within the traced child.
        return;
    }
    if (test::straceProgram().empty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    std::vector<std::string> args = test::syncTraceArgs(temp / "calls");
    // The -E option of strace sets the variable for the traced program. The path of the executable
    // is resolved here because /proc/self/exe, opened by strace, would name strace itself.
    args.insert(args.end(), {"-E", "PELMORA_TRACED_PROJECT=" + project.string(),
                             fs::read_symlink("/proc/self/exe").string(),
                             "--gtest_filter=ImportRunTest.OutputsAreSyncedOnceAtTheEndOfTheRun"});
    const test::RunResult result = test::runProgram(test::straceProgram(), args, temp.path());
    // strace exits with the status of the program it traced, so a failed check in the child is
    // caught here too.
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    test::expectSyncedOnceAtTheEnd(
        temp / "calls",
        {(project / "CharSet/Actor1.png").string(), (project / "System/System.png").string()},
        {(project / "CharSet").string(), (project / "System").string(), project.string()},
        "run returned");
}
