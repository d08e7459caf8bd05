#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace pelmora::test {

struct ChildOutcome;

// How to start a program: limits and conditions that a plain spawn cannot set up.
struct ChildSetup {
    std::optional<rlim_t> fileSizeLimit; // RLIMIT_FSIZE in bytes
    std::optional<rlim_t> addressLimit;  // RLIMIT_AS in bytes
    std::optional<rlim_t> processLimit;  // RLIMIT_NPROC: processes and threads of the user
    std::optional<rlim_t> stackLimit;    // RLIMIT_STACK in bytes: the main thread's stack
    std::string stdoutFile;              // stdout goes to this file (e.g. /dev/full)
    bool stdoutClosedPipe = false;       // stdout is a pipe nobody reads: writes fail
    bool asAnotherUser = false;          // drop root's rights (see otherUserId)
    // Called with the child's process id and what it has written so far, after each read.
    std::function<void(pid_t, const ChildOutcome&)> onOutput;
    std::vector<std::string> environment; // "NAME=value" over the test's own variables
    // A program is hung when for quietSeconds it has written nothing and neither it nor a
    // process it started has used the processor: a slow run on a busy machine is not. A run
    // longer than limitSeconds, far above any plausible slowness, counts as hung too.
    int quietSeconds = 60;
    int limitSeconds = 900;
};

struct ChildOutcome {
    int exitStatus = -1; // -1 unless it exited
    int signal = 0;      // the signal that ended it, if one did
    bool hung = false;   // quiet for the setup's quietSeconds (or past its limit), then killed
    std::string out;
    std::string err;
    long peakKiB = 0; // the largest resident size it reached
};

// "ASAN_OPTIONS=" with the test's own options and then `options`, which win where both set
// one.
std::string asanOptionsWith(const std::string& options);

// Signals the child once the first line of its standard output has arrived.
std::function<void(pid_t, const ChildOutcome&)> signalAfterFirstLine(int signal);

// A user and group id that no one else uses, this test program's own: a limit on the
// processes of a user then counts only this program's children, not those of other tests
// running at the same time as "nobody".
unsigned otherUserId();

// Runs `program` in a process group of its own with `args`, collecting stdout and stderr; a
// program that is hung by the setup's measure is killed and reported so.
ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                      const ChildSetup& setup = {});

} // namespace pelmora::test
