// Files built to cost a decoder memory or time: each is answered at once, within the
// replay's bounds of memory and CPU time.
#include "imagefile/Picture.h"
#include "platform/Bitmap.h"
#include "platform/Exceptions.h"
#include "support/ImageFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace pelmora;
using pelmora::test::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(std::uint8_t(v >> shift));
    }
}

void appendChunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Raw deflate of `count` zeros ending in a full flush: byte-aligned and independent of
// what came before, so copies of it can follow each other.
Bytes flushedZeros(std::size_t count) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes zeros(count, 0), out(count / 100 + 1024);
    z.next_in = zeros.data();
    z.avail_in = uInt(count);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// A sound 640 x 640 grey PNG whose image data goes on with `extraMiB` MiB of zeros.
Bytes pngWithZerosAfterTheRows(std::size_t extraMiB) {
    const std::size_t rowBytes = 641 * 640;
    Bytes stream = {0x78, 0x01};
    const Bytes rows = flushedZeros(rowBytes), mebibyte = flushedZeros(1 << 20);
    stream.insert(stream.end(), rows.begin(), rows.end());
    for (std::size_t i = 0; i < extraMiB; ++i) {
        stream.insert(stream.end(), mebibyte.begin(), mebibyte.end());
    }
    stream.insert(stream.end(), {0x03, 0x00}); // the empty final block
    const std::uint64_t total = rowBytes + (std::uint64_t(extraMiB) << 20);
    put32(stream, std::uint32_t(((total % 65521) << 16) | 1)); // Adler-32 of zeros
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, 640);
    put32(header, 640);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", stream);
    appendChunk(png, "IEND", {});
    return png;
}

// A small progressive JPEG whose last scan is repeated `copies` times.
Bytes jpegWithRepeatedScans(int copies) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(16 * 3, 128);
    while (info.next_scanline < 16) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    const std::uint8_t sos[] = {0xFF, 0xDA};
    const auto last = std::find_end(file.begin(), file.end() - 2, sos, sos + 2);
    const Bytes scan(last, file.end() - 2); // up to the end-of-image marker
    Bytes out(file.begin(), file.end() - 2);
    for (int i = 0; i < copies; ++i) {
        out.insert(out.end(), scan.begin(), scan.end());
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

std::string loadError(const std::string& extension, const Bytes& data, TempDir& dir) {
    const auto path = (dir / ("file." + extension)).string();
    test::writeFileBytes(path, data);
    TPicture picture;
    try {
        LoadPicture(picture, path);
    } catch (const Exception& e) {
        return e.message();
    }
    return "";
}

// Runs the fuzz target's replay over the file, which holds each file to its bounds.
bool withinBounds(const std::string& name, std::uint8_t format, const Bytes& data, TempDir& dir) {
    Bytes prefixed(data.size() + 1);
    prefixed[0] = format;
    std::copy(data.begin(), data.end(), prefixed.begin() + 1);
    test::writeFileBytes(dir / name, prefixed);
    const std::string command =
        std::string(PELMORA_FUZZ_REPLAY) + " '" + (dir / name).string() + "'";
    return std::system(command.c_str()) == 0;
}

std::uint8_t formatIndex(const std::string& extension) {
    const auto& formats = pictureFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i].extension == extension) {
            return std::uint8_t(i);
        }
    }
    return 0;
}

TEST(HostileInput, ZerosAfterTheLastRowAreNotInflated) {
    TempDir dir;
    const Bytes png = pngWithZerosAfterTheRows(4096); // 4 GiB of zeros after the rows
    EXPECT_EQ(loadError("png", png, dir), "");
    EXPECT_TRUE(withinBounds("zeros.png", formatIndex("png"), png, dir));
    // A sound file with its checksum at the end still has it read.
    Bytes sound = pngWithZerosAfterTheRows(0);
    EXPECT_EQ(loadError("png", sound, dir), "");
    sound[sound.size() - 17] ^= 1; // inside the IDAT checksum
    EXPECT_NE(loadError("png", sound, dir), "");
}

TEST(HostileInput, AJpegOfManyScansIsRefused) {
    TempDir dir;
    EXPECT_EQ(loadError("jpg", jpegWithRepeatedScans(3), dir), "");
    const Bytes many = jpegWithRepeatedScans(5000);
    EXPECT_EQ(loadError("jpg", many, dir), "JPEG: more than 1000 scans");
    EXPECT_TRUE(withinBounds("scans.jpg", formatIndex("jpg"), many, dir));
}

TEST(HostileInput, SizesBeyondWhatTheCallerTakesAreRefusedFromTheHeader) {
    TempDir dir;
    test::writePngHeader(dir / "big.png", 8192, 8192);
    TPicture picture;
    const ScopedImageSizeLimit limit(640, 640);
    try {
        LoadPicture(picture, (dir / "big.png").string());
        ADD_FAILURE() << "no error";
    } catch (const EImageTooLarge& e) {
        EXPECT_EQ(e.width, 8192);
        EXPECT_EQ(e.height, 8192);
    }
}

TEST(HostileInput, TheCollectedFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        const char* extension;
        const char* message;
    };
    const Case cases[] = {
        {"text-chunk-2gib.png", "png", "PNG: a chunk is longer than the rest of the file"},
        {"icon-png-8192.ico", "ico", "Image size 8192 x 8192 is too large"},
        {"empty.xyz", "xyz", "Invalid XYZ file: defective file header"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const Bytes file = test::readFileBytes(std::filesystem::path(PELMORA_HOSTILE_DIR) / c.file);
        EXPECT_EQ(loadError(c.extension, Bytes(file.begin() + 1, file.end()), dir), c.message)
            << c.file;
    }
}

} // namespace
