/*
 * Checks the reader for Wine's registry text files. registryWith() puts one value line into an
 * otherwise fixed file, and readString() then looks it up by key and name. There are three
 * outcomes to keep apart: a text, nothing when the key or value is absent or its line is
 * malformed, and an ERegistryException when the value exists but is no readable text.
 */
#include "platform/WineRegistry.h"

#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace pelmora;

namespace {

// Keys are asked for with single backslashes, while the file below writes them doubled.
constexpr const char* kKey = R"(Software\ASCII\RPG2000)";

// A user.reg as Wine writes it, with one value line in the RPG2000 key.
WineRegistry registryWith(const std::string& valueLine) {
    // The parent key holds a value of the same name and another key follows, so a lookup that
    // strays out of the RPG2000 section gives a wrong answer or finds too much.
    return WineRegistry("WINE REGISTRY Version 2\n"
                        ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
                        "#arch=win32\n\n"
                        "[Software\\\\ASCII] 1700000000\n"
                        "#time=1d9f0c0a0b0c0d0\n"
                        "\"ApplicationPath\"=\"wrong key\"\n\n"
                        "[Software\\\\ASCII\\\\RPG2000] 1700000000\n"
                        "#time=1d9f0c0a0b0c0d0\n" +
                        valueLine + "\n\n[Software\\\\Other] 1700000000\n\"Last\"=\"x\"\n");
}

} // namespace

TEST(WineRegistry, ReadsTextValuesWithTheirEscapes) {
    // Escapes are UTF-16 units in hexadecimal or bytes in octal: \xd83d\xde00 is a surrogate pair
    // and makes one character, a lone \xd800 becomes U+FFFD, and \101 is 65, an A. The hex forms
    // hold UTF-16 with the low byte first, so 41,00,42,00,00,00 is AB and a terminator that is
    // dropped. A backslash at the line's end continues the bytes on the next line, and
    // %ProgramFiles% is not expanded.
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {R"("ApplicationPath"="C:\\Program Files\\ASCII\\RPG2000\\")",
         R"(C:\Program Files\ASCII\RPG2000\)"},
        {R"("applicationpath"="a\"b\\c\td")", "a\"b\\c\td"},
        {R"("ApplicationPath"="\x30c4\x30af\x30fc\x30eb")", "ツクール"},
        {R"("ApplicationPath"="Caf\xe9 \xd83d\xde00")", "Café 😀"},
        {R"("ApplicationPath"="lone \xd800!")", "lone \uFFFD!"},
        {R"("ApplicationPath"="\101\102")", "AB"},
        {R"("ApplicationPath"="Café")", "Café"},
        {R"("ApplicationPath"="")", ""},
        {R"("ApplicationPath"=str(2):"%ProgramFiles%\\RPG2000")", R"(%ProgramFiles%\RPG2000)"},
        {R"("ApplicationPath"=hex(1):41,00,42,00,00,00)", "AB"},
        {"\"ApplicationPath\"=hex(2):43,00,3a,00,\\\r\n  5c,00,00,00", "C:\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registryWith(c.line).readString(kKey, "ApplicationPath"), c.expected) << c.line;
    }
}

TEST(WineRegistry, FindsKeysAndNamesIgnoringCase) {
    const WineRegistry registry = registryWith("@=\"default\"\n\"ApplicationPath\"=\"C:\\\\RM\"");
    EXPECT_EQ(registry.readString(R"(software\ascii\rpg2000)", "APPLICATIONPATH"), "C:\\RM");
    // An empty name asks for the key's default value, which the file writes as @.
    EXPECT_EQ(registry.readString(kKey, ""), "default");
    EXPECT_EQ(registry.readString(R"(Software\ASCII)", "ApplicationPath"), "wrong key");
    // The key exists but lacks this value; neighbouring keys must not supply it.
    EXPECT_EQ(registry.readString(R"(Software\Other)", "ApplicationPath"), std::nullopt);
    EXPECT_EQ(registry.readString(R"(Software\ASCII\RPG2003)", "ApplicationPath"), std::nullopt);
    EXPECT_EQ(registry.readString(kKey, "Missing"), std::nullopt);
    EXPECT_EQ(registry.readString(R"(Software\Other)", "Last"), "x");
}

TEST(WineRegistry, ValuesOfOtherTypesAreAnError) {
    // Numbers, raw bytes, string lists and unknown types are refused even if their bytes could be
    // read as text. A text type with broken digits, hex(1):zz, counts as the same error.
    for (const char* line :
         {R"("ApplicationPath"=dword:00000001)", R"("ApplicationPath"=hex:43,00)",
          R"("ApplicationPath"=hex(7):41,00,00,00,00,00)", R"("ApplicationPath"=str(7):"a\0b\0")",
          R"("ApplicationPath"=hex(ffffffff):00)", R"("ApplicationPath"=hex(1):zz)",
          R"("ApplicationPath"=other)"}) {
        try {
            registryWith(line).readString(kKey, "ApplicationPath");
            // Records the failure without leaving the loop, so the remaining lines are still
            // tried.
            ADD_FAILURE() << "no error for " << line;
        } catch (const ERegistryException& e) {
            EXPECT_STREQ(e.what(), "Ungültiger Datentyp für 'ApplicationPath'") << line;
        }
    }
}

TEST(WineRegistry, MalformedLinesAndMissingFilesReadAsAbsent) {
    // A line that cannot be split into name and value is skipped, unlike a well-formed one of the
    // wrong type, which throws.
    EXPECT_EQ(registryWith(R"("ApplicationPath"="not closed)").readString(kKey, "ApplicationPath"),
              std::nullopt);
    EXPECT_EQ(registryWith(R"("ApplicationPath" "no equals")").readString(kKey, "ApplicationPath"),
              std::nullopt);
    test::TempDir dir;
    EXPECT_EQ(WineRegistry::load(dir / "user.reg").readString(kKey, "ApplicationPath"),
              std::nullopt);
}

TEST(WineRegistry, LoadReadsTheFileAndTreatsAFolderAsEmpty) {
    test::TempDir dir;
    const std::string text = "WINE REGISTRY Version 2\n\n[Software\\\\ASCII\\\\RPG2000] 1\n"
                             "\"ApplicationPath\"=\"C:\\\\RM\"\n";
    test::writeFileBytes(dir / "user.reg", {text.begin(), text.end()});
    EXPECT_EQ(WineRegistry::load(dir / "user.reg").readString(kKey, "ApplicationPath"), "C:\\RM");
    // A folder can exist under the file's name, so load() must give an empty registry for it as it
    // does for a missing file.
    std::filesystem::create_directory(dir / "folder.reg");
    EXPECT_EQ(WineRegistry::load(dir / "folder.reg").readString(kKey, "ApplicationPath"),
              std::nullopt);
}
