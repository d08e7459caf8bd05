// Runs the real pelmora-import under signals, resource limits and a closed output.
#include "GameProject.h"
#include "support/ImageFiles.h"
#include "support/SyncTrace.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace pelmora::test;

namespace {

void putBigEndian(std::ofstream& out, std::uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.write(bytes, 4);
}

void writeChunk(std::ofstream& out, const char* type, const std::string& data) {
    putBigEndian(out, std::uint32_t(data.size()));
    const std::string body = type + data;
    out.write(body.data(), std::streamsize(body.size()));
    putBigEndian(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                          uInt(body.size()))));
}

// `text` compressed as zlib does.
std::string deflated(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
    out.resize(size);
    return out;
}

// A black RGB PNG that decodes in full; its rows of zeros compress to almost nothing.
// `ancillary` chunks (type, data) go before the image data.
void writeBlackPng(const fs::path& path, std::uint32_t width, std::uint32_t height,
                   const std::vector<std::pair<std::string, std::string>>& ancillary = {}) {
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<Bytef> row(1 + 3 * std::size_t(width), 0);
    std::string data;
    std::vector<Bytef> chunk(65536);
    for (std::uint32_t y = 0; y <= height; ++y) {
        z.next_in = row.data();
        z.avail_in = y < height ? uInt(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = chunk.data();
            z.avail_out = uInt(chunk.size());
            deflate(&z, flush);
            data.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::ofstream out(path, std::ios::binary);
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::string header(13, '\0');
    for (int i = 0; i < 4; ++i) {
        header[std::size_t(i)] = char(width >> (24 - 8 * i));
        header[std::size_t(4 + i)] = char(height >> (24 - 8 * i));
    }
    header[8] = 8; // bit depth
    header[9] = 2; // RGB
    writeChunk(out, "IHDR", header);
    for (const auto& [type, body] : ancillary) {
        writeChunk(out, type.c_str(), body);
    }
    writeChunk(out, "IDAT", data);
    writeChunk(out, "IEND", "");
}

// A process id that belonged to a process of ours that has ended.
pid_t endedProcessId() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// The variables that make pelmora-import's close() or fsync() fail for paths holding `text`.
std::vector<std::string> failingCalls(const std::string& call, const std::string& text) {
    return {"LD_PRELOAD=" PELMORA_FAILING_CALLS, "PELMORA_FAIL_" + call + "=" + text,
            asanOptionsWith("verify_asan_link_order=0")}; // the shim comes first
}

class ProcessFault : public GameProject {};

} // namespace

TEST_F(ProcessFault, AWriteOverTheFileSizeLimitFailsThatFileOnly) {
    writeBmp(source / "face.bmp", 192, 192);  // about 37 KB as uncompressed XYZ
    writeBmp(source / "system.bmp", 160, 80); // about 13 KB
    ChildSetup setup;
    setup.fileSizeLimit = 20000;
    const ChildOutcome r = run({"--format", "xyz", "--level", "0", (source / "face.bmp").string(),
                                (source / "system.bmp").string()},
                               setup);
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("failed: " + (source / "face.bmp").string() + ": "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(project / "FaceSet/face.xyz"));
    EXPECT_TRUE(fs::exists(project / "System/system.xyz"));
    EXPECT_TRUE(leftovers("FaceSet").empty()) << leftovers("FaceSet").front();
}

TEST_F(ProcessFault, AClosedOutputDoesNotStopTheImport) {
    writeBmp(source / "a.bmp", 160, 80);
    writeBmp(source / "b.bmp", 192, 192);
    ChildSetup setup;
    setup.stdoutClosedPipe = true;
    const ChildOutcome r = run({(source / "a.bmp").string(), (source / "b.bmp").string()}, setup);
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    // The files go in, but the lost listing fails the run.
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write to standard output: " + std::string(std::strerror(EPIPE))),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(project / "System/a.png"));
    EXPECT_TRUE(fs::exists(project / "FaceSet/b.png"));
}

// Quotas and network file systems may report a failed write only when the file is closed.
TEST_F(ProcessFault, AWriteErrorReportedOnlyAtCloseFailsThatFileOnly) {
    writeBmp(source / "face.bmp", 192, 192);
    writeBmp(source / "system.bmp", 160, 80);
    ChildSetup setup;
    setup.environment = failingCalls("CLOSE", "/FaceSet/.pelmora-");
    const ChildOutcome r =
        run({(source / "face.bmp").string(), (source / "system.bmp").string()}, setup);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_NE(r.err.find("failed: " + (source / "face.bmp").string() + ": "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(std::strerror(EIO)), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(project / "FaceSet/face.png"));
    EXPECT_TRUE(leftovers("FaceSet").empty()) << leftovers("FaceSet").front();
    EXPECT_TRUE(fs::exists(project / "System/system.png"));
}

// Every file was written, but the disk refused two of them at the end: each is named and
// counted as failed, not as imported, in the text listing and in the JSON one, where the
// file's own line says so, with its source and output.
TEST_F(ProcessFault, AFailedFinalSyncIsCountedAndFailsTheRun) {
    writeBmp(source / "a.bmp", 160, 80);
    writeBmp(source / "b.bmp", 160, 80);
    writeBmp(source / "face.bmp", 192, 192);
    ChildSetup setup;
    setup.environment = failingCalls("FSYNC", "/System/");
    const ChildOutcome r = run({source.string()}, setup);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    for (const char* name : {"System/a.png", "System/b.png"}) {
        EXPECT_NE(r.err.find("failed: Datei " + (project / name).string()), std::string::npos)
            << r.err;
    }
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("imported 1, uncategorized 0, rejected 0, failed 2", 0), 0u)
        << lines.back();

    const ChildOutcome listed = run({"--json", source.string()}, setup);
    EXPECT_EQ(listed.exitStatus, 1) << listed.err;
    std::map<std::string, Json> files; // by source
    Json summary;
    for (const std::string& line : linesOf(listed.out)) {
        const Json record = Json::parse(line);
        EXPECT_NE(record["type"], "problem") << line;
        if (record["type"] == "file") {
            files[fs::path(std::string(record["source"])).filename()] = record;
        } else if (record["type"] == "summary") {
            summary = record;
        }
    }
    for (const char* name : {"a", "b"}) {
        const Json& line = files[std::string(name) + ".bmp"];
        EXPECT_EQ(line["outcome"], "failed") << line;
        EXPECT_EQ(line["output"], (project / "System" / (std::string(name) + ".png")).string());
        EXPECT_EQ(std::string(line["message"]).rfind("Datei " + (project / "System").string(), 0),
                  0u)
            << line;
    }
    EXPECT_EQ(files["face.bmp"]["outcome"], "imported");
    EXPECT_EQ(summary["imported"], 1) << listed.out;
    EXPECT_EQ(summary["failed"], 2) << listed.out;
}

TEST_F(ProcessFault, TerminationSignalsLeaveNoTemporaryFiles) {
    for (int i = 0; i < 40; ++i) {
        writeBmp(source / numberedName("s", i, ".bmp"), 160, 80);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ChildSetup setup;
        setup.onOutput = signalAfterFirstLine(signal);
        const ChildOutcome r = run({"--jobs", "1", source.string()}, setup);
        ASSERT_FALSE(r.hung);
        EXPECT_EQ(r.signal, signal) << "it ends the way the signal asks";
        EXPECT_TRUE(leftovers("System").empty()) << leftovers("System").front();
    }
}

// A process id says nothing across PID namespaces or machines: a file someone holds a lock
// on is kept whatever its name says; one nobody holds goes once its process has ended here
// or once it is an hour old, but never while it is younger than a minute.
TEST_F(ProcessFault, LeftoversNobodyHoldsAreSweptAndHeldOnesKept) {
    fs::create_directory(project / "System");
    const pid_t ended = endedProcessId();
    constexpr int kRecordLock = -1; // a POSIX read lock (fcntl) on the whole file
    const struct {
        pid_t owner;
        int minutesOld;
        int lock; // the kind of flock another process holds, kRecordLock, or none
        bool swept;
    } cases[] = {
        {ended, 2, 0, true},            // the leftover of a run that ended
        {ended, 2, LOCK_EX, false},     // a live run of another container
        {ended, 2, LOCK_SH, false},     // any holder keeps it, a reader too
        {ended, 2, kRecordLock, false}, // and a holder of another kind of lock
        {ended, 0, 0, false},           // maybe still being written where locks are not kept
        {::getpid(), 2, 0, false},      // a live run here, where locks are not kept
        {::getpid(), 120, 0, true},     // too old for any write, whoever made it
    };
    std::vector<int> locks;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const fs::path file =
            project / "System" /
            (".pelmora-" + std::to_string(cases[i].owner) + "-" + std::to_string(i) + ".tmp");
        std::ofstream(file) << "part of an image";
        fs::last_write_time(file, fs::file_time_type::clock::now() -
                                      std::chrono::minutes(cases[i].minutesOld));
        if (cases[i].lock == kRecordLock) {
            locks.push_back(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
            struct flock whole {};
            whole.l_type = F_RDLCK;
            whole.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(locks.back(), F_SETLK, &whole), 0);
        } else if (cases[i].lock != 0) {
            locks.push_back(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back(), cases[i].lock), 0);
        }
    }
    writeBmp(source / "a.bmp", 160, 80);
    const ChildOutcome r = run({(source / "a.bmp").string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const fs::path file =
            project / "System" /
            (".pelmora-" + std::to_string(cases[i].owner) + "-" + std::to_string(i) + ".tmp");
        EXPECT_EQ(fs::exists(file), !cases[i].swept) << "case " << i;
    }
    for (const int fd : locks) {
        ::close(fd);
    }
}

