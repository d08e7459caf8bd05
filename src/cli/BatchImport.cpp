#include "cli/BatchImport.h"

#include "catalogue/CategoryChoice.h"
#include "cli/ProgressBar.h"
#include "cli/UncategorisedReason.h"
#include "import/ImportRun.h"
#include "import/OrderedPipeline.h"
#include "import/ShadowedOutput.h"
#include "import/SourceTransparency.h"
#include "platform/Bitmap.h"
#include "platform/DeferredSync.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace pelmora {

namespace {

constexpr const char* kShadowedWarning =
    "warning: %s is written, but the game shows %s instead: it looks a resource up as .bmp, "
    "then .png, then .xyz\n";

std::string categoryName(TImgType t) {
    return t == itUncategorized ? "Uncategorized" : std::string(ImgTypeFolder(t));
}

} // namespace

BatchImport::BatchImport(const CliOptions& options, std::vector<std::string> files, std::FILE* out,
                         std::FILE* err)
    : options_(options), files_(std::move(files)), results_(files_.size()), out_(out), err_(err) {
    settings_.ditherKind = options.ditherKind;
    settings_.transparencyMode = TTransparencyMode::firstPaletteEntry;
    settings_.transparent = options.transparent;
    settings_.fileType = options.fileType;
    settings_.pngLevel = options.fileType == TImportFileType::png ? options.level : 9;
    settings_.xyzLevel = options.fileType == TImportFileType::xyz ? options.level : 3;
    settings_.projectFolder = options.projectDir;
}

void BatchImport::convert(std::size_t i) {
    try {
        convertOrThrow(i);
    } catch (const std::bad_alloc&) {
        // "std::bad_alloc" alone does not say that the image's size is the trouble.
        BatchResult& result = results_[i];
        result.kind = BatchResult::Failed;
        result.message = "not enough memory for an image of " +
                         (result.width > 0 ? std::to_string(result.width) + " x " +
                                                 std::to_string(result.height) + " pixels"
                                           : std::string("this size"));
    }
}

void BatchImport::convertOrThrow(std::size_t i) {
    BatchResult& result = results_[i];
    const std::string& path = files_[i];
    SourceImage source;
    try {
        const ScopedImageSizeLimit limit(kMaxImgTypeSide, kMaxImgTypeSide);
        source = LoadSourceImage(path);
    } catch (const EImageTooLarge& e) {
        // Beyond what is held in memory, so beyond every category as well.
        result.kind = BatchResult::Rejected;
        result.width = int(e.width);
        result.height = int(e.height);
        result.message = formatText(kTooLargeMessage, {lastPathComponent(path)});
        return;
    } catch (const EFOpenError& e) {
        // A file that cannot be read says why, rather than that its format is unknown.
        result.kind = BatchResult::Failed;
        result.message = e.what();
        return;
    } catch (const std::bad_alloc&) {
        throw; // not a fault of the file's format
    } catch (const std::exception& e) {
        result.kind = BatchResult::Rejected;
        result.message =
            formatText(kNotSupportedMessage, {lastPathComponent(path)}) + " " + e.what();
        return;
    }
    result.width = source.bitmap->width();
    result.height = source.bitmap->height();
    const TImgTypes allowed = options_.category ? TImgTypes{*options_.category} : kAllImgTypes;
    const CategoryChoice choice =
        chooseCategory(result.width, result.height, allowed, options_.maker2003);
    if (choice.outcome != CategoryChoice::Accepted) {
        result.kind = BatchResult::Rejected;
        result.message = formatText(
            choice.outcome == CategoryChoice::TooLarge ? kTooLargeMessage : kInvalidSizeMessage,
            {lastPathComponent(path)});
        return;
    }
    result.category = choice.type;
    if (choice.type == itUncategorized) {
        result.kind = BatchResult::Uncategorized;
        return;
    }
    result.output = OutputFileFor(path, choice.type, settings_);
    result.transparent = chosenTransparentColor(source, settings_.transparent).value_or(kBlack);
    if (options_.dryRun) {
        result.kind = BatchResult::Planned;
        return;
    }
    auto bytes = ConvertSourceImage(std::move(source), settings_);
    if (!bytes) {
        throw EWriteError(formatText(kExportErrorMessage, {lastPathComponent(path)}));
    }
    result.bytes = std::move(*bytes);
}

