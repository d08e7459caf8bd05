#include "import/FileStages.h"

#include "catalogue/Arrangement.h"
#include "catalogue/FileClassification.h"
#include "import/ArrangedSource.h"
#include "import/EncodeOutput.h"
#include "import/OutputPath.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <new>

namespace pelmora {

namespace {

// Ends a file's way where sorting refused it; one that was accepted goes on.
void settleRefusal(FileInHand& file, const FileClassification& found) {
    file.outcome.refusal = found.refusal;
    file.outcome.loaderMessage = found.detail;
    switch (found.refusal) {
    case FileClassification::accepted:
        return;
    case FileClassification::outOfMemory:
        throw std::bad_alloc(); // not a fault of the file's format
    case FileClassification::unreadable:
        // A file that cannot be read says why, rather than that its format is unknown.
        file.settle(ImportOutcome::Failed, found.detail);
        return;
    case FileClassification::notSupported:
        file.settle(ImportOutcome::Rejected,
                    fileMessage(found.message(), file.path) + " " + found.detail);
        return;
    case FileClassification::tooLarge:
    case FileClassification::invalidSize:
        file.settle(ImportOutcome::Rejected, fileMessage(found.message(), file.path));
        return;
    }
}

} // namespace

void refuseNameless(FileInHand& file, const StageSettings&) {
    if (ExtractNameStem(file.path).empty()) {
        // Its output would be a nameless hidden file such as "Picture/.png".
        std::string message = fileMessage(kNamelessFileMessage, file.path);
        const auto error = std::make_exception_ptr(EWriteError(message));
        file.fail(ImportOutcome::Rejected, std::move(message), error);
    }
}

// A file to be sorted is loaded only as large as a category it may go to takes or is fitted
// from; a named one as large as any is fitted from.
void loadPicture(FileInHand& file, const StageSettings& with) {
    file.picture = std::make_unique<TPicture>();
    if (file.outcome.category != itNone) {
        const ScopedImageSizeLimit limit(kMaxFitSide, kMaxFitSide);
        LoadPicture(*file.picture, file.path);
        return;
    }
    const FileClassification found =
        loadForSorting(file.path, *file.picture, with.sorting->allowed);
    file.outcome.width = found.width;
    file.outcome.height = found.height;
    settleRefusal(file, found);
}

void sortIntoCategory(FileInHand& file, const StageSettings& with) {
    if (file.outcome.category != itNone) {
        return;
    }
    FileClassification found;
    found.refusal = FileClassification::accepted;
    found.width = file.outcome.width;
    found.height = file.outcome.height;
    sortBySize(found, file.path, with.sorting->allowed, with.sorting->maker2003);
    file.outcome.category = found.type;
    settleRefusal(file, found);
    if (!file.settled && found.type == itUncategorized) {
        file.settle(ImportOutcome::Uncategorized);
    }
}

// Where files are sorted, a picture that loads but cannot be made a source image counts as
// one this program does not decode.
void makeSourceImage(FileInHand& file, const StageSettings& with) {
    try {
        file.source = sourceImageOf(*file.picture);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        if (!with.sorting) {
            throw;
        }
        FileClassification refused;
        refused.refusal = FileClassification::notSupported;
        refused.detail = e.what();
        settleRefusal(file, refused);
    }
    file.picture.reset();
}

// A file its category does not take as it is becomes what it takes, where it can
// (Arrangement); every other file goes on untouched.
void arrange(FileInHand& file, const StageSettings& with) {
    const TImgType category = file.outcome.category;
    const int width = file.source->bitmap->width();
    const int height = file.source->bitmap->height();
    const Arrangement plan = arrangementFor(category, width, height, lastPathComponent(file.path));
    if (plan.kind == Arrangement::asItIs) {
        return;
    }
    const TFitMode fit = with.settings.fit;
    file.outcome.arranged = arrangementText(plan, width, height, category, fit);
    file.outcome.arrangedFrom = arrangedFrom(plan, width, height, fit);
    file.source = arrangedSource(std::move(*file.source), plan, fit, imgTypeRow(category).opaque);
}

void decide(FileInHand& file, const StageSettings& with) {
    file.conversion = decideConversion(std::move(*file.source), with.settings);
    file.source.reset();
}

void settleUnasked(FileInHand& file, const StageSettings&) {
    settleChooser(file.conversion, std::nullopt);
    file.outcome.decision = file.conversion.decision;
}

void encode(FileInHand& file, const StageSettings& with) {
    file.bytes = encodeWorkingBitmap(*file.conversion.working, with.settings);
    file.conversion = {};
}

void settlePlanned(FileInHand& file, const StageSettings&) {
    file.settle(ImportOutcome::Planned); // its output path is worked out at its turn
}

void takeThrough(std::span<const FileStage> stages, FileInHand& file, const StageSettings& with) {
    for (const FileStage stage : stages) {
        if (file.settled) {
            return;
        }
        stage(file, with);
    }
}

} // namespace pelmora
