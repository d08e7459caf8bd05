/*
 * Builds PNG and icon files in memory, loads pictures from paths or bytes, and supplies the
 * expected values to compare them with. PNG files are put together from chunks with zlib, and
 * icons wrap a DIB or PNG in a one-entry directory. Expected sizes come from the sample manifest,
 * read once and then shared. Expected pixels come from libpng, used directly and without the
 * loader under test.
 */
#include "InputTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pelmora::test {

namespace {

// PNG stores numbers high byte first: 0x01020304 goes out as 1, 2, 3, 4.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(std::uint8_t(v >> shift));
    }
}

// The length counts the data alone, while the CRC covers type and data, which is why both are
// first joined in `body`. Empty data gives a valid chunk of length 0.
void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// Indexed by PNG colour type, which must be 0 to 6; 1 and 5 are not defined by PNG and hold 0.
int samplesPerPixel(int colorType) {
    static const int samples[7] = {1, 0, 3, 1, 2, 0, 4};
    return samples[colorType];
}

std::vector<std::uint8_t> compressedRows(const PngSpec& s) {
    // Bits are rounded up to whole bytes: 3 pixels of 4-bit palette indices are 12 bits, and (12 +
    // 7) / 8 gives 2 bytes.
    const std::size_t rowBytes =
        (std::size_t(s.width) * std::size_t(s.bitDepth * samplesPerPixel(s.colorType)) + 7) / 8;
    std::vector<std::uint8_t> raw;
    // Fewer sample rows than the height make a file whose data runs short.
    for (int y = 0; y < s.height && (std::size_t(y) + 1) * rowBytes <= s.samples.size(); ++y) {
        // Filter type 0 means no filtering, so the samples follow unchanged.
        raw.push_back(0);
        const auto row = s.samples.begin() + std::ptrdiff_t(std::size_t(y) * rowBytes);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(rowBytes));
    }
    // `size` goes in as the room available, for the worst case, and comes back as the length used,
    // to which the buffer is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress(packed.data(), &size, raw.data(), uLong(raw.size())) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    packed.resize(size);
    return packed;
}

// Icon and DIB fields are stored low byte first: 40 in 4 bytes becomes 40, 0, 0, 0. Bits above the
// requested bytes are dropped.
void putLe(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        b.push_back(std::uint8_t(v >> (8 * i)));
    }
}

} // namespace

std::vector<std::uint8_t> iconFile(int width, int height, int bits,
                                   const std::vector<std::uint8_t>& entry) {
    std::vector<std::uint8_t> file;
    putLe(file, 0, 2);
    putLe(file, 1, 2);
    putLe(file, 1, 2);
    // Sizes have one byte each, so 256 is stored as 0, which is how the format writes 256.
    file.push_back(std::uint8_t(width));
    file.push_back(std::uint8_t(height));
    putLe(file, 0, 2);
    putLe(file, 1, 2);
    putLe(file, std::uint32_t(bits), 2);
    putLe(file, std::uint32_t(entry.size()), 4);
    // The image starts right after the 6-byte header and the single 16-byte entry.
    putLe(file, 22, 4);
    file.insert(file.end(), entry.begin(), entry.end());
    return file;
}

std::vector<std::uint8_t> makeIcon(int width, int height, int bits,
                                   const std::vector<std::uint8_t>& colorRows,
                                   const std::vector<std::uint8_t>& maskRows) {
    std::vector<std::uint8_t> dib;
    putLe(dib, 40, 4);
    putLe(dib, std::uint32_t(width), 4);
    // The height in an icon's DIB covers colour rows and mask rows together, so a 2 x 2 icon
    // states 4.
    putLe(dib, std::uint32_t(2 * height), 4);
    putLe(dib, 1, 2);
    putLe(dib, std::uint32_t(bits), 2);
    // The fields so far take 16 bytes. The remaining 24 are zero, which among other things means
    // uncompressed pixels.
    dib.resize(40, 0);
    dib.insert(dib.end(), colorRows.begin(), colorRows.end());
    dib.insert(dib.end(), maskRows.begin(), maskRows.end());
    return iconFile(width, height, bits, dib);
}

