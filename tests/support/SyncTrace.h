#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// Where strace is, or empty when it is not installed.
std::string straceProgram();

// The arguments that make strace follow a program's renames, flushes and writes into `log`,
// with the paths of descriptors shown; the traced program's arguments follow them.
std::vector<std::string> syncTraceArgs(const std::filesystem::path& log);

// Checks a trace made with syncTraceArgs: each of `outputs` was renamed into place with no
// flush before the last such rename, and afterwards each of them and each of `folders` was
// flushed, all before the first write that holds `doneMarker`.
void expectSyncedOnceAtTheEnd(const std::filesystem::path& log,
                              const std::vector<std::string>& outputs,
                              const std::vector<std::string>& folders,
                              const std::string& doneMarker);

} // namespace pelmora::test
