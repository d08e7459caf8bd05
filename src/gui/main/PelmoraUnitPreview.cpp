// "Preview...": the preview window on the entries of one list.
#include "gui/main/PelmoraUnit.h"

#include "gui/import/ImportFormUnit.h"
#include "gui/preview/PreviewModel.h"
#include "gui/preview/PreviewUnit.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace pelmora {

void TPelmoraForm::MIPreviewClick() {
    if (popupTarget_ != nullptr) {
        PreviewList(popupTarget_);
    }
}

// By its path, not its row: entries may have been added or removed since the preview opened.
void TPelmoraForm::selectPath(TImgType category, const std::string& path) {
    const std::vector<CatalogueEntry>& entries = catalogue_->list(category).entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].path == path) {
            GetList(category)->setCurrentRow(int(i), QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void TPelmoraForm::PreviewList(QListWidget* list) {
    const TImgType category = listType(list);
    if (category == itNone || list->count() == 0) {
        return;
    }
    int current = list->currentRow();
    if (current < 0 || !list->item(current)->isSelected()) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        current = selected.isEmpty() ? 0 : list->row(selected.front());
    }
    std::vector<std::string> paths;
    for (const CatalogueEntry& entry : catalogue_->list(category).entries()) {
        paths.push_back(entry.path);
    }
    if (preview_ == nullptr) {
        preview_ = new TPreviewForm(*ImportForm, this);
        // The list shows where the preview is, so that closing it leaves the user there.
        connect(preview_, &TPreviewForm::movedTo, this, [this](TImgType shown, int) {
            selectPath(shown, preview_->model().currentPath());
        });
    }
    preview_->showFiles(category, std::move(paths), current);
}

} // namespace pelmora