// The category folder is swapped for a link to another place while the run is stopped
// after its first file: the rest still goes into the folder the run opened.
TEST_F(ProcessFault, ACategoryFolderSwappedDuringTheRunIsNotFollowed) {
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i) {
        writeBmp(source / numberedName("s", i, ".bmp"), 160, 80);
    }
    fs::create_directory(project / "System");
    const fs::path outside = temp.path() / "outside";
    fs::create_directory(outside);
    fs::create_directory_symlink(outside, project / "link");
    std::size_t writtenBefore = kFiles;
    ChildSetup setup;
    setup.onOutput = [&](pid_t pid, const ChildOutcome& so) {
        if (writtenBefore != kFiles || so.out.find('\n') == std::string::npos) {
            return;
        }
        ::kill(pid, SIGSTOP);
        siginfo_t stopped{};
        ::waitid(P_PID, id_t(pid), &stopped, WSTOPPED | WNOWAIT);
        writtenBefore = std::size_t(std::distance(fs::directory_iterator(project / "System"), {}));
        // The folder and the link change places in one step.
        ASSERT_EQ(::renameat2(AT_FDCWD, (project / "System").c_str(), AT_FDCWD,
                              (project / "link").c_str(), RENAME_EXCHANGE),
                  0)
            << std::strerror(errno);
        ::kill(pid, SIGCONT);
    };
    const ChildOutcome r = run({"--jobs", "2", source.string()}, setup);
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    ASSERT_LT(writtenBefore, std::size_t(kFiles)) << "the run ended before the swap";
    EXPECT_TRUE(fs::is_symlink(project / "System"));
    EXPECT_TRUE(fs::is_empty(outside));
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_TRUE(fs::exists(project / "link" / numberedName("s", i, ".png"))) << i;
    }
}

