// In-process time of a photograph's import (load, reduce with Floyd-Steinberg, encode and
// write at PNG level 9) against its floor: loading it and deflating its 640 x 480 index
// bytes with the same compressor and level. Takes the photographs' paths; prints the
// mean milliseconds of each and their ratio, the fastest of three rounds per photograph.
#include "imagefile/Deflater.h"
#include "imagefile/Picture.h"
#include "import/ImportFile.h"
#include "platform/DeferredSync.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

double fastestMs(const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

std::vector<std::uint8_t> indicesOf(const Bitmap& bitmap) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < bitmap.height(); ++y) {
        indices.insert(indices.end(), bitmap.scanLine(y), bitmap.scanLine(y) + bitmap.width());
    }
    return indices;
}

} // namespace

int main(int argc, char** argv) {
    RegisterPictureFormats();
    const fs::path out = fs::temp_directory_path() / "pelmora-photo-floor";
    fs::create_directories(out);
    ImportSettings settings; // Floyd-Steinberg, PNG level 9
    double import = 0;
    double floor = 0;
    {
        DeferredSync durable; // as in a run: the disk is waited for once, at the end
        for (int i = 1; i < argc; ++i) {
            const std::string photo = argv[i];
            const std::string target = (out / "photo.png").string();
            import += fastestMs([&] {
                WriteOutputFile(target, *ConvertSourceImage(LoadSourceImage(photo), settings));
        });
        const std::vector<std::uint8_t> indices =
            indicesOf(*MakeWorkingBitmap(LoadSourceImage(photo), settings));
        floor += fastestMs([&] {
            LoadSourceImage(photo);
            deflateWhole(indices, settings.pngLevel);
        });
    }
}
fs::remove_all(out);
const int photos = std::max(1, argc - 1);
std::printf("%.1f %.1f %.2f\n", import / photos, floor / photos, floor > 0 ? import / floor : 0);
return 0;
}
