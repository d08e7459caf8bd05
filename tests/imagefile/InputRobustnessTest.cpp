/*
 * Feeds damaged and hostile image files to the loader and requires either a usable image or an
 * exception derived from Exception. One test takes the sample files, cuts each at many lengths and
 * overwrites fields near its start; both outcomes are accepted there. The other builds headers
 * that promise far more than the file holds, and there an exception is required. The helpers work
 * on byte vectors, which are written to a temporary directory only for loading.
 */
#include "InputTestSupport.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Loading gives an image whose source bitmap has its size, or one of our exceptions.
// Anything else (a crash, bad_alloc, a foreign exception) fails the test. Every copy gets a
// new name: rewriting one file over and over is far slower on some file systems.
void expectImageOrError(const TempDir& dir, const std::string& extension, const Bytes& bytes,
                        const std::string& what) {
    // The counter is static, so names stay distinct across all samples of the run.
    static int serial = 0;
    try {
        const TPicture picture =
            loadBytes(dir, "copy" + std::to_string(++serial) + extension, bytes);
        const auto source = ConvertToSourceBitmap(picture);
        EXPECT_EQ(source->width(), picture.Width()) << what;
        EXPECT_EQ(source->height(), picture.Height()) << what;
    } catch (const Exception&) {
    }
}

// Extensions are compared case-sensitively and files of 256 KiB or more are left out. Directory
// order is unspecified, so the list is sorted to give the same sequence on each run.
std::vector<std::filesystem::path> sampleFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"pngsuite", "bmpsuite", "gif", "jpeg", "ico", "rpgmaker"}) {
        for (const auto& f : std::filesystem::recursive_directory_iterator(sampleFile(folder))) {
            const std::string ext = f.path().extension().string();
            const bool image =
                ext == ".png" || ext == ".bmp" || ext == ".gif" || ext == ".jpg" || ext == ".ico";
            if (f.is_regular_file() && image && f.file_size() < 256 * 1024) {
                files.push_back(f.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Fixed offsets fall among the headers and the eighths spread over the rest. A file of 10 bytes
// gets the eighths 1, 2, 3, 5, 6, 7 and 8. Duplicates are kept.
std::vector<std::size_t> cutPoints(std::size_t size) {
    std::vector<std::size_t> cuts = {0, 1, 7, 8, 13, 14, 16, 22, 26, 33, 54, 60, 100};
    for (std::size_t part = 1; part < 8; ++part) {
        cuts.push_back(size * part / 8);
    }
    // The sizes are unsigned, so the subtraction is guarded against wrapping on short files.
    cuts.push_back(size > 12 ? size - 12 : 0);
    cuts.push_back(size > 0 ? size - 1 : 0);
    // A cut at or beyond the end would leave the file whole. An empty file gets no cuts.
    std::erase_if(cuts, [&](std::size_t c) { return c >= size; });
    return cuts;
}

// Works on its own copy and never changes the length: values that fall past the end are dropped.
// Four values put at 6 into 8 bytes change only the last two.
Bytes patched(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) {
        if (at < bytes.size()) {
            bytes[at] = v;
        }
        ++at;
    }
    return bytes;
}

std::size_t findMarker(const Bytes& jpeg, std::uint8_t marker) {
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) {
            return i;
        }
    }
    return jpeg.size();
}

} // namespace

TEST(InputRobustness, TruncatedAndScrambledSamplesGiveAnImageOrAnError) {
    TempDir dir;
    const auto files = sampleFiles();
    // Without this check, missing sample folders would let the loop pass with nothing tested.
    ASSERT_GT(files.size(), 250u);
    for (const auto& path : files) {
        const Bytes bytes = readFileBytes(path);
        const std::string name = path.extension().string();
        for (std::size_t cut : cutPoints(bytes.size())) {
            expectImageOrError(dir, name, Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)),
                               path.string() + " cut at " + std::to_string(cut));
        }
        // Sizes and counts near the start set to their largest values.
        for (std::size_t at : {4u, 6u, 12u, 16u, 18u, 22u}) {
            // Read low byte first, these four bytes are 0x7FFFFFFF, the largest signed 32-bit
            // value; read high byte first they give 0xFFFFFF7F.
            expectImageOrError(dir, name, patched(bytes, at, {0xFF, 0xFF, 0xFF, 0x7F}),
                               path.string() + " scrambled at " + std::to_string(at));
        }
    }
}

TEST(InputRobustness, HostileHeadersFailBeforeTakingLargeBuffers) {
    PngSpec huge;
    huge.width = 30000;
    huge.height = 30000;
    huge.samples.assign(std::size_t(30000) * 3, 0); // one row of data for 30000 rows
    PngSpec wide;
    // The height stays 1, so the row data is complete and the width alone is excessive.
    wide.width = 1000000;
    wide.samples.assign(std::size_t(1000000) * 3, 0);
    Bytes bmp(54, 0);
    bmp = patched(bmp, 0, {'B', 'M'});
    // The header claims 32768 x 2048 pixels at 24 bits, about 200 million bytes, in a file of 54.
    bmp = patched(bmp, 14, {40, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x08, 0, 0, 1, 0, 24, 0});
    // A screen of 65535 x 65535 with no frame; the next file has a screen of 10 x 10 but a frame
    // of 32767 x 32767.
    const Bytes gifScreen = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x3B};
    const Bytes gifFrame = {'G',  'I',  'F',  '8',  '9', 'a', 10,  0,    10, 0,   0x80, 0,
                            0,    0,    0,    0,    255, 255, 255, 0x2C, 0,  0,   0,    0,
                            0xFF, 0x7F, 0xFF, 0x7F, 0,   2,   1,   0x44, 0,  0x3B};
    // 65535 entries of 16 bytes would need over a million bytes, but the file has 64.
    Bytes icoCount = {0, 0, 1, 0, 0xFF, 0xFF};
    icoCount.resize(64, 0);
    Bytes icoOffset = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0};
    // Length 0x7FFFFFFF and offset 0x7FFFFFF0 each fit a signed 32-bit integer, but their sum does
    // not.
    icoOffset.insert(icoOffset.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xF0, 0xFF, 0xFF, 0x7F});

    std::vector<std::pair<std::string, Bytes>> cases = {
        {"huge.png", makePng(huge)}, {"wide.png", makePng(wide)}, {"huge.bmp", bmp},
        {"screen.gif", gifScreen},   {"frame.gif", gifFrame},     {"count.ico", icoCount},
        {"offset.ico", icoOffset},
    };
    const Bytes jpeg = readFileBytes(sampleFile("jpeg/ljt_testorig.jpg"));
    const std::size_t sof = findMarker(jpeg, 0xC0);
    // Height and width follow the marker, the length and the precision byte, 5 bytes in, high byte
    // first: 0x7530 is 30000, and 0x1F40 below is 8000.
    cases.push_back({"huge.jpg", patched(jpeg, sof + 5, {0x75, 0x30, 0x75, 0x30})});
    cases.push_back({"big.jpg", patched(jpeg, sof + 5, {0x1F, 0x40, 0x1F, 0x40})});
    for (const char* ext : {".png", ".bmp", ".gif", ".jpg", ".jpeg", ".ico", ".wmf", ".emf"}) {
        cases.push_back({std::string("empty") + ext, {}});
        cases.push_back({std::string("one") + ext, {0}});
    }
    TempDir dir;
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(loadBytes(dir, name, bytes), Exception) << name;
    }
}
