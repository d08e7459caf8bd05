// Watches the real pelmora-import's system calls: outputs are renamed into place without a
// flush each, and the run waits for the disk once, after the last file and before it says
// how it went.
#include "GameProject.h"
#include "support/ImageFiles.h"

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

class Durability : public GameProject {};

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

// The index of the first line from `from` on that holds all the parts, or lines.size().
std::size_t find(const std::vector<std::string>& lines, std::initializer_list<std::string> parts,
                 std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const auto& p) { return has(lines[i], p); })) {
            return i;
        }
    }
    return lines.size();
}

} // namespace

TEST_F(Durability, OutputsAreSyncedOnceAtTheEndBeforeTheSummary) {
    if (::access("/usr/bin/strace", X_OK) != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    std::vector<std::string> names = {"a", "b", "c"};
    for (const std::string& name : names) {
        writeBmp(temp / (name + ".bmp"), 64, 64);
    }
    const fs::path log = temp / "calls";
    const ChildOutcome outcome =
        runChild("/usr/bin/strace",
                 // LeakSanitizer cannot work under a tracer.
                 {"-f", "-y", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", log.string(), "-e",
                  "trace=fsync,fdatasync,rename,renameat,renameat2,write", PELMORA_IMPORT_PROGRAM,
                  "--project", project.string(), "--category", "Picture", (temp / "a.bmp").string(),
                  (temp / "b.bmp").string(), (temp / "c.bmp").string()});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    const std::vector<std::string> calls = linesOf(log);

    std::size_t lastRename = 0;
    for (const std::string& name : names) {
        const std::string output = (project / "Picture" / (name + ".png")).string();
        const std::size_t renamed = find(calls, {"rename", "\"" + output + "\""});
        ASSERT_LT(renamed, calls.size()) << name;
        lastRename = std::max(lastRename, renamed);
    }
    // No flush while the files are written: every one comes after the last rename.
    EXPECT_EQ(find(calls, {"fsync("}), find(calls, {"fsync("}, lastRename));
    std::size_t lastSync = lastRename;
    for (const std::string& path :
         {(project / "Picture" / "a.png").string(), (project / "Picture" / "b.png").string(),
          (project / "Picture" / "c.png").string(), (project / "Picture").string(),
          project.string()}) {
        const std::size_t synced = find(calls, {"fsync(", "<" + path + ">"}, lastRename);
        ASSERT_LT(synced, calls.size()) << path << " is never synced after the last rename";
        lastSync = std::max(lastSync, synced);
    }
    const std::size_t summary = find(calls, {"write(", "imported 3"});
    ASSERT_LT(summary, calls.size());
    EXPECT_LT(lastSync, summary);
}
