#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// An INI file read the way the Windows profile functions read it: section and key names
// compare ignoring ASCII case, blanks around names and values are trimmed, one pair of
// matching quotes around a value is removed, and the first matching key wins. Values are
// the file's bytes as they stand (8-bit text in whatever code page the file was written).
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string text) : text_(std::move(text)) {}

    // A missing, unreadable or oversized file reads as an empty one.
    static IniFile load(const std::filesystem::path& path);

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

private:
    std::string text_;
};

} // namespace pelmora
