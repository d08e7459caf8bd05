#include "platform/HelpText.h"

#include <algorithm>

namespace pelmora {

namespace {

constexpr std::size_t kHelpIndent = 21;
constexpr std::size_t kHelpWidth = 80;

} // namespace

std::string optionNames(const char* shortName, const char* longName, const std::string& value) {
    std::string names =
        shortName != nullptr ? std::string(shortName) + ", " + longName : std::string(longName);
    return value.empty() ? names : names + " " + value;
}

std::string helpEntry(const std::string& names, const std::string& text) {
    std::string help = "  " + names;
    // Two blanks at least between names and text, as help2man and shell completions read
    // it; longer names have the text start on the next line.
    if (help.size() + 2 > kHelpIndent) {
        help += '\n';
        help.append(kHelpIndent, ' ');
    } else {
        help.append(kHelpIndent - help.size(), ' ');
    }
    std::size_t column = kHelpIndent;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        if (!first && column + 1 + word.size() >= kHelpWidth) {
            help += '\n';
            help.append(kHelpIndent, ' ');
            column = kHelpIndent;
        } else if (!first) {
            help += ' ';
            ++column;
        }
        help += word;
        column += word.size();
        first = false;
        start = end + 1;
    }
    return help + "\n";
}

} // namespace pelmora
