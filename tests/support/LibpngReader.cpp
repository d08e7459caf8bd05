/*
 * Reads PNG files back through libpng's low-level interface, writes fixtures through its
 * simplified one, and asks the pngcheck program for a second opinion. Decoding runs in two guarded
 * steps, readHeader and then readRows, with the buffers sized in between from what the header
 * said. An error inside libpng goes through keepMessage, which stores the text and jumps back to
 * the running step; that step returns false and decodeWithLibpng turns it into an exception.
 */
#include "support/LibpngReader.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace pelmora::test {

namespace {

// Plain C data only: libpng leaves these functions by longjmp.
struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

struct Header {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    int interlace;
    png_colorp palette;
    int paletteCount;
    png_bytep transparency;
    int transparencyCount;
    bool hasTransparency;
};

// libpng calls this whenever it wants the next `count` bytes; it must deliver all of them or not
// return.
void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    // Position never passes size, so the subtraction cannot wrap: with size 10 and position 8, a
    // request for 4 finds 2 left and fails.
    if (input->size - input->position < count) {
        png_error(png, "file ends early");
    }
    std::memcpy(out, input->data + input->position, count);
    input->position += count;
}

void keepMessage(png_structp png, png_const_charp message) {
    auto* buffer = static_cast<char*>(png_get_error_ptr(png));
    // The buffer is the zero-filled 256-byte array of decodeWithLibpng; copying at most 255 bytes
    // leaves its last zero in place, so a long message still ends.
    std::strncpy(buffer, message, 255);
    // libpng requires that an error handler does not return. The jump lands in the setjmp of
    // readHeader or readRows, whichever is running.
    png_longjmp(png, 1);
}

bool readHeader(png_structp png, png_infop info, Header* header) {
    // The jump target is valid only until this function returns, so readRows sets its own. A
    // longjmp skips destructors, so keep C++ objects that own something out of both functions.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType,
                 &header->interlace, nullptr, nullptr);
    // Without a palette png_get_PLTE sets nothing, and the zero count keeps the caller's copy loop
    // from running.
    header->paletteCount = 0;
    png_get_PLTE(png, info, &header->palette, &header->paletteCount);
    header->hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header->transparencyCount = 0;
    if (header->hasTransparency) {
        png_get_tRNS(png, info, &header->transparency, &header->transparencyCount, nullptr);
    }
    return true;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Frees libpng's memory on return and on a throw alike. The palette and transparency pointers in
// Header lead into that memory, so they must be copied while this object lives.
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadState() { png_destroy_read_struct(&png, &info, nullptr); }
};

} // namespace

DecodedPng decodeWithLibpng(const std::vector<std::uint8_t>& file) {
    char message[256] = "";
    PngReadState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, keepMessage, nullptr);
    state.info = png_create_info_struct(state.png);
    // libpng keeps just the address of this object, so it has to stay in scope until readRows is
    // done.
    MemoryInput input{file.data(), file.size(), 0};
    png_set_read_fn(state.png, &input, readFromMemory);
    Header header{};
    if (!readHeader(state.png, state.info, &header)) {
        throw std::runtime_error(std::string("libpng: ") + message);
    }
    DecodedPng decoded;
    decoded.width = header.width;
    decoded.height = header.height;
    decoded.bitDepth = header.bitDepth;
    decoded.colorType = header.colorType;
    decoded.interlace = header.interlace;
    for (int i = 0; i < header.paletteCount; ++i) {
        const png_color& c = header.palette[i];
        decoded.palette.push_back({c.red, c.green, c.blue});
    }
    if (header.hasTransparency) {
        decoded.transparency.emplace(header.transparency,
                                     header.transparency + header.transparencyCount);
    }
    // Rows stay packed as in the file: ten pixels of 1 bit take 2 bytes.
    const std::size_t rowBytes = png_get_rowbytes(state.png, state.info);
    decoded.pixels.resize(rowBytes * header.height);
    // png_read_image wants a pointer to every row at once, which also lets it fill interlaced
    // pictures pass by pass. The pixels must not be resized after the pointers are taken.
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = decoded.pixels.data() + y * rowBytes;
    }
    if (!readRows(state.png, state.info, rows.data())) {
        throw std::runtime_error(std::string("libpng: ") + message);
    }
    // The standard forbids it and libpng lets it pass: an index past the palette.
    const bool indexed8 = decoded.colorType == 3 && decoded.bitDepth == 8;
    // With 4 palette entries, index 3 passes and 4 throws. Smaller bit depths pack several indices
    // into a byte and are not checked here.
    for (std::size_t i = 0; indexed8 && i < decoded.pixels.size(); ++i) {
        if (decoded.pixels[i] >= decoded.palette.size()) {
            throw std::runtime_error("pixel index " + std::to_string(decoded.pixels[i]) +
                                     " past the palette of " +
                                     std::to_string(decoded.palette.size()));
        }
    }
    return decoded;
}

std::string pngcheckComplaint(const std::filesystem::path& file) {
    if (std::system("command -v pngcheck >/dev/null 2>&1") != 0) {
        return {};
    }
    const std::string command = "pngcheck -q '" + file.string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return "pngcheck could not be started";
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        output += buffer;
    }
    // The exit status comes only from pclose, so it is called by hand; release() stops the
    // unique_ptr from closing the same pipe again.
    const int status = pclose(pipe.release());
    return status == 0 ? std::string() : "pngcheck: " + output;
}

void writeWithLibpng(const std::filesystem::path& path, int width, int height, int channels,
                     const std::function<std::array<std::uint8_t, 4>(int x, int y)>& sample) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 4> c = sample(x, y);
            // The sample always has four values; with 3 channels the fourth, alpha, is dropped.
            pixels.insert(pixels.end(), c.begin(), c.begin() + channels);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows follow each other without gaps, as the loop
    // above laid them out.
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error(std::string("libpng: ") + image.message);
    }
}

} // namespace pelmora::test