void BatchImport::write(BatchResult& result, const std::string& path) const {
    if (result.kind != BatchResult::Pending) {
        return;
    }
    // Held no longer than this call, whether the write succeeds or not.
    const std::vector<std::uint8_t> bytes = std::move(result.bytes);
    // Resolved again now that every earlier file for this output is written.
    result.output = OutputFileFor(path, result.category, settings_);
    WriteOutputFile(result.output, bytes);
    result.kind = BatchResult::Imported;
    result.shadowedBy = ShadowingFile(result.output).value_or("");
}

void BatchImport::report(const BatchResult& r, const std::string& path) const {
    switch (r.kind) {
    case BatchResult::Imported:
        std::fprintf(out_, "%s -> %s\n", path.c_str(), r.output.c_str());
        break;
    case BatchResult::Planned:
        std::fprintf(out_, "%s\t%dx%d\t%s\t%s\ttransparent %s\n", path.c_str(), r.width, r.height,
                     categoryName(r.category).c_str(), r.output.c_str(),
                     colorName(r.transparent).c_str());
        break;
    case BatchResult::Uncategorized:
        std::fprintf(out_, "%s\t%dx%d\tUncategorized\t%s\n", path.c_str(), r.width, r.height,
                     uncategorisedReason(r.width, r.height, options_.maker2003).c_str());
        break;
    case BatchResult::Rejected:
        std::fprintf(err_, "rejected: %s\n", r.message.c_str());
        break;
    case BatchResult::Failed:
    case BatchResult::Pending:
        std::fprintf(err_, "failed: %s: %s\n", path.c_str(), r.message.c_str());
        break;
    }
    if (!r.shadowedBy.empty()) {
        std::fprintf(err_, kShadowedWarning, r.output.c_str(), r.shadowedBy.c_str());
    }
}

BatchCounts BatchImport::run() {
    const auto start = std::chrono::steady_clock::now();
    const unsigned threads = options_.jobs > 0 ? unsigned(options_.jobs) : defaultWorkerCount();
    DeferredSync durable;
    {
        ProgressBar bar(err_, files_.size());
        OrderedPipeline pipeline(files_.size(), threads, 2 * std::size_t(threads),
                                 [this](std::size_t i) { convert(i); });
        for (std::size_t i = 0; i < files_.size(); ++i) {
            try {
                pipeline.await(i, {});
                write(results_[i], files_[i]);
            } catch (const std::exception& e) {
                results_[i].kind = BatchResult::Failed;
                results_[i].message = e.what();
            }
            pipeline.release(i);
            bar.clear();
            report(results_[i], files_[i]);
            std::fflush(out_);
            bar.step();
        }
        bar.clear();
    }

    BatchCounts counts;
    try {
        durable.sync(); // before the run may say it went well
    } catch (const std::exception& e) {
        std::fprintf(err_, "failed: %s\n", e.what());
        ++counts.failed;
    }
    for (const BatchResult& r : results_) {
        counts.imported += r.kind == BatchResult::Imported || r.kind == BatchResult::Planned;
        counts.uncategorized += r.kind == BatchResult::Uncategorized;
        counts.rejected += r.kind == BatchResult::Rejected;
        counts.failed += r.kind == BatchResult::Failed;
    }
    counts.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return counts;
}

int exitStatusOf(const BatchCounts& counts) {
    return counts.uncategorized + counts.rejected + counts.failed == 0 ? 0 : 1;
}

} // namespace pelmora
