/*
 * Builds the main window and stands between the user and the catalogue. Clicks, keys, drags and
 * menu choices end in handlers that find a category from a "Tag" property and call the catalogue;
 * the catalogue answers through the CatalogueView overrides, which add and remove list rows,
 * report errors and drive the progress window. The handlers thus leave the rows alone and let the
 * callbacks change them. popupTarget_ carries the list box from a right-click, double-click or
 * Delete key to the menu handlers, so it must be set before they run. While busy_ is above zero
 * the window is disabled and a close is put off.
 */
#include "gui/main/PelmoraUnit.h"

#include "catalogue/CategoryChoice.h"
#include "gui/main/AddModeUnit.h"
#include "gui/main/PelmoraUnitLayout.h"
#include "gui/main/ProgressUnit.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/NativePath.h"
#include "gui/services/WindowPlacement.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>

namespace pelmora {

// The constructor does not set this pointer; it stays null until whoever makes the window assigns
// it.
TPelmoraForm* PelmoraForm = nullptr;

namespace {

// Gives the rows one height and paints them no wider than the visible part of the list. The width
// hint stays the base class's own, so a row's rectangle can reach beyond the viewport; paint() is
// what cuts it back.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kListItemHeight};
    }
    // Every list shows a long name the same way: cut to the visible width, its middle
    // elided, so that the start and the extension stay; the tooltip holds the whole path.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem visible(option);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
            // QRect's right edge is inclusive, hence the - 1: a viewport 120 pixels wide ends at x
            // = 119. The minimum leaves rows that already fit as they are.
            visible.rect.setRight(std::min(visible.rect.right(), view->viewport()->width() - 1));
        }
        // The eliding itself happens here, by the mode wireList() sets on the list; it needs the
        // narrowed rectangle to know where to cut.
        QStyledItemDelegate::paint(painter, visible, index);
    }
};

// The category a list box or "Move to..." item is tagged with; itNone for anything else.
TImgType tagOf(const QObject* object) {
    // A null object gives 0, and so does one without the property, as an invalid QVariant converts
    // to 0. The range check keeps a stray number from being cast to a category.
    const int tag = object != nullptr ? object->property("Tag").toInt() : 0;
    return tag >= kFirstImgType && tag <= kLastImgType ? TImgType(tag) : itNone;
}

// The local files of a drop from a file manager, in the order delivered.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (data != nullptr) {
        // Links that are not local files, such as a web address dragged from a browser, are left
        // out, so an empty result means there is nothing to add.
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                files.append(url.toLocalFile());
            }
        }
    }
    return files;
}

// The program only reads what is dropped: a source told "Move" might delete the user's
// originals, so a drop is taken as Copy or not at all.
void acceptAsCopy(QDropEvent& event) {
    if (event.possibleActions().testFlag(Qt::CopyAction)) {
        // accept() keeps the action set here, whereas acceptProposedAction() would go back to the
        // source's proposal, which may be Move.
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

const QString kStopAndCloseQuestion =
    QStringLiteral("Files are still being processed. Stop after the file in hand and close "
                   "Pelmora 2000?");

} // namespace

TPelmoraForm::TPelmoraForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("PelmoraForm"));
    setWindowTitle(QStringLiteral("Pelmora 2000"));
    setAcceptDrops(true);
    // The groups and the bottom row must exist before applyLayout() runs, because it uses their
    // pointers without a check.
    createGroups();
    createBottomRow();
    createListPopup();
    createSystemPopup();
    setMinimumSize(minimumClientSize(false));
    resizeWithinScreen(*this, {kClientWidth2000, kClientHeight});
    // Qt holds back the resize event of a widget that has not been shown yet, so the first layout
    // is done by hand.
    applyLayout();
    centreOnScreen(*this);
    // Comes last so that the list boxes are there when the catalogue receives the window as its
    // view.
    FormCreate();
}

TPelmoraForm::~TPelmoraForm() {
    FormDestroy();
}

void TPelmoraForm::FormCreate() {
    // CatalogueView is a private base, so the conversion is allowed only inside the class. Without
    // the cast, make_unique would have to convert it from outside and the code would not compile.
    catalogue_ = std::make_unique<Catalogue>(static_cast<CatalogueView&>(*this));
}

void TPelmoraForm::FormDestroy() {
    // Releases the catalogue while the window and its list boxes still exist, since the catalogue
    // refers to the window as its view.
    catalogue_.reset();
}

