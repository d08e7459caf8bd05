/*
 * Reads a whole list of paths into memory, from a named file or from standard input, and then cuts
 * it at the separator. Splitting starts only after the end of the input, so a read error yields no
 * partial list. Failures to open and to read both end in the same exception, with the system's
 * reason.
 */
#include "cli/FileList.h"

#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pelmora {

namespace {

// The error number comes in as an argument, so building the message cannot change it.
[[noreturn]] void throwListError(const std::string& list, int error) {
    throw FileListError("cannot read the list of paths " + fileListName(list) + ": " +
                        std::strerror(error));
}

// All bytes up to the end of the file; a pipe is read until the writer closes it.
std::string readAll(int fd, const std::string& list) {
    std::string text;
    std::vector<char> chunk(65536);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        // A signal arrived before any byte was read, so trying again loses nothing.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throwListError(list, errno);
        }
        if (got == 0) {
            return text;
        }
        text.append(chunk.data(), std::size_t(got));
    }
}

// The entries of a list's text, without the empty ones.
std::vector<std::string> splitFileList(const std::string& text, char separator) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further separator the entry runs to the end of the text, so an unterminated
        // last entry counts: "a\n\nb" gives a and b.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            paths.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return paths;
}

} // namespace

std::string fileListName(const std::string& list) {
    return list == "-" ? "standard input" : list;
}

std::vector<std::string> readFileList(const std::string& list, bool nullSeparated) {
    UniqueFd opened;
    if (list != "-") {
        // O_NOCTTY keeps a terminal named as the list from becoming the controlling terminal.
        opened = UniqueFd(::open(list.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        if (!opened.valid()) {
            throwListError(list, errno);
        }
    }
    const std::string text = readAll(list == "-" ? STDIN_FILENO : opened.get(), list);
    return splitFileList(text, nullSeparated ? '\0' : '\n');
}

} // namespace pelmora
