#include "imagefile/JpegDecode.h"

#include "platform/Bitmap.h"
#include "platform/Exceptions.h"

// jpeglib.h needs the size_t and FILE declarations first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace pelmora {

// Lives on the heap, outside every setjmp frame; releases libjpeg's memory on every path.
struct JpegDecoder::State {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    bool outOfMemory = false; // the machine's fault, not the file's
    bool created = false;

    ~State() {
        if (created) {
            jpeg_destroy_decompress(&info);
        }
    }
};

namespace {

constexpr long kMaxLibraryMemory = 512L << 20;
// Real progressive files have about ten scans; a file of a million empty ones would keep
// the decoder busy for many seconds.
constexpr int kMaxScans = 1000;

JpegDecoder::State& stateOf(j_common_ptr info) {
    return *static_cast<JpegDecoder::State*>(info->client_data);
}

void onError(j_common_ptr info) {
    JpegDecoder::State& state = stateOf(info);
    info->err->format_message(info, state.message);
    state.outOfMemory = info->err->msg_code == JERR_OUT_OF_MEMORY;
    std::longjmp(state.jump, 1);
}

// A truncated file is an error; libjpeg would only warn and fill the rest with grey.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        onError(info);
    }
}

void onProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        JpegDecoder::State& state = stateOf(info);
        std::snprintf(state.message, sizeof state.message, "more than %d scans", kMaxScans);
        std::longjmp(state.jump, 1);
    }
}

// The libjpeg steps: each returns false after a libjpeg error, with no C++ object alive
// across its setjmp.
bool openJpeg(JpegDecoder::State* s, const std::uint8_t* data, std::size_t size) {
    s->info.err = jpeg_std_error(&s->errors);
    s->info.client_data = s;
    s->errors.error_exit = onError;
    s->errors.emit_message = onMessage;
    s->progress.progress_monitor = onProgress;
    if (setjmp(s->jump)) {
        return false;
    }
    jpeg_create_decompress(&s->info);
    s->created = true;
    s->info.progress = &s->progress;
    s->info.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_mem_src(&s->info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s->info, TRUE);
    return true;
}

bool startJpeg(JpegDecoder::State* s, J_COLOR_SPACE out) {
    if (setjmp(s->jump)) {
        return false;
    }
    s->info.out_color_space = out;
    if (out == JCS_GRAYSCALE) {
        s->info.quantize_colors = TRUE;
        s->info.desired_number_of_colors = 236;
    }
    jpeg_start_decompress(&s->info);
    return true;
}

bool readJpegRows(JpegDecoder::State* s, JSAMPARRAY rows, JDIMENSION count, JDIMENSION* got) {
    if (setjmp(s->jump)) {
        return false;
    }
    *got = jpeg_read_scanlines(&s->info, rows, count);
    return true;
}

bool finishJpeg(JpegDecoder::State* s) {
    if (setjmp(s->jump)) {
        return false;
    }
    jpeg_finish_decompress(&s->info);
    return true;
}

// Every Huffman-coded block takes at least one bit, so a file holds at most 512 pixels
// per byte; arithmetic-coded files are bounded by libjpeg's memory limit instead.
void checkDataSize(const jpeg_decompress_struct& info, std::size_t bytes) {
    const std::uint64_t pixels = std::uint64_t(info.image_width) * info.image_height;
    if (!info.arith_code && pixels > std::uint64_t(bytes) * 512 + 4096) {
        throw EInvalidGraphic("JPEG: the file is too short for a " +
                              std::to_string(info.image_width) + " x " +
                              std::to_string(info.image_height) + " image");
    }
}

} // namespace

JpegDecoder::JpegDecoder(std::span<const std::uint8_t> data) : state_(std::make_unique<State>()) {
    if (!openJpeg(state_.get(), data.data(), data.size())) {
        fail();
    }
    const jpeg_decompress_struct& info = state_->info;
    checkImageSize(info.image_width, info.image_height);
    checkDataSize(info, data.size());
    J_COLOR_SPACE out = JCS_EXT_BGR;
    if (info.jpeg_color_space == JCS_GRAYSCALE) {
        out = JCS_GRAYSCALE;
        output_ = JpegOutput::greyIndex;
    } else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        out = JCS_CMYK;
        output_ = JpegOutput::cmyk;
    }
    if (!startJpeg(state_.get(), out)) {
        fail();
    }
    colorMap_ = readColorMap();
}

JpegDecoder::~JpegDecoder() = default;

void JpegDecoder::fail() const {
    if (state_->outOfMemory) {
        throw std::bad_alloc();
    }
    throw EInvalidGraphic(std::string("JPEG: ") + state_->message);
}

int JpegDecoder::width() const {
    return int(state_->info.output_width);
}
int JpegDecoder::height() const {
    return int(state_->info.output_height);
}
bool JpegDecoder::invertedCmyk() const {
    return state_->info.saw_Adobe_marker;
}

std::size_t JpegDecoder::bytesPerPixel() const {
    return std::size_t(state_->info.output_components);
}

Palette JpegDecoder::readColorMap() const {
    std::vector<PaletteEntry> entries;
    const jpeg_decompress_struct& info = state_->info;
    for (int i = 0; info.colormap != nullptr && i < info.actual_number_of_colors; ++i) {
        const std::uint8_t v = info.colormap[0][i];
        entries.push_back({v, v, v, 0});
    }
    return Palette(std::move(entries));
}

int JpegDecoder::readRows(std::uint8_t** rows, int count) {
    JDIMENSION got = 0;
    if (!readJpegRows(state_.get(), rows, JDIMENSION(count), &got)) {
        fail();
    }
    return int(got);
}

void JpegDecoder::finish() {
    if (!finishJpeg(state_.get())) {
        fail();
    }
}

} // namespace pelmora
