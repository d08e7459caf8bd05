// The total size of the IDAT streams of the given PNG files, and what zlib at level 9 (32 KiB
// window, memory level 8) makes of the same image data: prints "<ours> <zlib 9>" in bytes.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

Bytes idatStream(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), {});
    Bytes stream;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = bigEndian(&file[at]);
        if (at + 12 + length > file.size()) {
            break;
        }
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "IDAT") {
            stream.insert(stream.end(), file.begin() + long(at) + 8,
                          file.begin() + long(at + 8 + length));
        }
        at += 12 + length;
    }
    return stream;
}

Bytes inflated(const Bytes& stream) {
    Bytes data(4 << 20); // a 640 x 640 image's rows fit many times over
    uLongf size = uLongf(data.size());
    if (uncompress(data.data(), &size, stream.data(), uLong(stream.size())) != Z_OK) {
        return {};
    }
    data.resize(size);
    return data;
}

std::size_t zlibLevel9Size(const Bytes& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    const std::size_t size = z.total_out;
    deflateEnd(&z);
    return size;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t ours = 0;
    std::size_t zlib9 = 0;
    for (int i = 1; i < argc; ++i) {
        const Bytes stream = idatStream(argv[i]);
        ours += stream.size();
        zlib9 += zlibLevel9Size(inflated(stream));
    }
    std::printf("%zu %zu\n", ours, zlib9);
    return 0;
}
