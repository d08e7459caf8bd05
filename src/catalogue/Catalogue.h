#pragma once

#include "catalogue/ImgTypes.h"
#include "catalogue/PathList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

class TPicture;

// What the catalogue needs of the window that shows it: the list boxes kept in step with
// the path lists, their selection, the error box and the progress display.
class CatalogueView {
public:
    virtual ~CatalogueView() = default;

    virtual void entryAdded(TImgType category, const CatalogueEntry& entry) = 0;
    virtual void entryRemoved(TImgType category, int index) = 0;
    // A batch update of the category's list begins (true) or ends (false).
    virtual void listFrozen(TImgType category, bool frozen) = 0;
    virtual bool isSelected(TImgType category, int index) const = 0;

    virtual void showError(const std::string& text) = 0;

    virtual void startProgress(const std::string& caption, int max) = 0;
    virtual void stepProgress() = 0;
    // The file the bulk operation works on now.
    virtual void progressFile(const std::string& path) { (void)path; }
    virtual void endProgress() = 0;
    // The user asked a bulk operation to stop; it ends after the file in hand.
    virtual bool cancelRequested() const { return false; }
};

// The files the user has gathered, sorted into the 17 categories, and the rules for
// adding, moving and removing them. Every change goes to the path list and to the view
// together, so the view always shows the path lists.
class Catalogue {
public:
    explicit Catalogue(CatalogueView& view);

    // Throws EListError "Invalid image type: itNone" for itNone.
    const TPathList& list(TImgType category) const;
    int CountItems(TImgType category) const { return list(category).count(); }
    const std::string& GetItem(TImgType category, int index) const {
        return list(category).at(index).path;
    }

    void AddItem(TImgType category, const std::string& path) { addEntry(category, {path}); }
    // Loads the file into `picture` (or a picture of its own when none is given) and adds
    // it to the category its size chooses among `allowed`; false when it was refused, with
    // a message unless `quiet`.
    bool AddItemChecked(const std::string& path, TImgTypes allowed, TPicture* picture, bool quiet);
    void RemoveItem(TImgType category, int index);

    // Batch updates of the lists in `mask` (all lists for an empty mask); they nest.
    void FreezeLists(TImgTypes mask);
    void UnfreezeLists(TImgTypes mask);

    // Shows `format` with its "%s" replaced by the file name of `path`.
    void ErrorMsg(const char* format, const std::string& path);

    // The bulk add. Mode 0 or 1 sorts as `autoSort` says; 2 to 17 adds into that category
    // only. A cancel request stops it after the file in hand; what was added stays. Returns
    // the category the first file taken went into, itNone when none was taken.
    TImgType AddItems(const std::vector<std::string>& files, int mode, bool autoSort,
                      bool showErrors);
    // Moves the selected entries of `source` to `target`; refused ones stay, selected, and so
    // do those not reached when the user cancels.
    void moveSelected(TImgType source, TImgType target);
    void removeSelected(TImgType category);

    bool maker2003() const { return maker2003_; }
    // Switches the 2003 categories on or off and re-sorts between them and Uncategorized.
    void setMaker2003(bool on);

private:
    void addEntry(TImgType category, CatalogueEntry entry);
    // AddItemChecked, telling the category taken; itNone when refused.
    TImgType addChecked(const std::string& path, TImgTypes allowed, TPicture& picture, bool quiet);
    TPathList& mutableList(TImgType category);

    CatalogueView& view_;
    std::array<TPathList, kImgTypeCount> lists_;
    std::array<int, kImgTypeCount> frozen_{};
    bool maker2003_ = false;
};

// Holds a batch update of some lists for its lifetime.
class FrozenLists {
public:
    FrozenLists(Catalogue& catalogue, TImgTypes mask) : catalogue_(catalogue), mask_(mask) {
        catalogue_.FreezeLists(mask_);
    }
    ~FrozenLists() { catalogue_.UnfreezeLists(mask_); }
    FrozenLists(const FrozenLists&) = delete;
    FrozenLists& operator=(const FrozenLists&) = delete;

private:
    Catalogue& catalogue_;
    TImgTypes mask_;
};

// Shows the progress display for its lifetime.
class ProgressTracking {
public:
    ProgressTracking(CatalogueView& view, const std::string& caption, int max) : view_(view) {
        view_.startProgress(caption, max);
    }
    ~ProgressTracking() { view_.endProgress(); }
    ProgressTracking(const ProgressTracking&) = delete;
    ProgressTracking& operator=(const ProgressTracking&) = delete;

private:
    CatalogueView& view_;
};

} // namespace pelmora
