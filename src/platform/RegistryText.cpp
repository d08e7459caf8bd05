/*
 * Turns registry text and raw value bytes into UTF-8 or byte lists. Both readEscaped and
 * utf16leToUtf8 feed UTF-16 units to a Utf16Sink, which holds back a high surrogate until the next
 * unit shows whether it has a partner. Code that writes to the output directly, or finishes, must
 * call flush first, or a held surrogate lands late or is lost.
 */
#include "platform/RegistryText.h"

namespace pelmora {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The ranges choose one to four bytes: U+00E4 falls below 0x800 and becomes C3 A4.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Turns UTF-16 code units into UTF-8, pairing surrogates; a lone one becomes U+FFFD.
class Utf16Sink {
public:
    explicit Utf16Sink(std::string& out) : out_(out) {}
    void unit(char16_t u) {
        if (u >= 0xDC00 && u <= 0xDFFF && high_) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            appendUtf8(out_, 0x10000 + ((char32_t(high_) - 0xD800) << 10) + (u - 0xDC00));
            high_ = 0;
            return;
        }
        // The unit does not complete a pair, so a high surrogate still held is alone and goes out
        // first.
        flush();
        if (u >= 0xD800 && u <= 0xDBFF) {
            high_ = u;
        } else {
            appendUtf8(out_, (u >= 0xDC00 && u <= 0xDFFF) ? kReplacement : char32_t(u));
        }
    }
    void flush() {
        if (high_) {
            appendUtf8(out_, kReplacement);
            high_ = 0;
        }
    }

private:
    std::string& out_;
    // Zero means none is held; no surrogate has that value.
    char16_t high_ = 0;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads up to `maxDigits` digits of `base` starting at `pos`.
char16_t readNumber(std::string_view line, std::size_t& pos, int base, int maxDigits) {
    // The callers ask for at most four hex or three octal digits, so the value stays within 0xFFFF
    // and needs no overflow check.
    unsigned value = 0;
    for (int i = 0; i < maxDigits && pos < line.size(); ++i, ++pos) {
        const int digit = hexDigit(line[pos]);
        if (digit < 0 || digit >= base) {
            break;
        }
        value = value * unsigned(base) + unsigned(digit);
    }
    return char16_t(value);
}

char simpleEscape(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'e':
        return '\x1B';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        return c;
    }
}

void readEscape(std::string_view line, std::size_t& pos, std::string& out, Utf16Sink& sink) {
    const char c = line[pos];
    // An x with no hex digit after it falls through to simpleEscape and stays a plain x.
    if (c == 'x' && pos + 1 < line.size() && hexDigit(line[pos + 1]) >= 0) {
        ++pos;
        sink.unit(readNumber(line, pos, 16, 4));
    } else if (c >= '0' && c <= '7') {
        sink.unit(readNumber(line, pos, 8, 3));
    } else {
        sink.flush();
        out += simpleEscape(c);
        ++pos;
    }
}

} // namespace

std::optional<std::string> readEscaped(std::string_view line, std::size_t& pos, char terminator) {
    std::string out;
    Utf16Sink sink(out);
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == terminator) {
            sink.flush();
            ++pos;
            return out;
        }
        // An escaped terminator is consumed here and so does not reach the test above. A backslash
        // at the very end of the line is copied as text, and the result is then nothing.
        if (c == '\\' && pos + 1 < line.size()) {
            ++pos;
            readEscape(line, pos, out, sink);
        } else {
            sink.flush();
            out += c;
            ++pos;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> parseHexBytes(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c != ' ' && c != '\t') {
            digits += c;
        }
    }
    std::vector<unsigned char> bytes;
    // Each step takes two digits and a comma: "01,ff" is read at 0 and 3. The last byte may go
    // without its comma, and empty text gives an empty list.
    for (std::size_t pos = 0; pos < digits.size(); pos += 3) {
        if (pos + 2 > digits.size() || hexDigit(digits[pos]) < 0 || hexDigit(digits[pos + 1]) < 0 ||
            (pos + 2 < digits.size() && digits[pos + 2] != ',')) {
            return std::nullopt;
        }
        bytes.push_back(
            static_cast<unsigned char>(hexDigit(digits[pos]) * 16 + hexDigit(digits[pos + 1])));
    }
    return bytes;
}

std::string utf16leToUtf8(const std::vector<unsigned char>& bytes) {
    std::string out;
    Utf16Sink sink(out);
    // Bytes 41 00 make the unit 0x0041; an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        sink.unit(unit);
    }
    sink.flush();
    return out;
}

} // namespace pelmora
