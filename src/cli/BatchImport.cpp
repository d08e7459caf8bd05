#include "cli/BatchImport.h"

#include "catalogue/CategoryChoice.h"
#include "cli/OutputOrder.h"
#include "cli/ProgressBar.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace pelmora {

namespace {

std::string categoryName(TImgType t) {
    return t == itUncategorized ? "Uncategorized" : std::string(ImgTypeFolder(t));
}

// Marks an item finished on every way out of its conversion.
class FinishGuard {
public:
    FinishGuard(OutputOrder& order, std::size_t i) : order_(order), i_(i) {}
    ~FinishGuard() { order_.finished(i_); }
    FinishGuard(const FinishGuard&) = delete;
    FinishGuard& operator=(const FinishGuard&) = delete;

private:
    OutputOrder& order_;
    std::size_t i_;
};

} // namespace

BatchImport::BatchImport(const CliOptions& options, std::vector<std::string> files, std::FILE* out,
                         std::FILE* err)
    : options_(options), files_(std::move(files)), results_(files_.size()), out_(out), err_(err) {
    settings_.ditherKind = options.ditherKind;
    settings_.transparencyMode = 1;
    settings_.fileType = options.fileType;
    settings_.pngLevel = options.fileType == TImportFileType::png ? options.level : 9;
    settings_.xyzLevel = options.fileType == TImportFileType::xyz ? options.level : 3;
    settings_.projectFolder = options.projectDir;
}

void BatchImport::convert(std::size_t i, OutputOrder& order) {
    FinishGuard guard(order, i);
    BatchResult& result = results_[i];
    const std::string& path = files_[i];
    SourceImage source;
    try {
        source = LoadSourceImage(path);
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
    if (options_.dryRun) {
        result.kind = BatchResult::Planned;
        return;
    }
    order.classified(i, asciiLower(result.output));
    const std::unique_ptr<Bitmap> working = MakeWorkingBitmap(std::move(source), settings_);
    order.waitTurn(i);
    // Resolved again now that every earlier file for this output is written.
    result.output = OutputFileFor(path, choice.type, settings_);
    WriteWorkingBitmap(*working, result.output, settings_);
    result.kind = BatchResult::Imported;
}

void BatchImport::report(const BatchResult& r, const std::string& path) const {
    switch (r.kind) {
    case BatchResult::Imported:
        std::fprintf(out_, "%s -> %s\n", path.c_str(), r.output.c_str());
        break;
    case BatchResult::Planned:
        std::fprintf(out_, "%s\t%dx%d\t%s\t%s\n", path.c_str(), r.width, r.height,
                     categoryName(r.category).c_str(), r.output.c_str());
        break;
    case BatchResult::Uncategorized:
        std::fprintf(out_,
                     "%s\t%dx%d\tUncategorized\tnot imported: no resource kind has "
                     "exactly this size (name one with --category)\n",
                     path.c_str(), r.width, r.height);
        break;
    case BatchResult::Rejected:
        std::fprintf(err_, "rejected: %s\n", r.message.c_str());
        break;
    case BatchResult::Failed:
    case BatchResult::Pending:
        std::fprintf(err_, "failed: %s: %s\n", path.c_str(), r.message.c_str());
        break;
    }
}

BatchCounts BatchImport::run() {
    const auto start = std::chrono::steady_clock::now();
    OutputOrder order(files_.size());
    ProgressBar bar(err_, files_.size());
    std::mutex outputMutex;
    std::vector<bool> done(files_.size(), false);
    std::size_t nextToReport = 0;
    std::atomic<std::size_t> next{0};

    auto worker = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < files_.size();) {
            try {
                convert(i, order);
            } catch (const std::exception& e) {
                results_[i].kind = BatchResult::Failed;
                results_[i].message = e.what();
            }
            // Reports go out in list order, whatever order the threads finish in.
            std::lock_guard lock(outputMutex);
            done[i] = true;
            bar.clear();
            for (; nextToReport < files_.size() && done[nextToReport]; ++nextToReport) {
                report(results_[nextToReport], files_[nextToReport]);
            }
            std::fflush(out_);
            bar.step();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t jobs =
        std::min<std::size_t>(options_.jobs > 0 ? std::size_t(options_.jobs) : cores,
                              std::max<std::size_t>(1, files_.size()));
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 1; t < jobs; ++t) {
            threads.emplace_back(worker);
        }
        worker();
    }
    bar.clear();

    BatchCounts counts;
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
