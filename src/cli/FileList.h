#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora {

// A list of paths that cannot be read; the message names the list and says why.
class FileListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name a list goes by in messages: "standard input" for "-".
std::string fileListName(const std::string& list);

// The paths that `list` names ("-": standard input), in its order: one a line, or with
// `nullSeparated` each ending with a NUL byte, as find -print0 writes them. A path is taken
// byte for byte, blanks included; an empty entry names nothing. Throws FileListError.
std::vector<std::string> readFileList(const std::string& list, bool nullSeparated);

} // namespace pelmora
