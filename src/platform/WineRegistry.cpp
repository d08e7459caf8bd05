/*
 * Looks up single values in the text of a user.reg file without building a tree of keys. The
 * object keeps the whole text, and each findValue call walks it from the top, one logical line at
 * a time, testing value lines only while the last header named the wanted key. A value is decoded
 * only once its name matches. readString builds on this and tells a missing value from one that is
 * not text.
 */
#include "platform/WineRegistry.h"

#include "platform/Exceptions.h"
#include "platform/FileBytes.h"
#include "platform/RegistryText.h"
#include "platform/Text.h"

namespace pelmora {

namespace {

// A busy user.reg is a few megabytes; the bound keeps a damaged one from exhausting memory.
constexpr std::size_t kMaxRegistryBytes = std::size_t(64) << 20;

// Cuts the first line off `rest` and returns it without its line end. Without a '\n' the remainder
// is the last line and `rest` becomes empty, which ends the callers' loops.
std::string_view physicalLine(std::string_view& rest) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

// The next line, joined with the lines that hex data continues on after a trailing '\'.
std::string nextLogicalLine(std::string_view& rest) {
    std::string line(physicalLine(rest));
    const bool hex = line.find("=hex") != std::string::npos;
    while (hex && line.ends_with('\\') && !rest.empty()) {
        line.pop_back();
        line += physicalLine(rest);
    }
    return line;
}

// Text after the closing ']' is ignored; Wine writes the key's modification time there.
std::optional<std::string> keyOfHeader(std::string_view line) {
    std::size_t pos = 1;
    return line.starts_with('[') ? readEscaped(line, pos, ']') : std::nullopt;
}

// Types 1 and 2 are REG_SZ and REG_EXPAND_SZ, whose bytes are UTF-16LE. Other types and malformed
// bytes give the default kind, `other`, so the value still counts as present.
RegistryValue hexValue(std::string_view data, unsigned long type) {
    const bool isText = type == 1 || type == 2;
    const auto bytes = parseHexBytes(data);
    if (!isText || !bytes) {
        return {};
    }
    return {type == 1 ? RegistryValueKind::text : RegistryValueKind::expandText,
            utf16leToUtf8(*bytes)};
}

std::optional<RegistryValue> quotedValue(std::string_view data, std::size_t pos,
                                         RegistryValueKind kind) {
    auto text = readEscaped(data, pos, '"');
    return text ? std::optional(RegistryValue{kind, std::move(*text)}) : std::nullopt;
}

// Parses what follows "name=" on a value line; nothing when a string is not closed.
std::optional<RegistryValue> parseValue(std::string_view data) {
    if (data.starts_with('"')) {
        return quotedValue(data, 1, RegistryValueKind::text);
    }
    if (data.starts_with("str(2):\"")) {
        // The prefix up to and including the quote is 8 characters long, so the text begins at
        // index 8.
        return quotedValue(data, 8, RegistryValueKind::expandText);
    }
    if (data.starts_with("hex(")) {
        const auto close = data.find("):");
        // For "hex(2):" `close` is 5 and the type is "2". Without "):" the type is empty, so
        // `numeric` is false and `close + 2` is never evaluated. At most 8 hex digits keep
        // std::stoul in range.
        const std::string type(data.substr(4, close == data.npos ? 0 : close - 4));
        const bool numeric = !type.empty() && type.size() <= 8 &&
                             type.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        return numeric ? hexValue(data.substr(close + 2), std::stoul(type, nullptr, 16))
                       : RegistryValue{};
    }
    return RegistryValue{};
}

// The value on a line of the key's section when its name matches.
std::optional<RegistryValue> matchValue(std::string_view line, std::string_view name) {
    // Index 1 is where '=' must stand after an '@'; for a quoted name readEscaped moves `pos` past
    // the closing quote.
    std::size_t pos = 1;
    std::optional<std::string> valueName;
    if (line.starts_with('@')) {
        valueName = "";
    } else if (line.starts_with('"')) {
        valueName = readEscaped(line, pos, '"');
    }
    if (!valueName || pos >= line.size() || line[pos] != '=' ||
        !equalsIgnoreCase(*valueName, name)) {
        return std::nullopt;
    }
    return parseValue(line.substr(pos + 1));
}

} // namespace

WineRegistry WineRegistry::load(const std::filesystem::path& userReg) {
    auto text = readFileTextUpTo(userReg, kMaxRegistryBytes);
    return text ? WineRegistry(std::move(*text)) : WineRegistry();
}

std::optional<RegistryValue> WineRegistry::findValue(std::string_view keyPath,
                                                     std::string_view name) const {
    std::string_view rest = text_;
    bool inKey = false;
    while (!rest.empty()) {
        const std::string line = nextLogicalLine(rest);
        if (const auto key = keyOfHeader(line)) {
            inKey = equalsIgnoreCase(*key, keyPath);
        } else if (inKey) {
            if (auto value = matchValue(line, name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> WineRegistry::readString(std::string_view keyPath,
                                                    std::string_view name) const {
    auto value = findValue(keyPath, name);
    if (!value) {
        return std::nullopt;
    }
    if (value->kind == RegistryValueKind::other) {
        throw ERegistryException(formatText("Ungültiger Datentyp für '%s'", {name}));
    }
    // Expandable text is returned as stored, with its %NAME% parts left in place.
    return std::move(value->text);
}

} // namespace pelmora
