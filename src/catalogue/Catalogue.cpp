/*
 * Keeps one path list per category and reports each entry added or removed to the view. Files
 * normally enter through addChecked, which loads and classifies a file and passes an accepted one
 * to addEntry; AddItem and switching the 2003 categories off call addEntry without loading
 * anything. The bulk operations hold a FrozenLists over the lists they work on. Moves and re-sorts
 * add to the new list before removing from the old one, so a refused file stays where it was.
 */
#include "catalogue/Catalogue.h"

#include "catalogue/CategoryChoice.h"
#include "catalogue/FileClassification.h"
#include "imagefile/Picture.h"
#include "platform/Bitmap.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <memory>
#include <optional>

namespace pelmora {

namespace {

constexpr const char* kAddingCaption = "Adding files to list ...";
constexpr const char* kMovingCaption = "Moving files between categories ...";

[[noreturn]] void throwInvalidType() {
    throw EListError("Invalid image type: itNone");
}

TImgTypes everyListIfEmpty(TImgTypes mask) {
    return mask.empty() ? kAllImgTypes | kUncategorizedOnly : mask;
}

} // namespace

Catalogue::Catalogue(CatalogueView& view) : view_(view) {}

const TPathList& Catalogue::list(TImgType category) const {
    // Categories run from 1 to 17; itNone and anything beyond the last one throw here, before they
    // can index lists_.
    if (category <= itNone || category > kLastImgType) {
        throwInvalidType();
    }
    return lists_[std::size_t(category)];
}

TPathList& Catalogue::mutableList(TImgType category) {
    return const_cast<TPathList&>(list(category));
}

void Catalogue::addEntry(TImgType category, CatalogueEntry entry) {
    TPathList& paths = mutableList(category);
    // An entry the path list declines is not reported, or the view would show a row the list
    // lacks.
    if (!paths.append(std::move(entry))) {
        return;
    }
    try {
        view_.entryAdded(category, paths.entries().back());
    } catch (...) {
        paths.removeAt(paths.count() - 1); // the list box must show the path list
        throw;
    }
}

void Catalogue::RemoveItem(TImgType category, int index) {
    mutableList(category).removeAt(index);
    view_.entryRemoved(category, index);
}

bool Catalogue::AddItemChecked(const std::string& path, TImgTypes allowed, TPicture* picture,
                               bool quiet) {
    std::optional<TPicture> own;
    TPicture& target = picture != nullptr ? *picture : own.emplace();
    return addChecked(path, allowed, target, quiet) != itNone;
}

TImgType Catalogue::addChecked(const std::string& path, TImgTypes allowed, TPicture& picture,
                               bool quiet) {
    const FileClassification file = classifyFile(path, picture, allowed, maker2003_);
    if (const char* refusal = file.message()) {
        if (!quiet) {
            ErrorMsg(refusal, path);
        }
        return itNone;
    }
    addEntry(file.type, {path, file.width, file.height});
    // The category is returned even when the path list declined the entry, so a move then still
    // takes it off its source.
    return file.type;
}

void Catalogue::FreezeLists(TImgTypes mask) {
    mask = everyListIfEmpty(mask);
    for (int t = kFirstImgType; t <= kLastImgType; ++t) {
        // Freezes are counted per list and the view hears only of the step from 0 to 1. After two
        // freezes, the first unfreeze leaves 1 and says nothing; the second reaches 0 and ends the
        // update.
        if (mask.contains(TImgType(t)) && frozen_[std::size_t(t)]++ == 0) {
            view_.listFrozen(TImgType(t), true);
        }
    }
}

void Catalogue::UnfreezeLists(TImgTypes mask) {
    mask = everyListIfEmpty(mask);
    for (int t = kFirstImgType; t <= kLastImgType; ++t) {
        // An unfreeze without a freeze is ignored: a count of -1 would make the next freeze go
        // unreported.
        if (mask.contains(TImgType(t)) && frozen_[std::size_t(t)] > 0 &&
            --frozen_[std::size_t(t)] == 0) {
            view_.listFrozen(TImgType(t), false);
        }
    }
}

void Catalogue::ErrorMsg(const char* format, const std::string& path) {
    view_.showError(formatText(format, {lastPathComponent(path)}));
}

TImgType Catalogue::AddItems(const std::vector<std::string>& files, int mode, bool autoSort,
                             bool showErrors) {
    ProgressTracking progress(view_, kAddingCaption, int(files.size()));
    TPicture picture;
    const TImgTypes allowed = mode <= itUncategorized
                                  ? (autoSort ? kAllImgTypes : kUncategorizedOnly)
                                  : singleImgType(TImgType(mode));
    FrozenLists frozen(*this, allowed);
    TImgType first = itNone;
    for (const std::string& path : files) {
        view_.progressFile(path);
        const TImgType taken = addChecked(path, allowed, picture, !showErrors);
        // A refused file yields itNone, so the next file may still supply the first category.
        if (first == itNone) {
            first = taken;
        }
        view_.stepProgress();
        if (view_.cancelRequested()) {
            break;
        }
    }
    return first;
}

void Catalogue::moveSelected(TImgType source, TImgType target) {
    if (source == target) {
        return;
    }
    int selected = 0;
    for (int i = 0; i < CountItems(source); ++i) {
        selected += view_.isSelected(source, i);
    }
    ProgressTracking progress(view_, kMovingCaption, selected);
    FrozenLists frozen(*this, TImgTypes{source, target});
    TPicture picture;
    for (int i = 0; i < CountItems(source);) {
        if (!view_.isSelected(source, i)) {
            ++i;
            continue;
        }
        view_.progressFile(GetItem(source, i));
        if (AddItemChecked(GetItem(source, i), singleImgType(target), &picture, false)) {
            // The following entry slides into index i, so i must not advance. With entries 0 and 1
            // selected, removing 0 brings the second one to 0, where the next pass finds it.
            RemoveItem(source, i);
        } else {
            ++i;
        }
        view_.stepProgress();
        if (view_.cancelRequested()) {
            break;
        }
    }
}

void Catalogue::removeSelected(TImgType category) {
    FrozenLists frozen(*this, singleImgType(category));
    for (int i = 0; i < CountItems(category);) {
        if (view_.isSelected(category, i)) {
            RemoveItem(category, i);
        } else {
            ++i;
        }
    }
}

void Catalogue::setMaker2003(bool on) {
    // Set before the re-sort, because addChecked passes it on: while it is false, chooseCategory
    // turns the 2003 sizes back into Uncategorized.
    maker2003_ = on;
    if (on) {
        TPicture picture;
        FrozenLists frozen(*this, kMaker2003Frozen);
        for (int i = 0; i < CountItems(itUncategorized);) {
            // An 80 x 96 file leaves here for System2. Files that fit none of these categories are
            // expected, hence quiet.
            if (AddItemChecked(GetItem(itUncategorized, i), kMaker2003Resort, &picture, true)) {
                RemoveItem(itUncategorized, i);
            } else {
                ++i;
            }
        }
        return;
    }
    // Frame is emptied here as well, though kMaker2003Resort leaves it out, so switching on again
    // does not bring its entries back.
    for (const TImgType category : inTableOrder(kMaker2003Only)) {
        FrozenLists frozen(*this, kMaker2003Frozen);
        while (CountItems(category) > 0) {
            // The stored entry goes over with its size, without reloading the file, and before
            // RemoveItem drops it. Taking index 0 each time keeps the order.
            addEntry(itUncategorized, list(category).at(0));
            RemoveItem(category, 0);
        }
    }
}

} // namespace pelmora
