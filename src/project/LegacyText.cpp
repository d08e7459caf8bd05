#include "project/LegacyText.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include <iconv.h>

namespace pelmora {

namespace {

bool isLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool isTrailByte(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}
bool isSingleByte(unsigned char c) {
    return c < 0x80 || (c >= 0xA1 && c <= 0xDF);
}

// Whether the bytes are valid Shift-JIS that reads as Japanese: some double-byte character
// has a trail byte outside ASCII (kana, most kanji), or two of them follow each other.
// Windows-1252 text in valid Shift-JIS shape (an apostrophe 0x92 before a letter) has
// neither, as its high bytes stand alone between Latin letters.
bool looksLikeShiftJis(std::string_view text) {
    bool japanese = false;
    bool lastWasDouble = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isSingleByte(c)) {
            lastWasDouble = false;
            continue;
        }
        if (!isLeadByte(c) || i + 1 >= text.size() ||
            !isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            return false;
        }
        const auto trail = static_cast<unsigned char>(text[++i]);
        japanese = japanese || trail >= 0x80 || lastWasDouble;
        lastWasDouble = true;
    }
    return japanese;
}

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// The C library's converter: nothing when it does not know the encoding or the bytes are
// not valid in it.
std::optional<std::string> decode(const char* encoding, std::string_view bytes) {
    const iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == iconv_t(-1)) {
        return std::nullopt;
    }
    const Converter converter(cd);
    // Every legacy character of these encodings takes at most three bytes in UTF-8.
    std::string out(3 * bytes.size(), '\0');
    char* in = const_cast<char*>(bytes.data()); // iconv never writes through it
    std::size_t inLeft = bytes.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &next, &outLeft) == std::size_t(-1) || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> decodeCodePage(std::string_view codePage, std::string_view bytes) {
    const bool numeric =
        !codePage.empty() && codePage.size() <= 5 &&
        std::all_of(codePage.begin(), codePage.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!numeric) {
        return std::nullopt;
    }
    const std::string number(codePage);
    const std::string name = number == "65001" ? "UTF-8" : "CP" + number;
    return decode(name.c_str(), bytes);
}

} // namespace

std::string legacyTextToUtf8(std::string_view bytes, std::optional<std::string_view> codePage) {
    if (codePage) {
        if (auto text = decodeCodePage(*codePage, bytes)) {
            return *text;
        }
    }
    if (auto text = decode("UTF-8", bytes)) {
        return *text;
    }
    if (looksLikeShiftJis(bytes)) {
        if (auto text = decode("CP932", bytes)) {
            return *text;
        }
    }
    // The bytes Windows-1252 leaves undefined fail it; Latin-1 takes every byte.
    return decode("CP1252", bytes).value_or(latin1ToUtf8(bytes));
}

} // namespace pelmora
