/*
 * Turns a path into either a category or a reason for refusal, reporting load failures as values
 * instead of exceptions. loadForSorting decodes the picture and records its size, then sortBySize
 * lets chooseCategory decide from that size and the file name. Both write to the same
 * FileClassification, whose refusal field tells the second step whether there is anything to sort.
 */
#include "catalogue/FileClassification.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <new>

namespace pelmora {

const char* FileClassification::message() const {
    switch (refusal) {
    case accepted:
        return nullptr;
    case tooLarge:
        return kTooLargeMessage;
    case invalidSize:
        return kInvalidSizeMessage;
    // These three share one text for the user; refusal and detail still tell them apart.
    case unreadable:
    case notSupported:
    case outOfMemory:
        break;
    }
    return kNotSupportedMessage;
}

namespace {

FileClassification refused(FileClassification::Refusal refusal, std::string detail = {}) {
    FileClassification result;
    result.refusal = refusal;
    result.detail = std::move(detail);
    return result;
}

} // namespace

FileClassification loadForSorting(const std::string& path, TPicture& picture, TImgTypes allowed) {
    FileClassification result;
    try {
        // A larger image is refused from its header, without being decoded.
        const int largest = largestSideToSort(allowed);
        // The limit is 8192 when allowed names a single project category, otherwise 640. A 1000 x
        // 800 file is thus loaded for Picture alone, where it may be fitted, but refused when
        // sorting among all categories.
        const ScopedImageSizeLimit limit(largest, largest);
        LoadPicture(picture, path);
        result.refusal = FileClassification::accepted;
        result.width = picture.Width();
        result.height = picture.Height();
    } catch (const EImageTooLarge& e) {
        // Beyond what is held in memory, so beyond every category as well.
        FileClassification refusal = refused(FileClassification::tooLarge);
        // Nothing was decoded, so the size comes from the exception.
        refusal.width = int(e.width);
        refusal.height = int(e.height);
        return refusal;
    } catch (const EFOpenError& e) {
        return refused(FileClassification::unreadable, e.what());
    } catch (const std::bad_alloc& e) {
        // Must stand before the std::exception handler, which would also catch it and report
        // notSupported.
        return refused(FileClassification::outOfMemory, e.what());
    } catch (const std::exception& e) {
        return refused(FileClassification::notSupported, e.what());
    }
    return result;
}

void sortBySize(FileClassification& file, const std::string& path, TImgTypes allowed,
                bool maker2003) {
    // A file that failed to load keeps its reason; its size of 0 x 0 must not be judged.
    if (file.refusal != FileClassification::accepted) {
        return;
    }
    const CategoryChoice choice =
        chooseCategory(file.width, file.height, lastPathComponent(path), allowed, maker2003);
    file.type = choice.type;
    file.refusal = choice.outcome == CategoryChoice::Accepted   ? FileClassification::accepted
                   : choice.outcome == CategoryChoice::TooLarge ? FileClassification::tooLarge
                                                                : FileClassification::invalidSize;
}

FileClassification classifyFile(const std::string& path, TPicture& picture, TImgTypes allowed,
                                bool maker2003) {
    FileClassification result = loadForSorting(path, picture, allowed);
    sortBySize(result, path, allowed, maker2003);
    return result;
}

} // namespace pelmora
