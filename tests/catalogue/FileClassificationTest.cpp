/*
 * Writes four files into a temporary directory and runs classifyFile on each row of a table, with
 * a fresh picture each time. A row states the whole expected result: refusal, type, width, message
 * and whether a detail is given. A fifth name is never written, which gives the unreadable case.
 */
#include "catalogue/FileClassification.h"

#include "support/ImageFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace pelmora;
namespace fs = std::filesystem;

TEST(FileClassification, EveryRefusalHasItsReasonSizeAndMessage) {
    test::TempDir temp;
    test::writeBmp(temp / "charset.bmp", 288, 256);
    test::writeBmp(temp / "odd.bmp", 100, 100);
    test::writePngHeader(temp / "huge.png", 4000, 3000);
    std::ofstream(temp / "text.png") << "not a picture";
    using R = FileClassification;
    struct Case {
        const char* file;
        TImgTypes allowed;
        R::Refusal refusal;
        TImgType type;
        int width;
        const char* message;
    };
    // The first two rows classify the same 288 x 256 file: with every type allowed it is a
    // CharSet, with only FaceSet allowed it is refused. A refusal over size still reports the
    // width; the last two rows expect 0.
    const Case cases[] = {
        {"charset.bmp", kAllImgTypes, R::accepted, itCharSet, 288, nullptr},
        {"charset.bmp", TImgTypes{itFaceSet}, R::invalidSize, itNone, 288, kInvalidSizeMessage},
        {"odd.bmp", kAllImgTypes, R::accepted, itUncategorized, 100, nullptr},
        {"huge.png", kAllImgTypes, R::tooLarge, itNone, 4000, kTooLargeMessage},
        {"text.png", kAllImgTypes, R::notSupported, itNone, 0, kNotSupportedMessage},
        {"gone.png", kAllImgTypes, R::unreadable, itNone, 0, kNotSupportedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TPicture picture;
        const R found = classifyFile((temp / c.file).string(), picture, c.allowed, false);
        EXPECT_EQ(found.refusal, c.refusal);
        EXPECT_EQ(found.type, c.type);
        EXPECT_EQ(found.width, c.width);
        // The texts, not their addresses: a build need not merge equal literals.
        EXPECT_EQ(found.message() ? std::string(found.message()) : "",
                  c.message ? std::string(c.message) : "");
        EXPECT_EQ(found.detail.empty(), c.refusal != R::notSupported && c.refusal != R::unreadable);
    }
}
