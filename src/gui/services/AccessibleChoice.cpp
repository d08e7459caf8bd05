/*
 * Connects a combo box's item list to the box, so that a selection made there without moving the
 * list's cursor becomes the box's choice and closes the popup.
 */
#include "gui/services/AccessibleChoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>

namespace pelmora {

void takeAccessibleChoices(QComboBox& box) {
    QAbstractItemView* view = box.view();
    // Bound to the present selection model, so call this after the box has its final model and
    // view.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, &box,
                     [&box, view](const QItemSelection& selected) {
                         const QModelIndexList picked = selected.indexes();
                         if (picked.isEmpty() || picked.first() == view->currentIndex()) {
                             return;
                         }
                         box.setCurrentIndex(picked.first().row());
                         box.hidePopup();
                     });
}

} // namespace pelmora
