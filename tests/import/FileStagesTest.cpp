// A file's way through the stages of an import, stage by stage.
#include "import/FileStages.h"

#include "catalogue/CategoryChoice.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

const ImportSettings kSettings;
const std::optional<SizeSorting> kSorting = SizeSorting{};
const std::optional<SizeSorting> kNamed;

} // namespace

// The way ends at the first stage that settles the file: a nameless one is never loaded.
TEST(FileStages, TheWayEndsAtTheFirstStageThatSettlesTheFile) {
    FileInHand file;
    file.start({itPicture, "/no/such/folder/.png"});
    takeThrough(kToSource, file, {kSettings, kNamed});
    EXPECT_TRUE(file.settled);
    EXPECT_EQ(file.outcome.kind, ImportOutcome::Rejected);
    EXPECT_NE(file.outcome.message.find("has no name before its extension"), std::string::npos);
    EXPECT_EQ(file.picture, nullptr) << "not loaded";
}

// A picture that loads but cannot be made a source image: a file being sorted is one this
// program does not decode; a named one fails with the reason.
TEST(FileStages, APictureThatCannotBeMadeASourceImage) {
    for (const std::optional<SizeSorting>* sorting : {&kSorting, &kNamed}) {
        FileInHand file;
        file.start({sorting->has_value() ? itNone : itPicture, "/art/empty.png"});
        file.picture = std::make_unique<TPicture>(); // without an image
        if (sorting->has_value()) {
            makeSourceImage(file, {kSettings, *sorting});
            EXPECT_EQ(file.outcome.kind, ImportOutcome::Rejected);
            EXPECT_EQ(
                file.outcome.message.rfind(formatText(kNotSupportedMessage, {"empty.png"}), 0), 0u)
                << file.outcome.message;
        } else {
            EXPECT_ANY_THROW(makeSourceImage(file, {kSettings, *sorting}));
        }
    }
}

// Arranging leaves a file its category takes as it is alone, the very same source image;
// another it makes the category's size and says what it made of it.
TEST(FileStages, ArrangingLeavesAFileItsCategoryTakesAlone) {
    const struct {
        TImgType category;
        int width, height;
        std::string arranged;
    } cases[] = {
        {itCharSet, 288, 256, ""},
        {itPicture, 384, 256, ""},
        {itTitle, 100, 100, ""},
        {itCharSet, 384, 256, "384x256 32x32 character sheet -> CharSet 288x256"},
        {itTitle, 640, 640, "640x640 picture, contain -> Title 320x240"},
    };
    for (const auto& c : cases) {
        FileInHand file;
        file.start({c.category, "/art/a.png"});
        file.source.emplace();
        file.source->bitmap = std::make_unique<Bitmap>(c.width, c.height);
        file.source->straight = straightOpaque(*file.source->bitmap);
        const Bitmap* before = file.source->bitmap.get();
        arrange(file, {kSettings, kNamed});
        EXPECT_EQ(file.outcome.arranged, c.arranged);
        // (A new bitmap may reuse the old one's address, so only the untouched are compared.)
        EXPECT_TRUE(!c.arranged.empty() || file.source->bitmap.get() == before);
        const SizeRule& size = imgTypeRow(c.category).size;
        EXPECT_TRUE(c.arranged.empty() ||
                    size.takes(file.source->bitmap->width(), file.source->bitmap->height()));
    }
}
