#include "cli/EnglishMessage.h"
#include "imagefile/Picture.h"
#include "imagefile/ZlibError.h"
#include "platform/Bitmap.h"
#include "platform/FileBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using pelmora::inEnglish;

namespace {

// What the shared layers raise, in the window's words.
std::string messageOf(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const std::exception& e) {
        return e.what();
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
}

} // namespace

// Each platform text that the loader can raise, raised by the real code, so that a text
// changed there is not passed on untranslated.
TEST(EnglishMessage, ThePlatformTextsOfTheLoaderInTheImportersWords) {
    pelmora::test::TempDir temp;
    const std::string missing = (temp / "gone.png").string();
    const struct {
        std::function<void()> raise;
        std::string english;
    } cases[] = {
        {[&] { pelmora::readWholeFile(missing); },
         "cannot open " + missing + ": No such file or directory"},
        {[] {
             pelmora::TPicture picture;
             pelmora::LoadPicture(picture, "notes.txt");
         },
         "unknown image file extension (.txt)"},
        {[] { pelmora::checkZlib(Z_DATA_ERROR); }, "its compressed data is corrupt"},
        {[] { pelmora::checkZlib(Z_MEM_ERROR); }, "not enough memory"},
        {[] { pelmora::Bitmap(2, 2, pelmora::PixelFormat::pf8bit).scanLine(2); },
         "row index out of range"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inEnglish(messageOf(c.raise)), c.english);
    }
}

// A file name is any text: it is kept as it stands, also where it holds the form's words.
TEST(EnglishMessage, NamesAndOtherMessagesStayAsTheyAre) {
    const std::pair<std::string, std::string> cases[] = {
        {"Datei a kann nicht geöffnet werden. b\n.png kann nicht geöffnet werden. Permission "
         "denied",
         "cannot open a kann nicht geöffnet werden. b\n.png: Permission denied"},
        {"Unbekannte Bilddateierweiterung (.Fehler)", "unknown image file extension (.Fehler)"},
        {"Fehler.png: No such file or directory", "Fehler.png: No such file or directory"},
        {"Fehler ", "Fehler "},
        {"not enough memory for an image of 9 x 9 pixels",
         "not enough memory for an image of 9 x 9 pixels"},
        {"", ""},
    };
    for (const auto& [message, english] : cases) {
        EXPECT_EQ(inEnglish(message), english) << message;
    }
}
