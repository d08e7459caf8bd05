#include "cli/EnglishMessage.h"

#include <optional>
#include <string_view>
#include <vector>

namespace pelmora {

namespace {

// A form of the window's platform texts and the importer's words for it, each with "%s"
// where the message holds a file name or a reason, in the same order.
struct Wording {
    std::string_view window;
    std::string_view english;
};

constexpr Wording kWordings[] = {
    {"Datei %s kann nicht geöffnet werden. %s", "cannot open %s: %s"},
    {"Unbekannte Bilddateierweiterung (.%s)", "unknown image file extension (.%s)"},
    {"Fehler", "its compressed data is corrupt"},
    {"Zu wenig Arbeitsspeicher", "not enough memory"},
    {"Bereichsüberschreitung bei Zeilenindex", "row index out of range"},
};

constexpr std::string_view kPlaceholder = "%s";

std::vector<std::string_view> literalsOf(std::string_view form) {
    std::vector<std::string_view> literals;
    for (std::size_t at; (at = form.find(kPlaceholder)) != std::string_view::npos;) {
        literals.push_back(form.substr(0, at));
        form.remove_prefix(at + kPlaceholder.size());
    }
    literals.push_back(form);
    return literals;
}

// The texts that fill the "%s" of `form` in `message`, or nothing where the whole message
// is not of that form. Each "%s" but the last ends at the last place the text after it
// stands, as a file name may hold anything.
std::optional<std::vector<std::string_view>> fillsOf(std::string_view form,
                                                     std::string_view message) {
    const std::vector<std::string_view> literals = literalsOf(form);
    const std::string_view head = literals.front();
    const std::string_view tail = literals.size() > 1 ? literals.back() : std::string_view();
    if (!message.starts_with(head) || message.size() < head.size() + tail.size() ||
        !message.ends_with(tail)) {
        return std::nullopt;
    }
    std::string_view rest = message.substr(head.size(), message.size() - head.size() - tail.size());
    if (literals.size() == 1) {
        return rest.empty() ? std::optional(std::vector<std::string_view>()) : std::nullopt;
    }
    std::vector<std::string_view> fills;
    for (std::size_t i = 1; i + 1 < literals.size(); ++i) {
        const std::size_t at = rest.rfind(literals[i]);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        fills.push_back(rest.substr(0, at));
        rest.remove_prefix(at + literals[i].size());
    }
    fills.push_back(rest);
    return fills;
}

std::string filledIn(std::string_view form, const std::vector<std::string_view>& fills) {
    const std::vector<std::string_view> literals = literalsOf(form);
    std::string text(literals.front());
    for (std::size_t i = 1; i < literals.size(); ++i) {
        text.append(fills.at(i - 1)).append(literals[i]);
    }
    return text;
}

} // namespace

std::string inEnglish(const std::string& message) {
    for (const Wording& wording : kWordings) {
        if (const auto fills = fillsOf(wording.window, message)) {
            return filledIn(wording.english, *fills);
        }
    }
    return message;
}

} // namespace pelmora
