/*
 * Compares image files by their bytes and, on a mismatch, leaves both as viewable pictures. PNG
 * data is written out as it is; XYZ data is inflated into palette and indices and written as an
 * indexed PNG. Data that can't be converted is saved raw, so a broken output file still leaves
 * something to inspect and the comparison still reports its own failure.
 */
#include "support/ImageComparison.h"

#include "support/TestSupport.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pelmora::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// An XYZ file's picture: "XYZ1", width and height as 16-bit little-endian numbers, then
// zlib data holding 256 RGB entries and one index per pixel.
struct IndexedPicture {
    unsigned width = 0;
    unsigned height = 0;
    Bytes palette; // 768 bytes
    Bytes indices;
};

IndexedPicture decodeXyz(const Bytes& file) {
    if (file.size() < 8) {
        throw std::runtime_error("no XYZ header");
    }
    IndexedPicture picture;
    // Low byte first: 0x40 0x01 gives 64 + 256 = 320.
    picture.width = file[4] | unsigned(file[5]) << 8;
    picture.height = file[6] | unsigned(file[7]) << 8;
    // Sized to exactly what the header promises; 320 x 240 needs 768 + 76800 = 77568 bytes.
    Bytes body(768 + std::size_t(picture.width) * picture.height);
    uLongf length = uLongf(body.size());
    // Too much data makes uncompress fail for lack of room, and too little leaves `length` short,
    // so both checks are needed.
    if (uncompress(body.data(), &length, file.data() + 8, uLong(file.size() - 8)) != Z_OK ||
        length != body.size()) {
        throw std::runtime_error("XYZ body does not inflate to its size");
    }
    picture.palette.assign(body.begin(), body.begin() + 768);
    picture.indices.assign(body.begin() + 768, body.end());
    return picture;
}

void writeIndexedPng(const fs::path& path, const IndexedPicture& picture) {
    // The deleter closes the file on every way out, including the throws below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot create " + path.string());
    }
    // Made before setjmp: a longjmp out of libpng skips destructors of later objects.
    std::vector<png_color> colors(256);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = {picture.palette[3 * i], picture.palette[3 * i + 1],
                     picture.palette[3 * i + 2]};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Holds references to both pointers and frees them on return or throw. Being declared after
    // `file`, it runs before the file is closed.
    struct Release {
        png_structp& png;
        png_infop& info;
        ~Release() { png_destroy_write_struct(&png, &info); }
    } release{png, info};
    // libpng reports errors by jumping back here, where setjmp then returns non-zero. This must
    // stand before the writing calls, and the throw turns the jump into normal unwinding.
    if (setjmp(png_jmpbuf(png))) {
        throw std::runtime_error("libpng cannot write " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colors.data(), int(colors.size()));
    png_write_info(png, info);
    for (unsigned y = 0; y < picture.height; ++y) {
        // Indices are stored without row padding, so row y starts at y * width.
        png_write_row(png, picture.indices.data() + std::size_t(y) * picture.width);
    }
    png_write_end(png, nullptr);
}

bool isPng(const Bytes& file) {
    // The size test comes first because png_sig_cmp reads eight bytes.
    return file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0;
}

// The picture of an output file as a PNG file; a file that is neither is kept as it is.
void writeAsPng(const fs::path& path, const Bytes& file) {
    if (isPng(file)) {
        writeFileBytes(path, file);
        return;
    }
    try {
        writeIndexedPng(path, decodeXyz(file));
    } catch (const std::exception&) {
        // Also replaces a PNG that was begun before libpng failed.
        writeFileBytes(path, file);
    }
}

std::string fileNameFor(std::string name) {
    for (char& c : name) {
        // Separators would point into other folders: "a/b c" becomes "a_b_c".
        c = c == '/' || c == '\\' || c == ' ' ? '_' : c;
    }
    return name;
}

} // namespace

fs::path imageFailureDir() {
    return PELMORA_TEST_FAILURES_DIR;
}

::testing::AssertionResult sameImageFile(const std::string& name, const Bytes& expected,
                                         const Bytes& actual) {
    // Equal files return before any folder or picture is created.
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    fs::create_directories(imageFailureDir());
    const fs::path stem = imageFailureDir() / fileNameFor(name);
    // The suffix is appended as text, so a dot in the name is not taken for an extension.
    const fs::path expectedFile = stem.string() + "-expected.png";
    const fs::path actualFile = stem.string() + "-actual.png";
    writeAsPng(expectedFile, expected);
    writeAsPng(actualFile, actual);
    return ::testing::AssertionFailure()
           << name << " differs (" << expected.size() << " bytes expected, " << actual.size()
           << " written); see " << expectedFile.string() << " and " << actualFile.string();
}

} // namespace pelmora::test
