// Replays files through the fuzz target without libFuzzer, each in a child process under
// a memory and CPU-time bound: any crash, signal or overrun fails the run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long kSanitizerFactor = 4; // shadow memory and slower code
#else
constexpr long kSanitizerFactor = 1;
#endif
// What a hostile file may cost: decoding stops at these, never at the machine's limits.
constexpr long kMaxResidentKiB = 100 * 1024 * kSanitizerFactor;
constexpr double kMaxCpuSeconds = 1.0 * double(kSanitizerFactor);
constexpr rlim_t kHardCpuSeconds = 20; // a hang ends here and fails

bool replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const pid_t child = fork();
    if (child == 0) {
        const rlimit cpu{kHardCpuSeconds, kHardCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    usage.ru_maxrss <= kMaxResidentKiB && cpu <= kMaxCpuSeconds;
    std::printf("%s %s: %.2f s, %ld MiB\n", ok ? "ok  " : "FAIL", file.string().c_str(), cpu,
                usage.ru_maxrss / 1024);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    int failed = 0, passed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                files.push_back(entry.path());
            }
        } else {
            files.push_back(arg);
        }
        for (const auto& file : files) {
            replay(file) ? ++passed : ++failed;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
