// Writes the icon files and raw resources that the test program files are built from:
// solid-coloured images of known sizes and depths, so tests can tell every image apart.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Channels are kept in red, green, blue order here. The DIB code writes them reversed, the PNG
// code as they stand.
struct Rgb {
    std::uint8_t r, g, b;
};

void put16(Bytes& out, unsigned v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// The low half goes first, so the result is little-endian like put16: 0x00000028 becomes 28 00 00
// 00.
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// PNG stores its numbers with the high byte first, unlike the icon and DIB fields that put16 and
// put32 write.
void put32be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(std::uint8_t(v >> shift));
    }
}
std::uint32_t rowBytes(int width, int bits) {
    // Rounds a row up to whole 32-bit units: 24 pixels at 1 bit give (24 + 31) / 32 * 4 = 4 bytes,
    // 16 pixels at 4 bits give 8.
    return std::uint32_t((width * bits + 31) / 32 * 4);
}

// A DIB as icons store it: header of twice the height, colour table, pixels, AND mask.
// Palette images use entry 1 for the colour; the mask is all zero (opaque).
Bytes dib(int width, int height, int bits, Rgb color, int declaredHeight = 0) {
    Bytes out;
    put32(out, 40);
    put32(out, std::uint32_t(width));
    // A non-zero declaredHeight changes only this header field. The pixel and mask sizes below
    // still follow `height`, so the header can claim far more rows than the data holds.
    put32(out, std::uint32_t(declaredHeight ? declaredHeight : 2 * height));
    put16(out, 1);
    put16(out, unsigned(bits));
    // Six zero fields complete the 40 bytes announced at the start: 16 bytes are written above, 24
    // here.
    for (int i = 0; i < 6; ++i) {
        put32(out, 0);
    }
    if (bits <= 8) {
        // The table must have all 1 << bits entries, because the pixels start right behind it.
        // Each entry is blue, green, red and a zero byte.
        for (int i = 0; i < (1 << bits); ++i) {
            const Rgb c = i == 1 ? color : Rgb{0, 0, 0};
            out.insert(out.end(), {c.b, c.g, c.r, 0});
        }
    }
    // DIB rows run from bottom to top, but all rows are equal here, so the order needs no care.
    for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            if (bits == 32) {
                row.insert(row.end(), {color.b, color.g, color.r, 255});
            } else if (bits == 24) {
                row.insert(row.end(), {color.b, color.g, color.r});
            }
        }
        if (bits <= 8) { // every pixel is index 1
            const int perByte = 8 / bits;
            for (int x = 0; x < width; x += perByte) {
                std::uint8_t byte = 0;
                for (int k = 0; k < perByte; ++k) {
                    // Packs index 1 into each pixel of the byte: 0xFF at 1 bit, 0x11 at 4 bits,
                    // 0x01 at 8 bits.
                    byte = std::uint8_t((byte << bits) | 1);
                }
                row.push_back(byte);
            }
        }
        // Pads the row to its 32-bit boundary with zeros.
        row.resize(rowBytes(width, bits), 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    // The mask has its own row length, at 1 bit per pixel: a 16 x 16 image gets 4 * 16 = 64 bytes.
    out.resize(out.size() + rowBytes(width, 1) * std::uint32_t(height), 0);
    return out;
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the checksum at the end covers the type and the
    // data. That is why both are joined in `typed` first.
    put32be(out, std::uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32be(out, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

Bytes png(int width, int height, Rgb color) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32be(header, std::uint32_t(width));
    put32be(header, std::uint32_t(height));
    // 8 bits per channel, colour type 6 (RGB with alpha), then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        // Every PNG row starts with a filter byte; 0 means the row is stored unfiltered.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            raw.insert(raw.end(), {color.r, color.g, color.b, 255});
        }
    }
    // `size` goes in as the room available, at its worst case, and comes back from compress as the
    // length used, to which `packed` is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), uLong(raw.size()));
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

struct Image {
    int width, height, bits;
    Bytes data;
};

Image dibImage(int width, int height, int bits, Rgb color) {
    return {width, height, bits, dib(width, height, bits, color)};
}

Bytes icoFile(const std::vector<Image>& images) {
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, unsigned(images.size()));
    // Image data starts behind the 6-byte header and one 16-byte entry per image, so with two
    // images the first lies at offset 38.
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (const Image& image : images) {
        // Sides and colour count are single bytes. A 4-bit image gives 16 colours; from 8 bits on
        // the field is 0, as 256 would not fit.
        out.insert(out.end(), {std::uint8_t(image.width), std::uint8_t(image.height),
                               std::uint8_t(image.bits < 8 ? 1 << image.bits : 0), 0});
        put16(out, 1);
        put16(out, unsigned(image.bits));
        put32(out, std::uint32_t(image.data.size()));
        put32(out, offset);
        offset += std::uint32_t(image.data.size());
    }
    for (const Image& image : images) {
        out.insert(out.end(), image.data.begin(), image.data.end());
    }
    return out;
}

// An icon group resource with one entry pointing at icon resource `iconId`.
Bytes groupResource(int side, int bits, std::uint32_t size, unsigned iconId) {
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    out.insert(out.end(), {std::uint8_t(side), std::uint8_t(side), 0, 0});
    put16(out, 1);
    put16(out, unsigned(bits));
    put32(out, size);
    // A group resource ends its entry with a 16-bit icon id where an .ico file has a 32-bit
    // offset, so the two layouts can't share code.
    put16(out, iconId);
    return out;
}

bool write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0},
        magenta{255, 0, 255}, white{255, 255, 255}, cyan{0, 255, 255};
    const Bytes goodIcon = dib(16, 16, 8, cyan);
    // The header declares 65534, that is 32767 picture rows plus mask, but the data holds 16 rows:
    // 40 + 8 + 64 + 64 = 176 bytes.
    const Bytes bombIcon = dib(16, 16, 1, white, 65534);
    // The chain stops at the first file that fails, and the exit code becomes 1. The groups for
    // icons 50 and 51 take their size from the icon data itself, so they stay in step with it.
    bool ok =
        write(dir + "g1.ico", icoFile({dibImage(32, 32, 8, red), dibImage(16, 16, 4, blue)})) &&
        write(dir + "g2.ico",
              icoFile({dibImage(24, 24, 32, green), dibImage(40, 40, 32, yellow)})) &&
        write(dir + "g3.ico",
              icoFile({Image{32, 32, 32, png(32, 32, magenta)}, dibImage(16, 16, 1, white)})) &&
        write(dir + "missing-group.bin", groupResource(16, 8, 1000, 99)) &&
        write(dir + "bomb-group.bin", groupResource(16, 1, std::uint32_t(bombIcon.size()), 50)) &&
        write(dir + "bomb-icon.bin", bombIcon) &&
        write(dir + "good-group.bin", groupResource(16, 8, std::uint32_t(goodIcon.size()), 51)) &&
        write(dir + "good-icon.bin", goodIcon);
    return ok ? 0 : 1;
}
