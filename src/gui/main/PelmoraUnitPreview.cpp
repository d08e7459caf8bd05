// "Preview...": the preview window on the entries of one list.
#include "gui/main/PelmoraUnit.h"

#include "gui/import/ImportFormUnit.h"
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
        connect(preview_, &TPreviewForm::movedTo, this, [this](TImgType shown, int index) {
            QListWidget* shownList = GetList(shown);
            if (shownList != nullptr && index < shownList->count()) {
                shownList->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            }
        });
    }
    preview_->showFiles(category, std::move(paths), current);
}

} // namespace pelmora