// A run of another user is alive although this one may not signal it: its file stays.
TEST_F(ProcessFault, ALeftoverOfAnotherUsersLiveRunIsKept) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "running as another user needs root";
    }
    openToOthers(temp.path());
    fs::create_directory(project / "System");
    fs::permissions(project / "System", fs::perms::all);
    const std::string ours = ".pelmora-" + std::to_string(::getpid()) + "-0.tmp";
    std::ofstream(project / "System" / ours) << "an image being written by root";
    // Old enough that only its live owner keeps it (no lock held, as on some file systems).
    fs::last_write_time(project / "System" / ours,
                        fs::file_time_type::clock::now() - std::chrono::minutes(2));
    writeBmp(source / "a.bmp", 160, 80);
    ChildSetup setup;
    setup.asAnotherUser = true;
    const ChildOutcome r = run({(source / "a.bmp").string()}, setup);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(fs::exists(project / "System/a.png"));
    EXPECT_TRUE(fs::exists(project / "System" / ours));
}

// Hundreds of compressed text chunks before a small image, each inflating to 4 MiB: never
// inflated nor kept, so that the file costs what its image costs (it took 1.2 GB).
TEST_F(ProcessFault, CompressedTextChunksAreNotInflated) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program's memory says nothing of the program's";
#endif
    const std::string text = deflated(std::string((4u << 20) - 1024, 'a')); // under the cap
    const std::pair<std::string, std::string> kinds[] = {
        {"zTXt", std::string("Comment\0\0", 9) + text},
        {"iTXt", std::string("Comment\0\1\0\0\0", 12) + text}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        const fs::path bomb = source / (kind.first + ".png");
        writeBlackPng(bomb, 16, 16, std::vector(300, kind));
        const ChildOutcome r = run({"--dry-run", "--category", "Picture", bomb.string()});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.out.find("would import 1"), std::string::npos) << r.out;
        EXPECT_LT(r.peakKiB, 64 << 10);
    }
}