void TPelmoraForm::createGroups() {
    for (int n = kFirstImgType; n <= kLastImgType; ++n) {
        const auto t = TImgType(n);
        const GroupNames names = groupNames(t);
        auto* group = new QGroupBox(
            QString::fromLatin1(imgTypeCaption(t).data(), qsizetype(imgTypeCaption(t).size())),
            this);
        // Its list's own frame is the one border: the group box gives only the caption.
        group->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
        group->setObjectName(names.group);
        auto* list = new QListWidget(group);
        list->setObjectName(names.list);
        // This number is how the handlers later find a list's category; a list without it counts
        // as itNone and gets no special event handling.
        list->setProperty("Tag", n);
        // title() returns a copy, so taking out the mnemonic sign here leaves the visible caption
        // unchanged.
        list->setAccessibleName(group->title().remove(QLatin1Char('&')));
        wireList(list);
        // Matches the 2003 checkbox, which starts unchecked; ShowRm2k3Groups() switches these
        // groups afterwards.
        group->setVisible(!isMaker2003Only(t));
        // The index is the category number itself, not an offset from kFirstImgType, so group()
        // and list() can use it directly.
        groups_[std::size_t(n)] = group;
        lists_[std::size_t(n)] = list;
    }
}

void TPelmoraForm::wireList(QListWidget* list) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A view does not take ownership of its delegate; the list as parent is what deletes it.
    list->setItemDelegate(new FixedHeightDelegate(list));
    // Lets the view measure one row and use that size for the rest, which holds because the
    // delegate fixes the height.
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideMiddle);
    // Long names are elided to the visible width instead of being scrolled to.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->installEventFilter(this);
    // Keys arrive at the list, mouse and drag events at its viewport, so both need the filter. A
    // filter installed later runs earlier, which puts this one ahead of the scroll area's own.
    list->viewport()->installEventFilter(this);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        // Must be set before the menu opens: popup() returns at once, and the chosen item's
        // handler reads the target later.
        popupTarget_ = list;
        ListPopupPopup(list);
        // For a scroll area the signal's position is in viewport coordinates, so the viewport has
        // to map it, not the list.
        ListPopup->popup(list->viewport()->mapToGlobal(at));
    });
}

