/*
 * Supplies the strace arguments for tracing a program and checks from the log in which order it
 * renamed, flushed and reported. The checks compare line numbers in the log: find gives the first
 * line that holds certain pieces of text, and a smaller index means an earlier call.
 */
#include "support/SyncTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace pelmora::test {

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The index of the first line from `from` on that holds all the parts, or lines.size().
std::size_t find(const std::vector<std::string>& lines, std::initializer_list<std::string> parts,
                 std::size_t from = 0) {
    // The parts may stand anywhere in the line and in any order. Callers must compare the result
    // with lines.size() before they use it as an index.
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                return lines[i].find(part) != std::string::npos;
            })) {
            return i;
        }
    }
    return lines.size();
}

} // namespace

std::string straceProgram() {
    return ::access("/usr/bin/strace", X_OK) == 0 ? "/usr/bin/strace" : "";
}

// -f follows child processes and threads too, and -y prints the path behind each descriptor, which
// the searches in expectSyncedOnceAtTheEnd rely on.
std::vector<std::string> syncTraceArgs(const std::filesystem::path& log) {
    // LeakSanitizer cannot work under a tracer.
    return {"-f", "-y",         "-E", "ASAN_OPTIONS=detect_leaks=0",
            "-o", log.string(), "-e", "trace=fsync,fdatasync,rename,renameat,renameat2,write"};
}

void expectSyncedOnceAtTheEnd(const std::filesystem::path& log,
                              const std::vector<std::string>& outputs,
                              const std::vector<std::string>& folders,
                              const std::string& doneMarker) {
    const std::vector<std::string> calls = linesOf(log);
    std::size_t lastRename = 0;
    for (const std::string& output : outputs) {
        // renameat(3</game/Picture>, ".pelmora-1-0.tmp", 3</game/Picture>, "a.png")
        const std::filesystem::path path(output);
        // The folder in angle brackets followed by the quoted name matches the target of the
        // rename; the temporary source has another name. "rename" also finds renameat and
        // renameat2.
        const std::size_t renamed =
            find(calls, {"rename", "<" + path.parent_path().string() + ">, \"" +
                                       path.filename().string() + "\""});
        ASSERT_LT(renamed, calls.size()) << output << " is never renamed into place";
        // The outputs may be renamed in another order than they are listed, hence the maximum.
        lastRename = std::max(lastRename, renamed);
    }
    // No flush while the files are written: every one comes after the last rename.
    EXPECT_EQ(find(calls, {"fsync("}), find(calls, {"fsync("}, lastRename));
    std::size_t lastSync = lastRename;
    std::vector<std::string> synced = outputs;
    synced.insert(synced.end(), folders.begin(), folders.end());
    for (const std::string& path : synced) {
        // Searching from the last rename on finds a flush of this very path, whether file or
        // folder.
        const std::size_t at = find(calls, {"fsync(", "<" + path + ">"}, lastRename);
        ASSERT_LT(at, calls.size()) << path << " is never synced after the last rename";
        lastSync = std::max(lastSync, at);
    }
    const std::size_t done = find(calls, {"write(", doneMarker});
    ASSERT_LT(done, calls.size()) << "no write of " << doneMarker;
    EXPECT_LT(lastSync, done);
}

} // namespace pelmora::test