// Larger than any category, it is refused from its header and never needs the memory.
TEST_F(ProcessFault, AnImageTooBigForTheMemoryLimitGetsAClearAnswer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    writeBlackPng(source / "huge.png", 6000, 6000); // 144 MB as a bitmap
    writeBmp(source / "a.bmp", 160, 80);
    ChildSetup setup;
    setup.addressLimit = 100u << 20;
    const ChildOutcome r =
        run({"--jobs", "1", (source / "huge.png").string(), (source / "a.bmp").string()}, setup);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("rejected: " + (source / "huge.png").string() +
                         ": the image is 6000 x 6000, larger than any category takes (at most "
                         "640 x 640); not imported"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("std::bad_alloc"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(project / "System/a.png"));
}

// Named for a category, it may be fitted, so it is decoded: under a limit too small for that,
// it fails with what to change, and the other files go in.
TEST_F(ProcessFault, APictureToFitThatTheMemoryCannotHoldGetsAClearAnswer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    writeBlackPng(source / "huge.png", 6000, 6000); // 108 MB as a bitmap
    writeBlackPng(source / "small.png", 640, 480);
    ChildSetup setup;
    setup.addressLimit = 64u << 20;
    const ChildOutcome r = run({"--jobs", "1", "--category", "Title",
                                (source / "huge.png").string(), (source / "small.png").string()},
                               setup);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.err.find("failed: " + (source / "huge.png").string() + ": not enough memory"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("raise the memory limit"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(project / "Title/small.png"));
}

std::string pngName(int i) {
    return numberedName("p", i, ".png");
}

// The first `count` photographs of the sample folder, as JPEG files in the source folder.
void copyPhotos(const fs::path& source, int count) {
    for (int i = 1; i <= count; ++i) {
        const std::string name = numberedName("kodim0", i, ".jpg");
        fs::copy_file(sampleFile("photos/jpeg") / name, source / name);
    }
}

// Eight jobs at once need more address space than the limit gives (their pictures and
// stacks); a file that finds too little is tried again while no other converts, and goes in.
TEST_F(ProcessFault, FilesShortOfMemoryBesideOtherJobsAreTriedAgainAlone) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    constexpr int kFiles = 40; // 16 ran short in only most runs, so that a slip could pass
    for (int i = 0; i < kFiles; ++i) {
        writeBlackPng(source / pngName(i), 640, 480);
    }
    ChildSetup setup;
    setup.addressLimit = 60u << 20; // where about a dozen files run short
    const ChildOutcome r = run({"--jobs", "8", "--category", "Panorama", source.string()}, setup);
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err.find("supported"), std::string::npos) << r.err;
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_TRUE(fs::exists(project / "Panorama" / pngName(i))) << i;
    }
}

// Photographs under an address-space limit that one job lives with: any number of jobs
// imports every one, run after run. A file short of memory ends the other workers and their
// stacks with them, and is tried again.
TEST_F(ProcessFault, UnderAMemoryLimitManyJobsImportWhatOneJobImports) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    copyPhotos(source, 6);
    // 64 MiB, where eight default thread stacks alone would not fit; 20 MiB, where eight
    // jobs run short on most files and only one job at a time gets them through.
    for (const rlim_t limit : {64u << 20, 20u << 20}) {
        ChildSetup setup;
        setup.addressLimit = limit;
        for (const char* jobs : {"1", "2", "4", "8", "8"}) {
            fs::remove_all(project / "Picture");
            const ChildOutcome r =
                run({"--jobs", jobs, "--category", "Picture", source.string()}, setup);
            ASSERT_FALSE(r.hung);
            EXPECT_EQ(r.exitStatus, 0) << (limit >> 20) << " MiB, --jobs " << jobs << ": " << r.err;
        }
    }
}

