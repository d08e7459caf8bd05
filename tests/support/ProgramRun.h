#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// How a program run ended: its exit status (-1 when it did not exit) and what it printed.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args`, its output caught in files inside `scratch`.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& scratch);

} // namespace pelmora::test
