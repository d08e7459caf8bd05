/*
 * Runs raw title bytes through legacyTextToUtf8 and compares the UTF-8 result, both with the
 * encoding left to detection and with a code page named. A named page that is unknown or not a
 * number must still give readable text.
 */
#include "project/LegacyText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace pelmora;

TEST(LegacyText, DecodesTheEncodingsGamesUse) {
    const struct {
        const char* name;
        // A hex escape swallows all hex digits that follow, so a literal is split where a letter
        // such as b comes next: "\xDC" "ber".
        std::string bytes;
        // With nullopt the bytes alone decide: \x96\x82 must become one kanji, while \x92 before
        // an s must become an apostrophe.
        std::optional<std::string_view> codePage;
        std::string expected;
    } cases[] = {
        {"ASCII", "Hero Quest", std::nullopt, "Hero Quest"},
        {"UTF-8", "Caf\xC3\xA9 \xE3\x83\x89\xE3\x83\xA9", std::nullopt, "Café ドラ"},
        {"Shift-JIS katakana", "\x83\x68\x83\x89\x83\x53\x83\x93\x83\x4E\x83\x47\x83\x58\x83\x67",
         std::nullopt, "ドラゴンクエスト"},
        {"Shift-JIS kanji and ASCII", "RPG\x83\x63\x83\x4E\x81\x5B\x83\x8B 2000 \x96\x82\x89\xA4",
         std::nullopt, "RPGツクール 2000 魔王"},
        {"Shift-JIS single kanji", "\x96\x82", std::nullopt, "魔"},
        {"Windows-1252 accents", "Caf\xE9 Ol\xE9", std::nullopt, "Café Olé"},
        {"Windows-1252 apostrophe before a letter", "Hero\x92s Quest", std::nullopt,
         "Hero’s Quest"},
        {"Windows-1252 accent before a letter",
         "Pok\xE9mon \xDC"
         "ber",
         std::nullopt, "Pokémon Über"},
        {"Windows-1252 quotes", "\x93Hero\x94 \x85", std::nullopt, "“Hero” …"},
        {"named code page", "\xCC\xE8\xF0", "1251", "Мир"},
        {"named Japanese code page", "\x83\x41", "932", "ア"},
        {"unknown code page", "Caf\xE9", "99999", "Café"},
        {"code page that is no number", "Caf\xE9", "latin", "Café"},
        {"empty", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(legacyTextToUtf8(c.bytes, c.codePage), c.expected) << c.name;
    }
}
