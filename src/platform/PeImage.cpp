/*
 * Parses the headers of a PE program file far enough to reach its resources and to turn relative
 * virtual addresses (RVAs) into file bytes. The constructor follows the headers to the resource
 * directory entry, collects the sections, and only then can look up the section that holds the
 * resources. A file that fails a check gives no object. Afterwards atRva uses the same section
 * list for single pieces of data.
 */
#include "platform/PeImage.h"

namespace pelmora {

namespace {

constexpr std::uint32_t kMz = 0x5A4D;
constexpr std::uint32_t kPeSignature = 0x00004550;
constexpr std::uint32_t kPe32 = 0x10B;
constexpr std::uint32_t kPe32Plus = 0x20B;
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::size_t kMaxSections = 96; // the loader's own limit
constexpr const char* kWhat = "Invalid program file";

} // namespace

PeImage::PeImage(std::span<const std::uint8_t> file) : file_(file, kWhat), resources_({}, kWhat) {
    file_.require(file_.u16(0) == kMz, "no MZ header");
    const std::uint64_t pe = file_.u32(0x3C);
    file_.require(file_.u32(pe) == kPeSignature, "no PE signature");
    const std::uint64_t coff = pe + 4;
    const std::size_t sectionCount = file_.u16(coff + 2);
    const std::uint64_t optionalSize = file_.u16(coff + 16);
    const std::uint64_t optional = coff + 20;
    const std::uint32_t magic = file_.u16(optional);
    file_.require(magic == kPe32 || magic == kPe32Plus, "unknown optional header");
    // The data directories follow 96 bytes of fields in PE32 and 112 in PE32+, with their count in
    // the 4 bytes before them. With the signature at 0x80, a PE32 file has its optional header at
    // 0x98, the directories at 0xF8 and the resource entry at 0x108.
    const std::uint64_t directories = optional + (magic == kPe32 ? 96 : 112);
    const std::uint32_t directoryCount = file_.u32(directories - 4);
    const std::uint64_t resourceEntry = directories + 8 * kResourceDirectory;
    // The entry must both be counted and lie within the declared optional header, or the bytes
    // read would belong to the section table.
    file_.require(directoryCount > kResourceDirectory &&
                      resourceEntry + 8 <= optional + optionalSize,
                  "no resource directory");

    file_.require(sectionCount <= kMaxSections, "too many sections");
    const std::uint64_t table = optional + optionalSize;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = table + 40 * i;
        // The fields are the section's virtual address, its size in the file and its offset in the
        // file.
        const Section s{file_.u32(at + 12), file_.u32(at + 16), file_.u32(at + 20)};
        file_.need(s.rawOffset, s.rawSize); // a cut-off file is no program file
        sections_.push_back(s);
    }

    const std::uint32_t rva = file_.u32(resourceEntry);
    file_.require(rva != 0 && file_.u32(resourceEntry + 4) != 0, "no resources");
    const Section& s = sectionOf(rva);
    // Takes all from the directory to the end of the section's file data; the size in the entry
    // only has to be nonzero. With a section at RVA 0x3000 and file offset 0x1200, RVA 0x3010
    // starts at 0x1210.
    resources_ = file_.part(s.rawOffset + (rva - s.rva), s.rawSize - (rva - s.rva));
}

const PeImage::Section& PeImage::sectionOf(std::uint64_t rva) const {
    for (const Section& s : sections_) {
        // The first test keeps the subtraction from wrapping. The size is the one in the file, so
        // addresses that exist only in memory are not found.
        if (rva >= s.rva && rva - s.rva < s.rawSize) {
            return s;
        }
    }
    file_.fail("an address outside every section");
}

std::span<const std::uint8_t> PeImage::atRva(std::uint32_t rva, std::uint32_t size) const {
    const Section& s = sectionOf(rva);
    // Compares with the rest of the section instead of adding to the address, so a huge size
    // cannot overflow.
    file_.require(size <= s.rawSize - (rva - s.rva), "data beyond its section");
    return file_.bytes(s.rawOffset + (rva - s.rva), size);
}

} // namespace pelmora
