#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace pelmora::test {

// The long options that bash-completion's _longopt offers from a program's --help: the
// first "--name" of each line that has one, in order, as often as lines have them.
inline std::vector<std::string> longOptionsOffered(const std::string& help) {
    static const std::regex option("--[A-Za-z0-9]+([-_][A-Za-z0-9]+)*=?");
    std::vector<std::string> offered;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (std::regex_search(line, found, option)) {
            offered.push_back(found.str());
        }
    }
    return offered;
}

// Whether `help` has the entry "  NAMES" with its text apart from the names, as help2man
// reads it: after two blanks or more, or on the next line.
inline bool showsNamesApart(const std::string& help, const std::string& names) {
    return help.find("\n  " + names + "  ") != std::string::npos ||
           help.find("\n  " + names + "\n") != std::string::npos;
}

} // namespace pelmora::test
