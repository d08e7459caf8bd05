#include "catalogue/FileClassification.h"

#include "platform/Exceptions.h"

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

FileClassification classifyFile(const std::string& path, TPicture& picture, TImgTypes allowed,
                                bool maker2003,
                                const std::function<void(const TPicture&)>& loaded) {
    FileClassification result;
    try {
        // A larger image is refused from its header, without being decoded.
        const ScopedImageSizeLimit limit(kMaxImgTypeSide, kMaxImgTypeSide);
        LoadPicture(picture, path);
        result.width = picture.Width();
        result.height = picture.Height();
        const CategoryChoice choice =
            chooseCategory(result.width, result.height, allowed, maker2003);
        result.type = choice.type;
        result.refusal = choice.outcome == CategoryChoice::Accepted ? FileClassification::accepted
                         : choice.outcome == CategoryChoice::TooLarge
                             ? FileClassification::tooLarge
                             : FileClassification::invalidSize;
        // Work on a file that is not imported would be thrown away.
        if (loaded && result.refusal == FileClassification::accepted &&
            result.type != itUncategorized) {
            loaded(picture);
        }
    } catch (const EImageTooLarge& e) {
        // Beyond what is held in memory, so beyond every category as well.
        FileClassification refusal = refused(FileClassification::tooLarge);
        refusal.width = int(e.width);
        refusal.height = int(e.height);
        return refusal;
    } catch (const EFOpenError& e) {
        return refused(FileClassification::unreadable, e.what());
    } catch (const std::bad_alloc& e) {
        return refused(FileClassification::outOfMemory, e.what());
    } catch (const std::exception& e) {
        return refused(FileClassification::notSupported, e.what());
    }
    return result;
}

} // namespace pelmora
