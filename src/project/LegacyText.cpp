#include "project/LegacyText.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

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

std::optional<std::string> decode(const char* encoding, std::string_view bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return decoder.hasError() ? std::nullopt : std::optional(text.toStdString());
}

std::optional<std::string> decodeCodePage(std::string_view codePage, std::string_view bytes) {
    const bool numeric =
        !codePage.empty() && codePage.size() <= 5 &&
        std::all_of(codePage.begin(), codePage.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!numeric) {
        return std::nullopt;
    }
    const std::string number(codePage);
    const std::string name = number == "932"     ? "Shift_JIS"
                             : number == "936"   ? "GBK"
                             : number == "950"   ? "Big5"
                             : number == "65001" ? "UTF-8"
                                                 : "windows-" + number;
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
        if (auto text = decode("Shift_JIS", bytes)) {
            return *text;
        }
    }
    return decode("windows-1252", bytes)
        .value_or(QString::fromLatin1(bytes.data(), qsizetype(bytes.size())).toStdString());
}

} // namespace pelmora
