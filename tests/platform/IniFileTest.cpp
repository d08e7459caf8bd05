/*
 * Checks how IniFile finds a value by section and key in text, and how it loads that text from
 * disk. The lookups run from a table with one small text per case, covering names, blanks, quotes,
 * line ends and repeated sections. Loading does not report failure: a file that cannot be used
 * behaves like an empty one, so its keys are simply not found.
 */
#include "platform/IniFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace pelmora;
using pelmora::test::TempDir;

namespace {

struct IniCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    // No value means that the key was not found, which differs from a key that is present with an
    // empty value.
    std::optional<std::string> expected;
};

} // namespace

TEST(IniFile, FindsValuesAsTheProfileFunctionsDo) {
    // Sections of the same name act as one: if the first [A] lacks k, a later [a] supplies it, but
    // the first k found wins. A value starts after the first equals sign, so "k=a=b" gives "a=b".
    const IniCase cases[] = {
        {"names ignore case", "[rpg_rt]\ngametitle=Hero\n", "RPG_RT", "GameTitle", "Hero"},
        {"blanks trimmed", "  [ RPG_RT ]  \n  GameTitle  =  Hero Quest  \n", "RPG_RT", "GameTitle",
         "Hero Quest"},
        {"first key wins", "[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", "1"},
        {"later section of the same name", "[A]\nx=1\n[B]\nk=2\n[a]\nk=3\n", "A", "k", "3"},
        {"key of another section", "[B]\nGameTitle=Hero\n", "RPG_RT", "GameTitle", std::nullopt},
        {"key before any section", "GameTitle=Hero\n[RPG_RT]\n", "RPG_RT", "GameTitle",
         std::nullopt},
        {"missing section", "[Other]\n", "RPG_RT", "GameTitle", std::nullopt},
        {"empty value is present", "[RPG_RT]\nGameTitle=\n", "RPG_RT", "GameTitle", ""},
        {"quotes removed once", "[A]\nk=\"  two  \"\n", "A", "k", "  two  "},
        {"unmatched quote kept", "[A]\nk=\"one\n", "A", "k", "\"one"},
        {"equals sign inside value", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"comment line", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
        {"CR LF line ends", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", "1"},
        {"CR line ends", "[A]\rk=1\rj=2\r", "A", "j", "2"},
        {"no line end at the end", "[A]\nk=1", "A", "k", "1"},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},
        {"8-bit bytes kept", "[A]\nk=\x83\x68\x83\x89\xE9\n", "A", "k", "\x83\x68\x83\x89\xE9"},
    };
    for (const IniCase& c : cases) {
        EXPECT_EQ(IniFile(c.text).find(c.section, c.key), c.expected) << c.name;
    }
}

TEST(IniFile, ReadStringFallsBackToTheDefault) {
    const IniFile ini("[RPG_RT]\nGameTitle=\n");
    // The key exists with an empty value, so the default is not used.
    EXPECT_EQ(ini.readString("RPG_RT", "GameTitle", "Hero"), "");
    EXPECT_EQ(ini.readString("RPG_RT", "Other", "Hero"), "Hero");
}

TEST(IniFile, LoadReadsFilesAndTreatsUnreadableOnesAsEmpty) {
    TempDir dir;
    test::writeFileBytes(dir / "a.ini", {'[', 'A', ']', '\n', 'k', '=', '1'});
    EXPECT_EQ(IniFile::load(dir / "a.ini").find("A", "k"), "1");
    EXPECT_EQ(IniFile::load(dir / "missing.ini").find("A", "k"), std::nullopt);
    // A folder under the file's name is treated like a missing file.
    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_EQ(IniFile::load(dir / "folder.ini").find("A", "k"), std::nullopt);

    // Sized once: GCC 12 at -O3 misreads a resize of a short vector as an overflow.
    std::vector<std::uint8_t> huge(std::size_t(2) << 20, ' ');
    const std::string_view head = "[A]\nk=1\n";
    // A valid key at the very start shows that this file of 2 MiB is ignored as a whole, not read
    // up to some limit.
    std::copy(head.begin(), head.end(), huge.begin());
    test::writeFileBytes(dir / "huge.ini", huge);
    EXPECT_EQ(IniFile::load(dir / "huge.ini").find("A", "k"), std::nullopt);
}

TEST(IniFile, ReadsRealGameSettings) {
    const auto ini = test::sampleFile("rpgmaker") / "ini";
    EXPECT_EQ(IniFile::load(ini / "Wolfenhain" / "RPG_RT.ini").find("RPG_RT", "GameTitle"),
              "Wolfenhain (F4 Vollbild)");
    EXPECT_EQ(IniFile::load(ini / "TestGame-2000" / "RPG_RT.ini").find("RPG_RT", "MapEditZoom"),
              "0");
    const IniFile maniac = IniFile::load(ini / "TestGame-Maniac" / "RPG_RT.ini");
    EXPECT_EQ(maniac.find("RPG_RT", "GameTitle"), "RPG Maker Maniac Test suite");
    EXPECT_EQ(maniac.find("EasyRPG", "Encoding"), "1250");
    // Encoding exists in the EasyRPG section of this file, and a lookup must not stray into
    // another section to find it.
    EXPECT_EQ(maniac.find("RPG_RT", "Encoding"), std::nullopt);
}