void TPelmoraForm::createBottomRow() {
    Maker2k3ChBx = new QCheckBox(QStringLiteral("RPG Maker 200&3 image types"), this);
    Maker2k3ChBx->setObjectName(QStringLiteral("Maker2k3ChBx"));
    // toggled, not clicked: a keyboard, screen reader or voice control toggle counts too.
    connect(Maker2k3ChBx, &QCheckBox::toggled, this, &TPelmoraForm::Maker2k3ChBxClick);

    AddBtn = new QPushButton(QStringLiteral("&Add files..."), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    connect(AddBtn, &QPushButton::clicked, this, &TPelmoraForm::AddBtnClick);

    PerformBtn = new QPushButton(QStringLiteral("&Import now!"), this);
    PerformBtn->setObjectName(QStringLiteral("PerformBtn"));
    connect(PerformBtn, &QPushButton::clicked, this, &TPelmoraForm::PerformBtnClick);
}

void TPelmoraForm::createListPopup() {
    ListPopup = new QMenu(this);
    ListPopup->setObjectName(QStringLiteral("ListPopup"));
    MIAddImages =
        ListPopup->addAction(QStringLiteral("Add image(s)"), this, &TPelmoraForm::MIAddImagesClick);
    MIAddImages->setObjectName(QStringLiteral("MIAddImages"));
    QFont bold = MIAddImages->font();
    bold.setBold(true);
    MIAddImages->setFont(bold);
    // The default item is the action that a double-click on a list performs.
    ListPopup->setDefaultAction(MIAddImages);
    MIRemoveImages = ListPopup->addAction(QStringLiteral("Remove image(s)"), this,
                                          &TPelmoraForm::MIRemoveImagesClick);
    MIRemoveImages->setObjectName(QStringLiteral("MIRemoveImages"));
    MIPreview =
        ListPopup->addAction(QStringLiteral("Preview..."), this, &TPelmoraForm::MIPreviewClick);
    MIPreview->setObjectName(QStringLiteral("MIPreview"));
    ListPopup->addSeparator()->setObjectName(QStringLiteral("MIN"));
    MIMoveTo = ListPopup->addMenu(QStringLiteral("Move to..."));
    MIMoveTo->setObjectName(QStringLiteral("MIMoveTo"));
    for (const TImgType t : inTableOrder(kProjectImgTypes)) {
        const int n = int(t);
        // The null check puts the separator in once, before the first 2003-only category in table
        // order. ShowRm2k3Groups() uses MIM unchecked, so the table must hold at least one such
        // category.
        if (isMaker2003Only(t) && MIM == nullptr) { // the 2003 ones after a separator
            MIM = MIMoveTo->addSeparator();
            MIM->setObjectName(QStringLiteral("MIM"));
            MIM->setVisible(false);
        }
        const std::string_view caption = imgTypeMenuCaption(t);
        QAction* item =
            MIMoveTo->addAction(QString::fromLatin1(caption.data(), qsizetype(caption.size())),
                                this, &TPelmoraForm::MIClick);
        item->setObjectName(QStringLiteral("MI") + item->text());
        item->setData(n);
        // With the same property as a list box, a menu item can serve as the target of
        // ListDragDrop(), which reads it through tagOf().
        item->setProperty("Tag", n);
        item->setVisible(!isMaker2003Only(t));
        moveToItems[std::size_t(n)] = item;
    }
}

void TPelmoraForm::createSystemPopup() {
    SystemPopup = new QMenu(this);
    SystemPopup->setObjectName(QStringLiteral("SystemPopup"));
    MIAbout = SystemPopup->addAction(QStringLiteral("About Pelmora..."), this,
                                     &TPelmoraForm::MIAboutClick);
    MIAbout->setObjectName(QStringLiteral("MIAbout"));
    // A shortcut's default context is the whole window, so F1 works whichever list or button has
    // the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TPelmoraForm::MIAboutClick);
}

// The lists take the room the window gives; the bottom row keeps to the bottom edge.
void TPelmoraForm::applyLayout() {
    // The layout depends on the client size and the checkbox, so it has to be applied again after
    // either changes. Hidden groups get a geometry too.
    const MainWindowLayout layout = mainWindowLayout(size(), Maker2k3ChBx->isChecked());
    for (int n = kFirstImgType; n <= kLastImgType; ++n) {
        groups_[std::size_t(n)]->setGeometry(layout.groups[std::size_t(n)]);
        lists_[std::size_t(n)]->setGeometry(layout.lists[std::size_t(n)]);
    }
    Maker2k3ChBx->setGeometry(layout.maker2003Box);
    AddBtn->setGeometry(layout.addButton);
    PerformBtn->setGeometry(layout.performButton);
}

void TPelmoraForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

// The fifth column widens the window by one column, as far as the screen allows, at the
// height the user chose; it gives back what it took when it goes. A maximised window shares
// out the width it has.
void TPelmoraForm::resizeForFifthColumn(bool on) {
    // Read before the minimum size changes, because a larger minimum can widen the window on the
    // spot and the growth would then go uncounted.
    const int before = width();
    // From 585 pixels, switching on asks for 585 + 729 - 585 = 729. Switching off takes away only
    // what was really gained, so a window the user has resized in between keeps that change.
    const int wanted = on ? before + kClientWidth2003 - kClientWidth2000 : before - widthAdded_;
    // Must come before the resize: with the wider minimum still in force, the window could not
    // shrink back.
    setMinimumSize(minimumClientSize(on));
    if (!isMaximized() && !isFullScreen()) {
        resizeWithinScreen(*this, {wanted, height()});
        keepOnScreen(*this);
    }
    // Measures the real gain, not the wish: 144 if the screen had room, less if it did not, and 0
    // for a maximised window whose width stayed the same.
    widthAdded_ = on ? width() - before : 0;
    // A maximised window may get no resize event here, yet its columns still have to be shared out
    // anew.
    applyLayout();
}

TImgType TPelmoraForm::listType(const QWidget* list) {
    // A null list gives itNone, so handlers can pass popupTarget_ without checking it first.
    return tagOf(list);
}

// Where the window system has no system menu to extend, a right-click on the window's
// free area offers the same items.
void TPelmoraForm::contextMenuEvent(QContextMenuEvent* event) {
    SystemPopup->popup(event->globalPos());
}

void TPelmoraForm::dragEnterEvent(QDragEnterEvent* event) {
    // Drag events start out ignored, so a drag without local files is refused simply by leaving it
    // alone.
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        acceptAsCopy(*event);
    }
}

