#pragma once

#include "platform/Text.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// What the command line and the dialog show of each choice. Adding a choice is one row.
template <class Kind> struct ChoiceInfo {
    Kind kind;
    const char* name;    // the command line's name
    const char* caption; // the dialog's entry, where the dialog lists it
};

// The choice of a table named `name` (any letter case), or nothing.
template <class Kind, std::size_t N>
std::optional<Kind> choiceFromName(const std::array<ChoiceInfo<Kind>, N>& table,
                                   std::string_view name) {
    for (const ChoiceInfo<Kind>& row : table) {
        if (equalsIgnoreCase(name, row.name)) {
            return row.kind;
        }
    }
    return std::nullopt;
}

// "auto or always": the names of a table, for messages and help.
template <class Kind, std::size_t N>
std::string choiceNamesOf(const std::array<ChoiceInfo<Kind>, N>& table) {
    std::vector<std::string> names;
    for (const ChoiceInfo<Kind>& row : table) {
        names.emplace_back(row.name);
    }
    return joinedList(names, ", ", " or ");
}

} // namespace pelmora
