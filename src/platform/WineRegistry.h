#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

enum class RegistryValueKind { text, expandText, other };

struct RegistryValue {
    RegistryValueKind kind = RegistryValueKind::other;
    std::string text; // UTF-8, for the two text kinds
};

// Reads the current user's registry as a Wine prefix keeps it in user.reg. Only reads: the
// prefix belongs to Wine and to the programs installed in it.
class WineRegistry {
public:
    WineRegistry() = default;
    explicit WineRegistry(std::string text) : text_(std::move(text)) {}

    // A missing, unreadable or oversized file reads as an empty registry.
    static WineRegistry load(const std::filesystem::path& userReg);

    // `keyPath` is relative to the current user, with '\' between key names; an empty
    // `name` stands for the key's default value. Names compare ignoring ASCII case.
    std::optional<RegistryValue> findValue(std::string_view keyPath, std::string_view name) const;

    // A text value; throws ERegistryException "Ungültiger Datentyp für '%s'" when the value
    // exists with another type.
    std::optional<std::string> readString(std::string_view keyPath, std::string_view name) const;

private:
    std::string text_;
};

} // namespace pelmora
