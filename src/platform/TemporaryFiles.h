#pragma once

#include <string>

namespace pelmora {

class OpenFolder;

// A hidden name for a file being written, carrying this process's id so that a later run
// can tell a leftover from a file another live process is still writing. Its length does
// not depend on the target's name.
std::string temporaryFileName();

// Removes the leftovers of this program from `folder`: files nobody holds a lock on, older
// than a minute, whose process no longer exists or which are older than an hour; each
// folder is looked at once per process.
void sweepStaleTemporaryFiles(const OpenFolder& folder);

// Keeps a temporary file's name, and the open folder it is in, where a termination signal
// can find them; the folder must stay open while the guard lives. The object is inert when
// the registry is full or the name too long; the file is then only removed by its owner or
// by a later sweep.
class TemporaryFileGuard {
public:
    TemporaryFileGuard(int folderFd, const std::string& name);
    ~TemporaryFileGuard();
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

private:
    int slot_ = -1;
};

// Makes SIGINT, SIGTERM and SIGHUP remove every registered temporary file before the
// process ends the way the signal asks.
void removeTemporaryFilesOnTermination();

} // namespace pelmora