// Chunks go out in the order PNG demands: gAMA before PLTE, PLTE before tRNS, and all of them
// before IDAT. Nothing checks that the fields agree, so invalid combinations can be written too.
std::vector<std::uint8_t> makePng(const PngSpec& s) {
    std::vector<std::uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, std::uint32_t(s.width));
    put32(ihdr, std::uint32_t(s.height));
    // The three zeros are compression, filter and interlace method. Rows are packed plainly from
    // top to bottom, so the file must be declared as not interlaced.
    ihdr.insert(ihdr.end(), {std::uint8_t(s.bitDepth), std::uint8_t(s.colorType), 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    // Tests whether a value is present, not what it is, so a gamma of 0 is written. In the same
    // way an empty but present tRNS gives an empty chunk.
    if (s.gamma) {
        std::vector<std::uint8_t> gama;
        put32(gama, *s.gamma);
        chunk(out, "gAMA", gama);
    }
    if (!s.plte.empty()) {
        chunk(out, "PLTE", s.plte);
    }
    if (s.trns) {
        chunk(out, "tRNS", *s.trns);
    }
    chunk(out, "IDAT", compressedRows(s));
    chunk(out, "IEND", {});
    return out;
}

const std::map<std::string, ManifestEntry>& manifest() {
    // Filled on the first call and kept for the whole run. If the file cannot be opened the map
    // stays empty, and callers using at() then get std::out_of_range.
    static const std::map<std::string, ManifestEntry> entries = [] {
        std::map<std::string, ManifestEntry> result;
        std::ifstream in(sampleFile("MANIFEST.tsv"));
        std::string line;
        std::getline(in, line); // header
        while (std::getline(in, line)) {
            std::stringstream fields(line);
            std::string path, bytes, width, height;
            ManifestEntry e;
            std::getline(fields, path, '\t');
            std::getline(fields, bytes, '\t');
            std::getline(fields, width, '\t');
            std::getline(fields, height, '\t');
            std::getline(fields, e.format, '\t');
            std::getline(fields, e.notes, '\t');
            // An empty size field counts as 0; text that is not a number makes stoi throw.
            e.width = width.empty() ? 0 : std::stoi(width);
            e.height = height.empty() ? 0 : std::stoi(height);
            result[path] = e;
        }
        return result;
    }();
    return entries;
}

// A path that is not in the manifest throws from at(). Wrong sizes are only recorded as failures,
// so the bitmap is returned even then.
std::unique_ptr<Bitmap> expectManifestSize(const std::string& path) {
    const ManifestEntry& entry = manifest().at(path);
    const TPicture picture = loadPicture(sampleFile(path));
    EXPECT_EQ(picture.Width(), entry.width) << path;
    EXPECT_EQ(picture.Height(), entry.height) << path;
    std::unique_ptr<Bitmap> source = ConvertToSourceBitmap(picture);
    EXPECT_EQ(source->width(), entry.width) << path;
    EXPECT_EQ(source->height(), entry.height) << path;
    return source;
}

TPicture loadPicture(const std::filesystem::path& path) {
    TPicture picture;
    LoadPicture(picture, path.string());
    return picture;
}

// Exceptions from loading reach the caller, which tests that expect a throw rely on.
TPicture loadBytes(const TempDir& dir, const std::string& name,
                   const std::vector<std::uint8_t>& bytes) {
    writeFileBytes(dir / name, bytes);
    return loadPicture(dir / name);
}

Color RgbImage::at(int x, int y) const {
    // Pixels are packed without row padding. With 3 channels and a width of 4, pixel (1, 2) starts
    // at 3 * (2 * 4 + 1) = 27. Coordinates are not checked.
    const std::uint8_t* p =
        rgb.data() + std::size_t(channels) * (std::size_t(y) * std::size_t(width) + std::size_t(x));
    return makeColor(p[0], p[1], p[2]);
}

std::uint8_t RgbImage::alphaAt(int x, int y) const {
    // An image read without alpha counts as opaque everywhere.
    return channels == 4 ? rgb[4 * (std::size_t(y) * std::size_t(width) + std::size_t(x)) + 3]
                         : 255;
}

namespace {

// libpng's low-level reader with plain expansions only: no gamma or colour handling, so the
// stored samples come out as they are.
RgbImage readReference(const std::filesystem::path& path, bool withAlpha) {
    const std::vector<std::uint8_t> file = readFileBytes(path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source {
        const std::vector<std::uint8_t>* data;
        std::size_t pos;
    } source{&file, 0};
    // libpng takes a plain function pointer, so the lambda captures nothing and finds the bytes
    // and its position through the I/O pointer. `file` and `source` must outlive the reading.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        std::copy_n(s->data->begin() + std::ptrdiff_t(s->pos), n, out);
        s->pos += n;
    });
    png_read_info(png, info);
    // The conversions have to be requested after png_read_info and before png_read_update_info.
    // This one turns palettes into RGB, widens small grey samples to 8 bits and makes tRNS an
    // alpha channel.
    png_set_expand(png);
    png_set_strip_16(png);
    if (withAlpha) {
        // The filler is added only where the image has no alpha, so either branch leaves a fixed
        // number of channels: 4 here or 3 below, once grey has become RGB.
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_strip_alpha(png);
    }
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    RgbImage result{int(png_get_image_width(png, info)),
                    int(png_get_image_height(png, info)),
                    withAlpha ? 4 : 3,
                    {}};
    // Stays 0 if there is no gAMA chunk; otherwise it is the gamma times 100000, as the file
    // stores it.
    png_fixed_point gamma = 0;
    if (png_get_gAMA_fixed(png, info, &gamma) != 0) {
        result.gamma = std::uint32_t(gamma);
    }
    const std::size_t rowBytes = std::size_t(result.width) * std::size_t(result.channels);
    result.rgb.resize(rowBytes * std::size_t(result.height));
    // The row pointers lead into `result.rgb`, so that buffer must have its final size before they
    // are taken.
    std::vector<png_bytep> rows;
    for (int y = 0; y < result.height; ++y) {
        rows.push_back(result.rgb.data() + std::size_t(y) * rowBytes);
    }
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

} // namespace

RgbImage readReferencePng(const std::filesystem::path& path) {
    return readReference(path, false);
}

RgbImage readReferenceRgba(const std::filesystem::path& path) {
    return readReference(path, true);
}

// Pixel (x, y) ends up at index y * width + x.
std::vector<Color> colorsOf(const Bitmap& bitmap) {
    std::vector<Color> colors;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            colors.push_back(bitmap.pixel(x, y));
        }
    }
    return colors;
}

} // namespace pelmora::test
