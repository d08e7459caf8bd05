/*
 * Converts between transparency choices and their command-line names, with kTransparentChoices as
 * the one source of names, captions and order. Parsing tries the table's words first and a colour
 * pattern second. The list of names comes from the same table, so a new row with a name reaches
 * both. colorName writes a form that parsing reads back.
 */
#include "import/TransparentChoice.h"

#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pelmora {

namespace {

std::optional<Color> colorFromName(const std::string& name) {
    if (name.size() != 7 || name[0] != '#') {
        return std::nullopt;
    }
    unsigned rgb = 0;
    const char* end = name.data() + name.size();
    // For an unsigned value from_chars accepts neither a sign nor a "0x" prefix. Requiring ptr to
    // reach the end refuses "#12G456", where reading stops after two digits.
    const auto [ptr, ec] = std::from_chars(name.data() + 1, end, rgb, 16);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    // The casts keep the low eight bits: 0xFF8040 gives 0xFF, 0x80 and 0x40.
    return makeColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

} // namespace

const TransparentChoiceInfo& transparentChoiceInfo(TransparentChoice::Kind kind) {
    for (const TransparentChoiceInfo& row : kTransparentChoices) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kTransparentChoices.front();
}

std::vector<TransparentChoiceInfo> dialogTransparentChoices() {
    std::vector<TransparentChoiceInfo> rows;
    std::copy_if(kTransparentChoices.begin(), kTransparentChoices.end(), std::back_inserter(rows),
                 [](const TransparentChoiceInfo& row) { return row.caption != nullptr; });
    return rows;
}

std::optional<TransparentChoice> transparentChoiceFromName(const std::string& name) {
    for (const TransparentChoiceInfo& row : kTransparentChoices) {
        // The given colour's name is a pattern, read below, not a word.
        if (row.kind != TransparentChoice::given && row.name != nullptr &&
            equalsIgnoreCase(name, row.name)) {
            return TransparentChoice{row.kind};
        }
    }
    if (const auto color = colorFromName(name)) {
        return TransparentChoice{TransparentChoice::given, *color};
    }
    return std::nullopt;
}

std::string transparentChoiceNames() {
    std::vector<std::string> names;
    for (const TransparentChoiceInfo& row : kTransparentChoices) {
        if (row.name != nullptr) {
            names.emplace_back(row.name);
        }
    }
    return joinedList(names, ", ", " or ");
}

std::string colorName(Color color) {
    // Seven characters and the terminating null: "#FF8040" fills it exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", redOf(color), greenOf(color), blueOf(color));
    return text;
}

} // namespace pelmora
