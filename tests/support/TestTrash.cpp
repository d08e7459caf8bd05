/*
 * Reads a trash folder back for tests: the names of the trashed files and of their info files, and
 * the fields of one info file. infoOf builds the info file's name from the trashed name and leaves
 * the parsing to readTrashInfo.
 */
#include "support/TestTrash.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <regex>

namespace pelmora::test {

namespace fs = std::filesystem;

namespace {

std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In "a%20b" the digits 20 become a space and i skips them. A percent sign with fewer than
        // two characters after it is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    // With an error code, a folder that does not exist yields no entries instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, missing)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TrashInfo readTrashInfo(const fs::path& infoFile) {
    const std::vector<std::uint8_t> bytes = readFileBytes(infoFile);
    const std::string text(bytes.begin(), bytes.end());
    static const std::regex layout("\\[Trash Info\\]\nPath=([^\n]*)\n"
                                   "DeletionDate=([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:"
                                   "[0-9]{2})\n");
    std::smatch fields;
    // The whole text must match, so an extra line or a missing final line end gives an empty
    // result.
    if (!std::regex_match(text, fields, layout)) {
        return {};
    }
    return {fields[1], percentDecoded(fields[1]), fields[2]};
}

std::vector<std::string> TestTrash::fileNames() const {
    return namesIn(files());
}

std::vector<std::string> TestTrash::infoNames() const {
    return namesIn(info());
}

TrashInfo TestTrash::infoOf(const std::string& name) const {
    return readTrashInfo(info() / (name + ".trashinfo"));
}

} // namespace pelmora::test
