/*
 * Runs a program as a child process, collects what it writes and reports how it ended. The
 * argument and environment arrays are built before the fork; the child then sets its limits, user
 * and output descriptors and execs, while the parent polls two pipes and afterwards reaps the
 * child. One HangWatch serves both of the parent's loops, so a child that closes its output but
 * keeps running is still caught.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmora::test {

namespace {

void setLimit(int resource, const std::optional<rlim_t>& limit) {
    if (limit) {
        // The soft and hard limits are set alike, so an unprivileged child cannot raise its own
        // limit again.
        const rlimit value{*limit, *limit};
        ::setrlimit(resource, &value);
    }
}

// The test's own variables, with those of `extra` added or replaced.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string variable = *v;
        // The name keeps its '=', so an extra "PATH=x" replaces PATH but leaves a variable such as
        // PATHS alone.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(extra.begin(), extra.end(),
                         [&](const std::string& e) { return e.rfind(name, 0) == 0; })) {
            variables.push_back(variable);
        }
    }
    variables.insert(variables.end(), extra.begin(), extra.end());
    return variables;
}

// The pointers lead into the strings themselves, so `strings` must outlive the result and stay
// unchanged.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void becomeChild(const std::string& program, std::vector<char*>& argv,
                              std::vector<char*>& envp, const ChildSetup& setup, int outFd,
                              int errFd) {
    ::setpgid(0, 0);
    // The file is opened without O_CREAT, so it must exist; otherwise stdout stays on the pipe.
    // Descriptors made by dup2 do not inherit O_CLOEXEC, so 1 and 2 survive the exec while the
    // originals close.
    const int fileFd =
        setup.stdoutFile.empty() ? -1 : ::open(setup.stdoutFile.c_str(), O_WRONLY | O_CLOEXEC);
    ::dup2(fileFd >= 0 ? fileFd : outFd, 1);
    ::dup2(errFd, 2);
    // Limits come before the change of user, because raising a hard limit needs the rights that
    // setuid gives up.
    setLimit(RLIMIT_FSIZE, setup.fileSizeLimit);
    setLimit(RLIMIT_AS, setup.addressLimit);
    setLimit(RLIMIT_NPROC, setup.processLimit);
    setLimit(RLIMIT_STACK, setup.stackLimit);
    // The groups must go first: after setuid the process may no longer change them. When not
    // started as root, the flag has no effect.
    if (setup.asAnotherUser && ::getuid() == 0) {
        const unsigned id = otherUserId();
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) {
            ::_exit(126);
        }
    }
    // Signal dispositions of the test runner must not leak into the program.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

// Processor ticks used so far by the processes of `group`, with their reaped children.
unsigned long long groupTicks(pid_t group) {
    unsigned long long ticks = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        // A process name may itself contain spaces and parentheses, so parsing starts after the
        // last ')'. Entries of /proc without a readable stat line are skipped.
        if (!std::getline(in, stat) || stat.rfind(')') == std::string::npos) {
            continue;
        }
        // After the name: state, ppid, pgrp, then 7 fields, utime, stime, cutime, cstime.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string state;
        long long ppid = 0, pgrp = 0, skip = 0, times[4] = {};
        fields >> state >> ppid >> pgrp;
        for (int i = 0; i < 7; ++i) {
            fields >> skip;
        }
        fields >> times[0] >> times[1] >> times[2] >> times[3];
        if (fields && pgrp == group) {
            ticks += (unsigned long long)(times[0] + times[1] + times[2] + times[3]);
        }
    }
    return ticks;
}

// Tells a child that is busy, however slowly, from one that waits for ever.
class HangWatch {
public:
    HangWatch(pid_t pid, const ChildSetup& setup)
        : pid_(pid), quiet_(setup.quietSeconds),
          limit_(Clock::now() + std::chrono::seconds(setup.limitSeconds)) {}

    void output() { lastActive_ = Clock::now(); }

    // The overall limit is checked first and cannot be extended by activity. Otherwise output or a
    // changed tick count restarts the quiet period: with 60 quiet seconds, a child last active at
    // second 10 is hung from second 70.
    bool hung() {
        const Clock::time_point now = Clock::now();
        if (now >= limit_) {
            return true;
        }
        // Reading all of /proc is costly, so it happens at most once a second, however often the
        // loops ask.
        if (now - lastLook_ >= std::chrono::seconds(1)) {
            lastLook_ = now;
            const unsigned long long ticks = groupTicks(pid_);
            // Any difference counts, not just growth, since the sum can fall when a process of the
            // group disappears.
            if (ticks != ticks_) {
                ticks_ = ticks;
                lastActive_ = now;
            }
        }
        return now - lastActive_ >= quiet_;
    }

private:
    using Clock = std::chrono::steady_clock;
    pid_t pid_;
    std::chrono::seconds quiet_;
    Clock::time_point limit_;
    Clock::time_point lastActive_ = Clock::now();
    Clock::time_point lastLook_ = Clock::now();
    unsigned long long ticks_ = 0;
};

} // namespace

unsigned otherUserId() {
    // Process id 1234567 gives 434567; results lie between 200000 and 1199999.
    return 200000u + unsigned(::getpid()) % 1000000u;
}

std::string asanOptionsWith(const std::string& options) {
    std::string variable = "ASAN_OPTIONS=";
    // The inherited options come first, so "a=1" followed by "a=0" becomes "ASAN_OPTIONS=a=1:a=0".
    if (const char* inherited = std::getenv("ASAN_OPTIONS")) {
        variable += inherited;
        variable += ':';
    }
    return variable + options;
}

std::function<void(pid_t, const ChildOutcome&)> signalAfterFirstLine(int signal) {
    // The flag lives in the returned function object, so each run needs a new one: after a signal
    // was sent, the same object stays silent.
    return [signal, sent = false](pid_t pid, const ChildOutcome& so) mutable {
        if (!sent && so.out.find('\n') != std::string::npos) {
            ::kill(pid, signal);
            sent = true;
        }
    };
}

ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                      const ChildSetup& setup) {
    int out[2];
    int err[2];
    // O_CLOEXEC keeps the pipes' original descriptors out of the program. If a pipe cannot be
    // made, the default outcome is returned, with exit status -1 and no output.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return {};
    }
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<std::string> variables = environmentWith(setup.environment);
    std::vector<char*> envp = pointersTo(variables);
    // The read end is closed before the fork so that neither process holds it; only then do writes
    // to the pipe fail. poll ignores the entry with descriptor -1.
    if (setup.stdoutClosedPipe) {
        ::close(out[0]);
        out[0] = -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeChild(program, argv, envp, setup, out[1], err[1]);
    }
    ::close(out[1]);
    ::close(err[1]);

    ChildOutcome outcome;
    HangWatch watch(pid, setup);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    // Ends when both pipes are closed or the child is hung. End of file arrives only after every
    // process holding a write end has closed it, which is why the parent closed its own copies
    // above.
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && !(outcome.hung = watch.hung())) {
        // The 100 ms timeout brings control back to the hang check even when nothing is written.
        if (::poll(fds, 2, 100) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && fds[i].revents != 0) {
                char chunk[4096];
                const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
                if (got <= 0) {
                    ::close(fds[i].fd);
                    fds[i].fd = -1;
                } else {
                    sinks[i]->append(chunk, std::size_t(got));
                    watch.output();
                }
            }
        }
        // This runs on every round, also when the poll timed out with nothing new, so a callback
        // that must act once has to remember that itself.
        if (setup.onOutput) {
            setup.onOutput(pid, outcome);
        }
    }
    for (const pollfd& f : fds) {
        if (f.fd >= 0) {
            ::close(f.fd);
        }
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        // A child found hung while reading is killed on the first pass here. The blocking wait4
        // after the kill reaps it and fills in its usage.
        if (outcome.hung || (outcome.hung = watch.hung())) {
            ::kill(pid, SIGKILL);
            ::kill(-pid, SIGKILL); // and what it started
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        ::usleep(10000);
    }
    outcome.peakKiB = usage.ru_maxrss;
    // A hung child keeps exit status -1 and signal 0, so the SIGKILL sent here is not mistaken for
    // the program's own end.
    if (!outcome.hung && WIFEXITED(status)) {
        outcome.exitStatus = WEXITSTATUS(status);
    } else if (!outcome.hung && WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

} // namespace pelmora::test
