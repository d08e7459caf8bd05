/*
 * Looks up settings by scanning the file's text afresh on each call; no table is built. load()
 * takes in the text, and find() cuts it into lines with nextLine, follows the section headers and
 * compares keys. The helpers return views into the text, and only the value found is copied.
 */
#include "platform/IniFile.h"

#include "platform/FileBytes.h"
#include "platform/Text.h"

namespace pelmora {

namespace {

// Settings files are a few hundred bytes; anything this large is no settings file.
constexpr std::size_t kMaxIniBytes = std::size_t(1) << 20;

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Both ends must carry the same quote: 'x' gives x, while 'x" and a lone quote stay as they are.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Splits off the next line, accepting CR LF, LF and CR line ends.
std::string_view nextLine(std::string_view& rest) {
    const auto end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos) {
        rest = {};
    } else {
        // CR LF counts as one line end: in "a\r\nb" the break is at 1 and three characters go,
        // leaving "b".
        const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
        rest.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

std::string_view withoutUtf8Bom(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

} // namespace

IniFile IniFile::load(const std::filesystem::path& path) {
    auto text = readFileTextUpTo(path, kMaxIniBytes);
    return text ? IniFile(std::move(*text)) : IniFile();
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    std::string_view rest = withoutUtf8Bom(text_);
    // Keys before the first section header never match.
    bool inSection = false;
    while (!rest.empty()) {
        const std::string_view line = trim(nextLine(rest));
        if (line.starts_with('[')) {
            const auto close = line.find(']');
            // Without a closing bracket the rest of the line is the name. For "[ Paths ]" the
            // bracket is at 8, so seven characters from 1 are taken and trimmed to "Paths".
            const std::string_view name =
                line.substr(1, close == line.npos ? line.npos : close - 1);
            inSection = equalsIgnoreCase(trim(name), section);
            continue;
        }
        // The first '=' splits the line, so "a=b=c" has the value "b=c".
        const auto equals = line.find('=');
        if (!inSection || line.starts_with(';') || equals == std::string_view::npos) {
            continue;
        }
        if (equalsIgnoreCase(trim(line.substr(0, equals)), key)) {
            // Trimmed before unquoting, so blanks inside the quotes survive.
            return std::string(unquote(trim(line.substr(equals + 1))));
        }
    }
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    // A key that is present but empty gives the empty string, not the default.
    return find(section, key).value_or(std::string(defaultValue));
}

} // namespace pelmora
