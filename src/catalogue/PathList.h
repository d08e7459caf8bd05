#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace pelmora {

// One catalogued file: its full path and, when known, its pixel size.
struct CatalogueEntry {
    std::string path;
    int width = 0;
    int height = 0;
};

// The ordered files of one category. Paths compare ignoring letter case, so the same file
// added twice in another spelling is found; a key index keeps that test cheap for lists of
// thousands of files.
class TPathList {
public:
    int count() const { return int(entries_.size()); }
    // Throws EListError for an index outside the list.
    const CatalogueEntry& at(int index) const;
    const std::vector<CatalogueEntry>& entries() const { return entries_; }

    bool contains(const std::string& path) const;
    // Appends unless the path is already there; true when appended.
    bool append(CatalogueEntry entry);
    // Throws EListError for an index outside the list.
    void removeAt(int index);

private:
    std::vector<CatalogueEntry> entries_;
    std::unordered_set<std::string> keys_; // the folded paths
};

} // namespace pelmora
