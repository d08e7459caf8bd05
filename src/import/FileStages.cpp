#include "import/FileStages.h"

#include "catalogue/FileClassification.h"
#include "import/EncodeOutput.h"
#include "import/OutputPath.h"
#include "platform/Exceptions.h"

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

// A file to be sorted is loaded only as large as the largest category; a named one as it is.
void loadPicture(FileInHand& file, const StageSettings&) {
    file.picture = std::make_unique<TPicture>();
    if (file.outcome.category != itNone) {
        LoadPicture(*file.picture, file.path);
        return;
    }
    const FileClassification found = loadForSorting(file.path, *file.picture);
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
    sortBySize(found, with.sorting->allowed, with.sorting->maker2003);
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
