/*
 * Keeps the entry vector and the set of folded paths in step: append and removeAt change both.
 */
#include "catalogue/PathList.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace pelmora {

namespace {

void checkIndex(int index, int count) {
    if (index < 0 || index >= count) {
        throw EListError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
    }
}

} // namespace

const CatalogueEntry& TPathList::at(int index) const {
    checkIndex(index, count());
    return entries_[std::size_t(index)];
}

bool TPathList::contains(const std::string& path) const {
    return keys_.contains(foldCase(path));
}

bool TPathList::append(CatalogueEntry entry) {
    // The insert doubles as the duplicate test, so a known path returns before either container
    // changes.
    if (!keys_.insert(foldCase(entry.path)).second) {
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

void TPathList::removeAt(int index) {
    checkIndex(index, count());
    // The key is computed from the entry, so it must go before the entry does.
    keys_.erase(foldCase(entries_[std::size_t(index)].path));
    entries_.erase(entries_.begin() + index);
}

} // namespace pelmora
