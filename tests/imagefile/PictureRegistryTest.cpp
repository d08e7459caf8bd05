/*
 * Checks how a file name leads to a decoder and what a caller sees when that fails. The list from
 * pictureFormats is compared first; the other tests write files into a TempDir and load them, so
 * the extension, the file's size and its contents are refused or accepted in turn. Failures are
 * compared by message through loadError, or by type where the state of the picture afterwards is
 * what counts. The small PNG files come from makePng, with redPixelPng as the usual valid image.
 */
#include "InputTestSupport.h"

#include "imagefile/Picture.h"
#include "imagefile/PngInput.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::test;

namespace {

std::vector<std::uint8_t> redPixelPng() {
    PngSpec spec;
    spec.samples = {255, 0, 0};
    return makePng(spec);
}

} // namespace

TEST(PictureRegistry, HoldsTheNineEntriesInOrderWithLowerCaseExtensions) {
    std::vector<std::string> extensions;
    for (const TPictureFormat& f : pictureFormats()) {
        extensions.emplace_back(f.extension);
    }
    const std::vector<std::string> expected = {"wmf", "emf", "ico", "bmp", "jpeg",
                                               "jpg", "xyz", "png", "gif"};
    ASSERT_EQ(extensions, expected);
    // The positions follow the list just compared: 7 is png and 1 is emf.
    EXPECT_EQ(pictureFormats()[7].description, "Portable Network Graphics");
    EXPECT_EQ(pictureFormats()[1].description, "Erweiterte Metadateien");
}

TEST(PictureRegistry, MatchesExtensionsInAnyCase) {
    TempDir dir;
    for (const char* name : {"a.PNG", "b.Png", "c.png"}) {
        const TPicture picture = loadBytes(dir, name, redPixelPng());
        EXPECT_NE(pngImageOf(picture), nullptr) << name;
        EXPECT_EQ(picture.Width(), 1);
    }
}

TEST(PictureRegistry, UnregisteredExtensionsNameTheExtensionAsWritten) {
    TempDir dir;
    // The extension comes from the last path component: in folder.png/plain the dot belongs to the
    // directory, so the message shows a bare dot. PCX keeps its capitals in the text although
    // matching ignores case.
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"noextension", "Unbekannte Bilddateierweiterung (.)"},
        {"picture.PCX", "Unbekannte Bilddateierweiterung (.PCX)"},
        {"pointer.cur", "Unbekannte Bilddateierweiterung (.cur)"},
        {"busy.ani", "Unbekannte Bilddateierweiterung (.ani)"},
        {"folder.png/plain", "Unbekannte Bilddateierweiterung (.)"},
    };
    for (const auto& c : cases) {
        // The extension is refused before the file is looked at: it need not exist.
        EXPECT_EQ(loadError((dir / c.name).string()), c.message) << c.name;
    }
}

TEST(PictureRegistry, MissingFileGivesTheOpenErrorWithPathAndReason) {
    TempDir dir;
    const std::string path = (dir / "missing.png").string();
    EXPECT_EQ(loadError(path),
              "Datei " + path + " kann nicht geöffnet werden. No such file or directory");
}

TEST(PictureRegistry, ContentNeverChoosesTheDecoder) {
    TempDir dir;
    // These are valid PNG bytes, so a decoder chosen by content would load them. The complaint
    // about a bitmap shows that the extension decided.
    writeFileBytes(dir / "really-a-png.bmp", redPixelPng());
    EXPECT_NE(loadError((dir / "really-a-png.bmp").string()).find("Invalid bitmap"),
              std::string::npos);
}

TEST(PictureRegistry, FailedLoadKeepsThePreviousImage) {
    TempDir dir;
    PngSpec wide;
    wide.width = 3;
    wide.samples = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    writeFileBytes(dir / "good.png", makePng(wide));
    std::vector<std::uint8_t> broken = makePng(wide);
    // The closing IEND chunk of a PNG takes 12 bytes, so dropping 20 damages the chunk before it
    // as well.
    broken.resize(broken.size() - 20);
    writeFileBytes(dir / "broken.png", broken);

    TPicture picture;
    LoadPicture(picture, (dir / "good.png").string());
    // One picture goes through four failures in turn: damaged data, a file that does not exist, an
    // unregistered extension and a metafile. good.png is loaded once, before the loop, so a later
    // pass also shows that the image survived the earlier failures.
    for (const char* name : {"broken.png", "missing.png", "other.xcf", "empty.metafile.wmf"}) {
        if (std::string(name).ends_with(".wmf")) {
            writeFileBytes(dir / name, {1, 2, 3});
        }
        EXPECT_THROW(LoadPicture(picture, (dir / name).string()), Exception) << name;
        EXPECT_EQ(picture.Width(), 3) << name;
        EXPECT_EQ(ConvertToSourceBitmap(picture)->pixel(2, 0), makeColor(7, 8, 9)) << name;
    }
}

TEST(PictureRegistry, MetafilesAreRecognisedButNotDecoded) {
    TempDir dir;
    for (const char* name : {"drawing.wmf", "drawing.EMF"}) {
        writeFileBytes(dir / name, std::vector<std::uint8_t>(64, 0));
        const std::string message = loadError((dir / name).string());
        EXPECT_NE(message.find("Metafiles"), std::string::npos) << message;
    }
}

TEST(PictureRegistry, EmptyPictureHasNoSizeAndNoSourceBitmap) {
    const TPicture picture;
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_THROW(ConvertToSourceBitmap(picture), EInvalidGraphic);
}

// Under a limit of 640 x 640 a file may hold up to eight bytes a pixel and 16 MiB more;
// one byte more is refused from its size alone, although it holds a valid image.
TEST(PictureRegistry, AFileOverTheSizeLimitIsRefusedUnreadAndOneAtItLoads) {
    // In numbers: 640 * 640 * 8 = 3276800, plus 16 * 1048576 = 16777216, gives 20054016 bytes.
    constexpr std::uintmax_t kMost = 640u * 640u * 8u + (16u << 20);
    const ScopedImageSizeLimit limit(640, 640);
    TempDir dir;
    for (const std::uintmax_t size : {kMost, kMost + 1}) {
        writeFileBytes(dir / "padded.png", redPixelPng());
        std::filesystem::resize_file(dir / "padded.png", size); // zeros after the image's end
        const std::string result = loadError(dir / "padded.png");
        if (size == kMost) {
            // loadError returns this word when the load throws nothing.
            EXPECT_EQ(result, "loaded");
        } else {
            EXPECT_EQ(result, "File of " + std::to_string(size) +
                                  " bytes is too large for any image that can be used");
        }
    }
}
