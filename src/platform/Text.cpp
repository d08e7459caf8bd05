/*
 * Fills message templates, joins lists and lower-cases text in two strengths. asciiLower and
 * equalsIgnoreCase treat only A to Z, while foldCase decodes UTF-8 characters, maps them through a
 * locale's case table and encodes them again, falling back to ASCII when that locale is missing.
 */
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <locale>

namespace pelmora {

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string result;
    result.reserve(pattern.size() + 64);
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next != args.end()) {
            // The argument is appended without being scanned again, so a "%s" inside it stays as
            // text.
            result += *next++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

// Bytes of 0x80 and above pass unchanged, so multi-byte UTF-8 is not damaged, and the process
// locale plays no part.
static char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Appended piece by piece: GCC 12 at -O3 takes "literal" + std::string for an overlapping copy.
std::string joinedList(const std::vector<std::string>& items, std::string_view separator,
                       std::string_view last) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // With two items the only gap is the last one, so `separator` is not used: "a or b".
            list += i + 1 == items.size() ? last : separator;
        }
        list += items[i];
    }
    return list;
}

std::string asciiLower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lowerAscii);
    return result;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

namespace {

// The code point starting at `text[i]` and its length, or 0 for bytes that are not UTF-8.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return std::uint8_t(text[k]); };
    const std::uint8_t lead = byte(i);
    const std::size_t length = lead < 0x80       ? 1
                               : lead >> 5 == 6  ? 2
                               : lead >> 4 == 14 ? 3
                               : lead >> 3 == 30 ? 4
                                                 : 0;
    if (length == 0 || i + length > text.size()) {
        return {0, 0};
    }
    // The mask drops the length bits: C3 84 gives 3, then (3 << 6) | 4 = 0xC4.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (byte(i + k) >> 6 != 2) {
            return {0, 0};
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    return {c, length};
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
        return;
    }
    // Indexed by length, which is at least 2 here. U+00E4 takes two bytes: 0xC0 | 3 and 0x80 |
    // 0x24, so C3 A4.
    static constexpr std::uint8_t leadBits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    out += char(leadBits[length] | (c >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k) {
        out += char(0x80 | ((c >> (6 * k)) & 0x3F));
    }
}

// The case mapping of Unicode, whatever the process locale is.
const std::ctype<wchar_t>* unicodeCaseMapping() {
    static const std::ctype<wchar_t>* mapping = []() -> const std::ctype<wchar_t>* {
        try {
            // Static because the facet belongs to the locale, and the pointer handed out must stay
            // valid after this call.
            static const std::locale utf8("C.UTF-8");
            return &std::use_facet<std::ctype<wchar_t>>(utf8);
        } catch (const std::runtime_error&) {
            return nullptr; // no such locale: ASCII folding only
        }
    }();
    return mapping;
}

} // namespace

std::string foldCase(std::string_view text) {
    const std::ctype<wchar_t>* mapping = unicodeCaseMapping();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = decodeUtf8(text, i);
        if (length == 0) {
            // Moving on by a single byte lets decoding pick up again at the next one, and keeps
            // the loop from standing still on a length of 0.
            out += text[i++];
        } else if (c < 0x80 || mapping == nullptr) {
            out.append(text, i, length);
            if (c < 0x80) {
                out.back() = lowerAscii(out.back());
            }
            i += length;
        } else {
            // The lower-case form may take a different number of bytes, so it is encoded afresh.
            appendUtf8(out, char32_t(mapping->tolower(wchar_t(c))));
            i += length;
        }
    }
    return out;
}

} // namespace pelmora