void TPelmoraForm::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    acceptAsCopy(*event);
    DropTargetDragDrop(files);
}

bool TPelmoraForm::eventFilter(QObject* watched, QEvent* event) {
    QWidget* widget = qobject_cast<QWidget*>(watched);
    auto* list = qobject_cast<QListWidget*>(widget);
    // For an event on the viewport, the list box is the parent widget.
    if (list == nullptr && widget != nullptr) {
        list = qobject_cast<QListWidget*>(widget->parentWidget());
    }
    // A false result from filterListEvent() lets the event go on to the list, which keeps its
    // normal selection and scrolling.
    if (list != nullptr && listType(list) != itNone && filterListEvent(list, event)) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The list boxes' own events that the window handles for all of them.
bool TPelmoraForm::filterListEvent(QListWidget* list, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        ListDblClick(list);
        return true;
    case QEvent::KeyPress: {
        // Only keys that ListKeyDown() claims are swallowed; arrows and the rest still reach the
        // list.
        bool handled = false;
        ListKeyDown(list, static_cast<QKeyEvent*>(event), handled);
        return handled;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool fromFiles = !droppedFiles(drag->mimeData()).isEmpty();
        // source() is null for a drag from another program, so such a drag is accepted only for
        // its files. A drag from a list box must come from a different one.
        if (fromFiles || ListDragOver(list, drag->source())) {
            acceptAsCopy(*drag);
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        auto* source = qobject_cast<QListWidget*>(drop->source());
        // The lists are rebuilt from the catalogue, so the drag itself moves nothing.
        acceptAsCopy(*drop);
        if (source != nullptr && listType(source) != itNone) {
            ListDragDrop(list, source);
        } else {
            // The list under the pointer is not passed on: dropped files are added the same way
            // wherever they land in the window.
            DropTargetDragDrop(droppedFiles(drop->mimeData()));
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- the catalogue as the window shows it

void TPelmoraForm::entryAdded(TImgType category, const CatalogueEntry& entry) {
    const QString path = fromNativePath(entry.path);
    auto* item = new QListWidgetItem(fromNativePath(lastPathComponent(entry.path)));
    item->setToolTip(
        entry.width > 0
            ? QStringLiteral("%1\n%2 × %3 pixels").arg(path).arg(entry.width).arg(entry.height)
            : path);
    // Appended at the end, and entryRemoved() and isSelected() take the catalogue's index as the
    // row number, so the lists must not be sorted on their own.
    list(category)->addItem(item);
}

void TPelmoraForm::entryRemoved(TImgType category, int index) {
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete list(category)->takeItem(index);
}

void TPelmoraForm::listFrozen(TImgType category, bool frozen) {
    QListWidget* box = list(category);
    // Holds back repainting while many rows change; the rows themselves are still added and
    // removed.
    box->setUpdatesEnabled(!frozen);
    if (!frozen) {
        box->viewport()->update();
    }
}

bool TPelmoraForm::isSelected(TImgType category, int index) const {
    // item() returns null for an index out of range, which then counts as not selected.
    const QListWidgetItem* item = list(category)->item(index);
    return item != nullptr && item->isSelected();
}

void TPelmoraForm::showError(const std::string& text) {
    modalDialogs().showError(this, kErrorCaption, fromNativePath(text));
}

void TPelmoraForm::startProgress(const std::string& caption, int max) {
    StartProgressTracking(QString::fromStdString(caption), max);
}

void TPelmoraForm::progressFile(const std::string& path) {
    ProgressForm->showFile(fromNativePath(path));
}

QListWidget* TPelmoraForm::GetList(TImgType category) const {
    // Searches by tag and returns null for itNone or an unknown category, while list() indexes the
    // array and throws when the number is out of range.
    for (QListWidget* box : lists_) {
        if (box != nullptr && category != itNone && listType(box) == category) {
            return box;
        }
    }
    return nullptr;
}

QString TPelmoraForm::GetItem(TImgType category, int index) const {
    return fromNativePath(catalogue_->GetItem(category, index));
}

void TPelmoraForm::AddItem(TImgType category, const QString& path) {
    catalogue_->AddItem(category, toNativePath(path));
}

bool TPelmoraForm::AddItemChecked(const QString& path, TImgTypes allowed, bool quiet) {
    return catalogue_->AddItemChecked(toNativePath(path), allowed, nullptr, quiet);
}

void TPelmoraForm::ErrorMsg(const char* format, const QString& path) {
    catalogue_->ErrorMsg(format, toNativePath(path));
}

void TPelmoraForm::StartProgressTracking(const QString& caption, int max) {
    centreOn(*ProgressForm, *this);
    ProgressForm->start(caption, max);
    // Events are still processed during the operation, so the window is disabled to keep the user
    // from starting another action. Each start needs its EndProgressTracking(), or the window
    // stays disabled and refuses to close.
    setEnabled(false);
    ++busy_;
}

void TPelmoraForm::StepProgressTracking() {
    ProgressForm->Bar->setValue(ProgressForm->Bar->value() + 1);
    // Lets the bar repaint and a click on Cancel or the close box come through, so other handlers
    // can run inside this call.
    QCoreApplication::processEvents();
}

void TPelmoraForm::EndProgressTracking() {
    // Enabled before the progress window hides, because a disabled window cannot take the focus
    // back.
    setEnabled(true);
    ProgressForm->hide();
    // Only the end that brings busy_ from 1 to 0 triggers the delayed close; closeEvent() then
    // finds 0 and lets the window go.
    if (--busy_ == 0 && closeWhenIdle_) {
        // The close the user asked for while the operation ran; after the handler returns.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

bool TPelmoraForm::cancelRequested() const {
    return ProgressForm->cancelRequested();
}

// Closing while an operation runs would hide every window and leave the operation writing
// into the project: ask, and stop it first as Cancel does.
void TPelmoraForm::closeEvent(QCloseEvent* event) {
    if (busy_ == 0) {
        QWidget::closeEvent(event);
        return;
    }
    // Refused whatever the answer: Yes only requests the stop, and EndProgressTracking() closes
    // the window once the operation has ended.
    event->ignore();
    // After one Yes, further attempts to close do not ask again.
    if (!closeWhenIdle_ &&
        modalDialogs().askYesNo(this, kConfirmationCaption, kStopAndCloseQuestion)) {
        closeWhenIdle_ = true;
        ProgressForm->requestCancel();
    }
}

// ---- adding files

QString TPelmoraForm::openDialogFilter() {
    static const char* const filters[][2] = {
        // Icons load like the rest, so they are offered with them.
        {"All supported types (*.png, *.gif, *.pcx, *.gif, *.xyz, *.jpg, *.jpeg, *.bmp, *.ico, "
         "*.emf, *.wmf)",
         "*.png;*.gif;*.pcx;*.cur;*.gif;*.ani;*.xyz;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf"},
        {"RPG Maker Image types (*.png, *.bmp, *.xyz)", "*.png;*.bmp;*.xyz"},
        {"Portable Network Graphics (*.png)", "*.png"},
        {"GIF Image (*.gif)", "*.gif"},
        {"PCX Image (*.pcx)", "*.pcx"},
        {"CompuServe GIF Image (*.gif)", "*.gif"},
        {"ASCII XYZ image format (*.xyz)", "*.xyz"},
        {"JPEG Image (*.jpg)", "*.jpg"},
        {"JPEG Image (*.jpeg)", "*.jpeg"},
        {"Bitmaps (*.bmp)", "*.bmp"},
        {"Icons (*.ico)", "*.ico"},
        {"Enhanced Meta File (*.emf)", "*.emf"},
        {"Windows Meta File (*.wmf)", "*.wmf"},
    };
    // Each entry is "description (patterns)"; the dialog shows only the description.
    QStringList entries;
    // Qt separates patterns by spaces, so "*.png;*.bmp;*.xyz" becomes "(*.png *.bmp *.xyz)" after
    // the description. The description may hold parentheses of its own, as the dialog takes the
    // last pair for the patterns.
    for (const auto& [description, patterns] : filters) {
        entries.append(QStringLiteral("%1 (%2)").arg(
            QLatin1String(description),
            QString::fromLatin1(patterns).replace(QLatin1Char(';'), QLatin1Char(' '))));
    }
    return entries.join(QStringLiteral(";;"));
}

// Returns false when the user cancels the file dialog, and OpenDlgFiles then keeps its earlier
// content. Here mode 1 only means that automatic sorting is offered; it is not the mode that
// AddItems() takes.
bool TPelmoraForm::OpenDlgExecute(int mode) {
    std::optional<QStringList> files = modalDialogs().openFiles(this, openDialogFilter(), 0);
    if (!files) {
        return false;
    }
    OpenDlgFiles = std::move(*files);
    // Disabling the box leaves its tick as it was; AddItems() reads the tick and passes it on
    // together with the mode.
    AddModeForm->AutoSortChBx->setEnabled(mode == 1);
    centreOn(*AddModeForm, *this);
    // Closing the dialog by its close box adds as well.
    modalDialogs().execDialog(*AddModeForm);
    return true;
}

// The mode is 0 for the Add button and for drops, which name no category, and the category's
// number when the files are meant for one list.
void TPelmoraForm::AddItems(const QStringList& files, int mode) {
    std::vector<std::string> paths;
    paths.reserve(std::size_t(files.size()));
    for (const QString& file : files) {
        paths.push_back(toNativePath(file));
    }
    const TImgType first = catalogue_->AddItems(paths, mode, AddModeForm->AutoSortChBx->isChecked(),
                                                AddModeForm->ShowErrorChBx->isChecked());
    // The keyboard goes on where the files went, as if the user had clicked there.
    if (first != itNone) {
        list(first)->setFocus();
    }
}

void TPelmoraForm::AddBtnClick() {
    if (OpenDlgExecute(1)) {
        AddItems(OpenDlgFiles, 0);
    }
}

void TPelmoraForm::MIAddImagesClick() {
    const TImgType target = listType(popupTarget_);
    if (target == itNone) {
        return;
    }
    // The Uncategorized list offers automatic sorting as the Add button does; any other list
    // already settles the category.
    if (OpenDlgExecute(target == itUncategorized ? 1 : 0)) {
        AddItems(OpenDlgFiles, target);
    }
}

void TPelmoraForm::DropTargetDragDrop(const QStringList& files) {
    if (!files.isEmpty()) {
        // No options dialog appears for a drop, so AddItems() uses the add-mode checkboxes as they
        // were last left.
        AddItems(files, 0);
    }
}

// ---- list editing

void TPelmoraForm::ListPopupPopup(QListWidget* list) {
    list->setFocus();
    MIPreview->setEnabled(list->count() > 0);
}

void TPelmoraForm::ListDblClick(QListWidget* list) {
    // MIAddImagesClick() takes its category from popupTarget_, which a double-click has to set
    // just as a right-click does.
    popupTarget_ = list;
    MIAddImagesClick();
}

// Sets handled to true for a key it uses and never resets it, so the caller must pass it in as
// false.
void TPelmoraForm::ListKeyDown(QListWidget* list, QKeyEvent* event, bool& handled) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Delete && held == Qt::NoModifier) {
        popupTarget_ = list;
        MIRemoveImagesClick();
        handled = true;
    } else if (event->key() == Qt::Key_Space && held == Qt::NoModifier) {
        PreviewList(list);
        handled = true;
    }
}

void TPelmoraForm::MIRemoveImagesClick() {
    const TImgType category = listType(popupTarget_);
    if (category != itNone) {
        catalogue_->removeSelected(category);
    }
}

bool TPelmoraForm::ListDragOver(QListWidget* target, QObject* source) const {
    // A source that is null or no tagged widget gives itNone and is refused, as is a drop of a
    // list onto itself.
    return source != target && listType(qobject_cast<QWidget*>(source)) != itNone;
}

void TPelmoraForm::ListDragDrop(QObject* target, QListWidget* source) {
    catalogue_->moveSelected(listType(source), tagOf(target));
}

void TPelmoraForm::MIClick() {
    if (popupTarget_ != nullptr) {
        // sender() is the chosen menu item, known only while a signal is calling this slot; in a
        // direct call it is null and the target category would be itNone.
        ListDragDrop(sender(), popupTarget_);
    }
}

void TPelmoraForm::ShowRm2k3Groups() {
    const bool on = Maker2k3ChBx->isChecked();
    for (const TImgType t : inTableOrder(kMaker2003Only)) {
        groups_[std::size_t(t)]->setVisible(on);
        moveToItems[std::size_t(t)]->setVisible(on);
    }
    MIM->setVisible(on);
}

void TPelmoraForm::Maker2k3ChBxClick() {
    // The checkbox already holds its new state here. applyLayout() reads that state too, so the
    // resize at the end lays out the columns for the groups just shown or hidden.
    ShowRm2k3Groups();
    const bool on = Maker2k3ChBx->isChecked();
    catalogue_->setMaker2003(on);
    resizeForFifthColumn(on);
}

void TPelmoraForm::MIAboutClick() {
    emit aboutRequested();
}

} // namespace pelmora
