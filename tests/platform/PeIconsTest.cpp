/*
 * Checks the reader that takes icon groups out of Windows programs, using small programs and the
 * .ico files they were built from. Expected images are cut out of the .ico files by icoImage() and
 * compared byte for byte with what the reader returns. Later tests damage the same programs by
 * cutting, extending or overwriting them: the reader may then return less, but an image it does
 * return must hold up when read again by iconImageFromResource().
 */
#include "platform/PeIcons.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// Made at build time by binutils for Windows targets from the icons in tests/platform/pe.
const fs::path kPrograms = PELMORA_TEST_PROGRAMS_DIR;

std::vector<std::uint8_t> program(const std::string& name) {
    return test::readFileBytes(kPrograms / name);
}

// Reads four bytes, lowest first. The top byte is widened to unsigned before the shift, since a
// value of 0x80 or more would otherwise reach the sign bit of an int. The caller must keep at + 3
// inside the vector.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// The bytes of image `index` of an .ico file, as the resource compiler copies them.
std::vector<std::uint8_t> icoImage(const std::string& ico, std::size_t index) {
    const auto bytes = program(ico);
    // An .ico file starts with a 6-byte header followed by 16-byte entries, each with its image's
    // size at byte 8 and its offset at byte 12. For index 1 the entry starts at 22, so the size is
    // read at 30 and the offset at 34.
    const std::size_t entry = 6 + 16 * index;
    const std::size_t size = le32(bytes, entry + 8);
    const std::size_t offset = le32(bytes, entry + 12);
    return {bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + size)};
}

// What an image must report about itself, and where its bytes come from: position `index` in the
// file `ico`.
struct Expected {
    int width, height, bitCount;
    bool png;
    const char* ico;
    std::size_t index;
};

void expectImage(const std::optional<PeIconImage>& image, const Expected& e,
                 const std::string& where) {
    // A failed ASSERT leaves just this helper, which keeps the dereferences below from touching an
    // empty optional; the calling test goes on with its next image.
    ASSERT_TRUE(image.has_value()) << where;
    EXPECT_EQ(image->width, e.width) << where;
    EXPECT_EQ(image->height, e.height) << where;
    EXPECT_EQ(image->bitCount, e.bitCount) << where;
    EXPECT_EQ(image->png, e.png) << where;
    EXPECT_EQ(image->data, icoImage(e.ico, e.index)) << where;
}

// Every image the reader returns must pass its own checks again.
void expectSound(const std::vector<PeIconGroup>& groups) {
    for (const PeIconGroup& group : groups) {
        for (const auto& image : {group.smallIcon, group.largeIcon}) {
            if (image) {
                // The stored bytes are parsed afresh and must give an equal image, so size, depth
                // and kind have to agree with the data and not merely with the group's directory.
                EXPECT_EQ(iconImageFromResource(image->data), image);
            }
        }
    }
}

} // namespace

TEST(PeIcons, ReadsEveryGroupInFileOrderWithItsNearestSizes) {
    // The resource directory lists named groups first, then numbers in ascending order.
    const struct {
        // Sizes need not be 16 and 32: the first group yields 24 and 40. In g1.ico and g3.ico the
        // large image comes first, so the position in the file does not decide which one is small.
        Expected small, large;
    } expected[] = {
        {{24, 24, 32, false, "g2.ico", 0}, {40, 40, 32, false, "g2.ico", 1}}, // ZETA
        {{16, 16, 1, false, "g3.ico", 1}, {32, 32, 32, true, "g3.ico", 0}},   // 2
        {{16, 16, 4, false, "g1.ico", 1}, {32, 32, 8, false, "g1.ico", 0}},   // 7
    };
    // Both programs must give the same groups, so one table serves for the two.
    for (const char* file : {"icons.exe", "icons32.exe"}) {
        const auto groups = readIconGroupsOfFile(kPrograms / file);
        ASSERT_EQ(groups.size(), std::size(expected)) << file;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const std::string where = std::string(file) + " group " + std::to_string(i);
            expectImage(groups[i].smallIcon, expected[i].small, where + " small");
            expectImage(groups[i].largeIcon, expected[i].large, where + " large");
        }
    }
}

TEST(PeIcons, DamagedGroupsKeepTheirPlaceWithoutImages) {
    // Group 1 names an icon that does not exist, group 2 one whose header claims
    // 16 x 32767 pixels; group 3 is sound.
    const auto groups = readIconGroupsOfFile(kPrograms / "damaged.exe");
    ASSERT_EQ(groups.size(), 3u);
    // A damaged group stays in the list as an empty one, so the groups after it keep their index.
    EXPECT_EQ(groups[0], PeIconGroup{});
    EXPECT_EQ(groups[1], PeIconGroup{});
    ASSERT_TRUE(groups[2].smallIcon.has_value());
    EXPECT_EQ(groups[2].smallIcon->width, 16);
    EXPECT_EQ(groups[2].smallIcon->bitCount, 8);
    // With a single usable image, the same one serves as small and as large icon.
    EXPECT_EQ(groups[2].largeIcon, groups[2].smallIcon);
}

TEST(PeIcons, FilesWithoutIconsGiveNoGroups) {
    EXPECT_TRUE(readIconGroupsOfFile(kPrograms / "noicons.exe").empty()); // resources, no icons
    EXPECT_TRUE(readIconGroupsOfFile(kPrograms / "plain.exe").empty());   // no resources
    EXPECT_TRUE(readIconGroupsOfFile(kPrograms / "missing.exe").empty());
    // A folder and a file that is no program are read like a missing file: an empty list, no
    // exception.
    EXPECT_TRUE(readIconGroupsOfFile(kPrograms).empty());
    EXPECT_TRUE(readIconGroupsOfFile(kPrograms / "g1.ico").empty());
    EXPECT_TRUE(readIconGroups({}).empty());
}

TEST(PeIcons, TruncatedCopiesGiveNoIcons) {
    for (const char* file : {"icons.exe", "icons32.exe", "damaged.exe"}) {
        const auto bytes = program(file);
        ASSERT_FALSE(readIconGroups(bytes).empty());
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            // Even a copy that lacks just its last byte gives nothing, so a partly copied program
            // never shows some of its icons. ASSERT stops at the first bad length instead of
            // reporting thousands.
            ASSERT_TRUE(readIconGroups(std::span(bytes).first(length)).empty())
                << file << " cut to " << length << " bytes";
        }
    }
}

TEST(PeIcons, DataAfterTheLastSectionChangesNothing) {
    auto bytes = program("icons32.exe");
    const auto groups = readIconGroups(bytes);
    // Extra bytes behind the program, as installers append them, must be ignored, in contrast to
    // missing ones.
    bytes.resize(bytes.size() + 1000, 0xAB);
    EXPECT_EQ(readIconGroups(bytes), groups);
}

TEST(PeIcons, CorruptedBytesNeverGiveUnsoundImages) {
    for (const char* file : {"icons32.exe", "damaged.exe"}) {
        auto bytes = program(file);
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const std::uint8_t original = bytes[at];
            // Each byte is tried as all zeros, as all ones and with its top bit flipped, which
            // turns small sizes and offsets into zero or very large ones. What is returned does
            // not matter here as long as it is sound.
            for (std::uint8_t value :
                 {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(original ^ 0x80)}) {
                bytes[at] = value;
                expectSound(readIconGroups(bytes));
            }
            // Put back before moving on, so that one byte at a time is wrong.
            bytes[at] = original;
        }
    }
}
