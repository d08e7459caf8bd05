/*
 * Starts a program directly, without a shell, waits for it to end and returns its status and
 * output. Standard output and error go to two files in the scratch folder, which are read back
 * once the program is done. Every run uses the same two names, so runs at the same time need
 * separate folders.
 */
#include "support/ProgramRun.h"

#include "support/TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace pelmora::test {

namespace {

std::string slurp(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = readFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

} // namespace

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
    // By convention the first argument is the program itself. The pointers lead into the caller's
    // strings, and the list must end with a null.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    // posix_spawn does not search PATH, so `program` must be a path. If it cannot start, the
    // status stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A program ended by a signal has no exit code and gives -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    return result;
}

} // namespace pelmora::test
