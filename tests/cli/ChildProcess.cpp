#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmora::test {

namespace {

void setLimit(int resource, const std::optional<rlim_t>& limit) {
    if (limit) {
        const rlimit value{*limit, *limit};
        ::setrlimit(resource, &value);
    }
}

// The test's own variables, with those of `extra` added or replaced.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string variable = *v;
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(extra.begin(), extra.end(),
                         [&](const std::string& e) { return e.rfind(name, 0) == 0; })) {
            variables.push_back(variable);
        }
    }
    variables.insert(variables.end(), extra.begin(), extra.end());
    return variables;
}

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
    const int fileFd =
        setup.stdoutFile.empty() ? -1 : ::open(setup.stdoutFile.c_str(), O_WRONLY | O_CLOEXEC);
    ::dup2(fileFd >= 0 ? fileFd : outFd, 1);
    ::dup2(errFd, 2);
    setLimit(RLIMIT_FSIZE, setup.fileSizeLimit);
    setLimit(RLIMIT_AS, setup.addressLimit);
    setLimit(RLIMIT_NPROC, setup.processLimit);
    if (setup.asNobody && ::getuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(126);
        }
    }
    // Signal dispositions of the test runner must not leak into the program.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

} // namespace

std::string asanOptionsWith(const std::string& options) {
    std::string variable = "ASAN_OPTIONS=";
    if (const char* inherited = std::getenv("ASAN_OPTIONS")) {
        variable += inherited;
        variable += ':';
    }
    return variable + options;
}

std::function<void(pid_t, const ChildOutcome&)> signalAfterFirstLine(int signal) {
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
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return {};
    }
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<std::string> variables = environmentWith(setup.environment);
    std::vector<char*> envp = pointersTo(variables);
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
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(setup.hangSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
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
                }
            }
        }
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
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.hung = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    if (!outcome.hung && WIFEXITED(status)) {
        outcome.exitStatus = WEXITSTATUS(status);
    } else if (!outcome.hung && WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

} // namespace pelmora::test
