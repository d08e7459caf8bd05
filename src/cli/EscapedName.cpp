/*
 * Makes a name printable on one line by walking its bytes from the front. Well-formed multi-byte
 * UTF-8 sequences are decoded and handled whole, while ASCII and broken bytes are handled one at a
 * time. Each round consumes at least one byte, so the loop ends on any input.
 */
#include "cli/EscapedName.h"

#include <cstdint>
#include <cstdio>

namespace pelmora {

namespace {

bool continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0, with its code
// point.
std::size_t utf8Sequence(std::string_view text, char32_t& codePoint) {
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = at(0);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    // The mask keeps the payload of the lead byte: 5, 4 or 3 bits for lengths 2, 3 and 4. C2 85
    // gives 2, then 2 << 6 | 5 = 0x85.
    codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(at(i))) {
            return 0;
        }
        codePoint = (codePoint << 6) | (at(i) & 0x3F);
    }
    // Overlong two-byte forms need no test here, since the lead bytes C0 and C1 already got length
    // 0.
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

void appendEscape(std::string& shown, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    shown += escape;
}

// One byte that is no part of a well-formed sequence.
void appendByte(std::string& shown, char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '\n') {
        shown += "\\n";
    } else if (c == '\t') {
        shown += "\\t";
    } else if (c == '\r') {
        shown += "\\r";
    } else if (c == '\\') {
        shown += "\\\\";
    } else if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
        appendEscape(shown, "\\x%02x", byte); // C0, DEL, and C1 as a byte of its own
    } else {
        shown += c;
    }
}

} // namespace

std::string escapedName(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, codePoint);
        // ASCII comes here too, as its lead byte has length 0. Only one byte is consumed, so a
        // good character right after a broken sequence survives: E2 41 gives E2 unchanged, then A.
        if (length == 0) {
            appendByte(shown, text.front());
            text.remove_prefix(1);
            continue;
        }
        // Decoded sequences start at 0x80, so this catches 0x80 to 0x9F.
        if (codePoint <= 0x9F) {
            appendEscape(shown, "\\u%04x", unsigned(codePoint)); // a C1 control
        } else {
            shown.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return shown;
}

} // namespace pelmora
