// The tables of output formats and dither kinds, and the settings that take their ranges
// from them: every row must be reachable by its name and honoured by the checks.
#include "colour/DitherKinds.h"
#include "import/EncodeOutput.h"
#include "import/ImportSettings.h"
#include "import/OutputFormats.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace pelmora;

// The row is compared by address, so the lookup must return the table's own entry and not an equal
// copy. Names are tried as written and in capitals, since a user may type either.
TEST(OutputFormats, EveryRowIsFoundByTypeAndNameAndSetsTheDefaults) {
    const ImportSettings defaults;
    for (const OutputFormat& format : kOutputFormats) {
        SCOPED_TRACE(format.name);
        EXPECT_EQ(outputFormatOf(format.type), &format);
        EXPECT_EQ(fileTypeFromName(format.name), format.type);
        std::string upper = format.name;
        for (char& c : upper) {
            // toupper() is undefined for negative values other than EOF, hence the cast of a char
            // that may be signed.
            c = char(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(fileTypeFromName(upper), format.type);
        EXPECT_EQ(defaults.levelOf(format.type), format.defaultLevel);
        EXPECT_TRUE(format.acceptsLevel(format.defaultLevel));
        EXPECT_EQ(std::string(format.extension), std::string(".") + format.name);
    }
    // The table's size, taken as a type, is the first value without a row.
    EXPECT_EQ(outputFormatOf(TImportFileType(kOutputFormats.size())), nullptr);
    EXPECT_FALSE(fileTypeFromName("bmp"));
    // With two rows only the last separator is used; ", " would appear from three rows on.
    EXPECT_EQ(fileTypeNames(", ", " or "), "png or xyz");
}

TEST(OutputFormats, SettingsRefuseALevelJustOutsideEachRange) {
    for (const OutputFormat& format : kOutputFormats) {
        SCOPED_TRACE(format.name);
        for (int level : {format.minLevel - 1, format.maxLevel + 1}) {
            ImportSettings settings;
            // Setting a level out of range raises nothing here; validate() is what refuses it.
            settings.setLevel(format.type, level);
            EXPECT_THROW(settings.validate(), Exception) << level;
        }
        for (int level : {format.minLevel, format.maxLevel}) {
            ImportSettings settings;
            settings.setLevel(format.type, level);
            // Both limits belong to the range, so a check that was off by one would fail here.
            EXPECT_NO_THROW(settings.validate()) << level;
        }
    }
}

TEST(OutputFormats, EveryRowEncodesAWorkingBitmapAtEachEndOfItsRange) {
    Bitmap working(4, 2, PixelFormat::pf8bit);
    working.setPalette(Palette::halftonePalette());
    for (const OutputFormat& format : kOutputFormats) {
        for (int level : {format.minLevel, format.maxLevel}) {
            ImportSettings settings;
            settings.fileType = format.type;
            settings.setLevel(format.type, level);
            const auto bytes = encodeWorkingBitmap(working, settings);
            // An assertion and not an expectation, as the next line dereferences the result.
            ASSERT_TRUE(bytes) << format.name;
            EXPECT_GT(bytes->size(), 8u) << format.name << " " << level;
        }
    }
}

TEST(DitherKinds, EveryRowIsFoundByNameAndIndexAndTheCountEndsTheRange) {
    // The count and the table are kept apart, so a kind added to only one of them is noticed here.
    EXPECT_EQ(kDitherKinds.size(), std::size_t(kDitherKindCount));
    for (const DitherKindInfo& info : kDitherKinds) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(ditherKindFromName(info.name), info.kind);
        // A kind can also be given as its number in decimal.
        EXPECT_EQ(ditherKindFromName(std::to_string(int(info.kind))), info.kind);
        EXPECT_TRUE(isDitherKind(info.kind));
    }
    // Indices start at 0, so the table's size is the first number that must be refused.
    EXPECT_FALSE(ditherKindFromName(std::to_string(kDitherKinds.size())));
    EXPECT_FALSE(ditherKindFromName(""));
    EXPECT_FALSE(isDitherKind(TDitherKind(kDitherKindCount)));
    ImportSettings settings;
    settings.ditherKind = TDitherKind(kDitherKindCount);
    EXPECT_THROW(settings.validate(), Exception);
}
