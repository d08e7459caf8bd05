// What the real pelmora-import says of a file it does not import: words a person can act on,
// in English, naming the file by the path it was given.
#include "GameProject.h"
#include "support/ImageFiles.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

using RefusalMessages = GameProject;

} // namespace

// Two files of one name in two folders get a line each, with the size and the limit, or
// with the categories that would take them.
TEST_F(RefusalMessages, ARefusedSizeIsNamedWithThePathAndWhatWouldTakeIt) {
    fs::create_directories(source / "a");
    fs::create_directories(source / "b");
    writeBmp(source / "a/cursor.bmp", 1921, 1081);
    writeBmp(source / "b/cursor.bmp", 641, 1);
    writeBmp(source / "face.bmp", 100, 100);
    const std::string limit = ", larger than any category takes (at most 640 x 640); not imported "
                              "(--category NAME scales it down to fit NAME)";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> errors;
    } cases[] = {
        {{(source / "a/cursor.bmp").string(), (source / "b/cursor.bmp").string()},
         {"rejected: " + (source / "a/cursor.bmp").string() + ": the image is 1921 x 1081" + limit,
          "rejected: " + (source / "b/cursor.bmp").string() + ": the image is 641 x 1" + limit}},
        {{"--category", "CharSet", (source / "face.bmp").string()},
         {"rejected: " + (source / "face.bmp").string() +
          ": the image is 100 x 100, which CharSet does not take (name one that takes it with "
          "--category: Monster, Panorama, Picture); not imported"}},
    };
    for (const auto& c : cases) {
        const ChildOutcome r = run(c.args);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(linesOf(r.err), c.errors);
        // The JSON listing gives the same words, the path apart.
        std::vector<std::string> json = c.args;
        json.push_back("--json");
        const std::vector<std::string> lines = linesOf(run(json).out);
        ASSERT_EQ(lines.size(), c.errors.size() + 1) << lines.size();
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            const auto line = nlohmann::json::parse(lines[i]);
            EXPECT_EQ(": " + line["message"].get<std::string>(),
                      c.errors[i].substr(c.errors[i].find(": ", 10)));
        }
    }
}

// The loader's errors come in the window's German platform texts; the importer says them in
// English.
TEST_F(RefusalMessages, TheImporterSpeaksEnglishOnly) {
    std::ofstream(source / "notes.txt") << "a list of sprites";
    // An XYZ header of 4 x 4 in front of data that is no zlib stream.
    std::ofstream(source / "broken.xyz", std::ios::binary)
        << std::string("XYZ1\x04\x00\x04\x00", 8) << "no zlib stream here";
    const ChildOutcome r =
        run({"--jobs", "1", (source / "notes.txt").string(), (source / "broken.xyz").string()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(linesOf(r.err),
              (std::vector<std::string>{
                  "rejected: " + (source / "notes.txt").string() +
                      ": not a supported image file: unknown image file extension (.txt)",
                  "rejected: " + (source / "broken.xyz").string() +
                      ": not a supported image file: its compressed data is corrupt"}));
    for (const char* german : {"Fehler", "Datei", "Unbekannte", "geöffnet", "nicht"}) {
        EXPECT_EQ((r.out + r.err).find(german), std::string::npos) << german;
    }
}