// A short run once padded the heap for speed: a photograph alone then failed under a limit
// that a run of five imported it under. Any number of files and jobs imports under it.
TEST_F(ProcessFault, UnderATightLimitALonePhotographImportsAsInALongerRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    copyPhotos(source, 5);
    ChildSetup setup;
    setup.addressLimit = 20u << 20;
    for (const bool alone : {true, false}) {
        for (const char* jobs : {"1", "8"}) {
            SCOPED_TRACE(std::string(alone ? "alone" : "five") + ", --jobs " + jobs);
            fs::remove_all(project / "Picture");
            const fs::path files = alone ? source / "kodim01.jpg" : source;
            const ChildOutcome r =
                run({"--jobs", jobs, "--category", "Picture", files.string()}, setup);
            EXPECT_EQ(r.exitStatus, 0) << r.err;
        }
    }
}

// A thread's own heap reserves more address space than a limit may give. Where that fails,
// the allocator must not ask again at every allocation, mapping each block on its own: six
// photographs took ten times as long. Counted, not timed: the failed requests for memory.
TEST_F(ProcessFault, UnderAMemoryLimitTheAllocatorIsNotAskedAgainAndAgain) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    if (straceProgram().empty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    copyPhotos(source, 6);
    ChildSetup setup;
    setup.addressLimit = 64u << 20;
    for (const char* jobs : {"1", "8"}) {
        fs::remove_all(project / "Picture");
        const fs::path log = temp / "calls";
        const ChildOutcome r =
            runChild(straceProgram(),
                     {"-f", "-Z", "-e", "trace=mmap,munmap,brk", "-o", log.string(),
                      PELMORA_IMPORT_PROGRAM, "--project", project.string(), "--jobs", jobs,
                      "--category", "Picture", source.string()},
                     setup);
        ASSERT_EQ(r.exitStatus, 0) << "--jobs " << jobs << ": " << r.err;
        const std::vector<std::uint8_t> calls = readFileBytes(log);
        std::size_t failed = 0;
        for (const std::string& line : linesOf(std::string(calls.begin(), calls.end()))) {
            failed += line.find(" = -1 ") != std::string::npos;
        }
        EXPECT_LT(failed, 100u) << "--jobs " << jobs; // it was over 400,000
    }
}

// Another run holds the project: this one says so, waits its turn and then imports. The
// holder lets go once the program says it waits; a program that never does hangs.
TEST_F(ProcessFault, ASecondRunIntoOneProjectWaitsForTheFirst) {
    writeBmp(source / "a.bmp", 160, 80);
    int held = ::open(project.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ChildSetup setup;
    setup.onOutput = [&held](pid_t, const ChildOutcome& so) {
        if (held >= 0 && so.err.find("waiting") != std::string::npos) {
            ::close(held);
            held = -1;
        }
    };
    const ChildOutcome r = run({(source / "a.bmp").string()}, setup);
    if (held >= 0) {
        ::close(held);
    }
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("another import into " + project.string() + " is running; waiting"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(project / "System/a.png"));
}

// The batch importer shows no icons, so the game's program file is never read: under a
// memory limit a large one costs nothing.
TEST_F(ProcessFault, TheGamesProgramFileIsNotRead) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    std::ofstream(project / "RPG_RT.exe").close();
    fs::resize_file(project / "RPG_RT.exe", 60u << 20);
    writeBmp(source / "a.bmp", 160, 80);
    ChildSetup setup;
    setup.addressLimit = 100u << 20;
    const ChildOutcome r = run({"--jobs", "1", (source / "a.bmp").string()}, setup);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(fs::exists(project / "System/a.png"));
}

// A small header in front of 200 MB: refused from the file's size, never read into memory.
TEST_F(ProcessFault, AFileLargerThanAnyUsableImageIsRefusedUnread) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit";
#endif
    writePngHeader(source / "big.png", 16, 16);
    fs::resize_file(source / "big.png", 200u << 20);
    ChildSetup setup;
    setup.addressLimit = 100u << 20;
    const ChildOutcome r = run({"--jobs", "1", (source / "big.png").string()}, setup);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("rejected: " + (source / "big.png").string() +
                         ": the file is too large for any image a category takes (at most 640 x "
                         "640); not imported"),
              std::string::npos)
        << r.err;
}
