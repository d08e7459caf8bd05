/*
 * Builds the main window and routes the input of its list boxes to shared handlers. The
 * constructor creates the groups, the bottom row and the two menus, then sizes and centres the
 * window and creates the path lists last. Each list box and its viewport report to eventFilter,
 * which finds the list box concerned and calls the matching List... method. A right-click takes
 * another way: the custom context menu signal stores the list box in popupTarget_ and opens the
 * one menu they share.
 */
#include "catalogue/PelmoraUnit.h"

#include "ui/ModalDialogs.h"
#include "ui/WindowPlacement.h"
#include "catalogue/MainWindowLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>

namespace pelmora {

// The constructor does not set this pointer; it is null until assigned.
TPelmoraForm* PelmoraForm = nullptr;

namespace {

constexpr int kItemHeight = 13;

// Replaces only the height of the size hint, so rows are 13 pixels high whatever the font or style
// asks for; the width still follows the text.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// Bottom-row controls anchored to the right edge: their distance to it stays fixed.
constexpr int kAddBtnRightGap = TPelmoraForm::kClientWidth2000 - 424;
// 585 - 504 = 81 pixels, measured from the button's left side, not its right. At client width 729
// the button therefore starts at 729 - 81 = 648.
constexpr int kPerformBtnRightGap = TPelmoraForm::kClientWidth2000 - 504;

} // namespace

// The order matters: setClientWidth moves the two buttons, so createBottomRow must have made them,
// and centring needs the final size. pathList() may be used only after FormCreate, as it
// dereferences a pointer that is null until then.
TPelmoraForm::TPelmoraForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("PelmoraForm"));
    setWindowTitle(QStringLiteral("Pelmora 2000"));
    setAcceptDrops(true);
    createGroups();
    createBottomRow();
    createListPopup();
    createSystemPopup();
    setClientWidth(kClientWidth2000);
    centreOnScreen(*this);
    FormCreate();
}

TPelmoraForm::~TPelmoraForm() {
    FormDestroy();
}

// Slots of paths_ outside the first and last category stay null, so pathList() must not be asked
// for itNone.
void TPelmoraForm::FormCreate() {
    for (int t = kFirstImgType; t <= kLastImgType; ++t) {
        paths_[std::size_t(t)] = std::make_unique<TPathList>();
    }
}

// Runs from the destructor's body, so the path lists go while the child widgets still exist;
// QWidget's destructor deletes those afterwards.
void TPelmoraForm::FormDestroy() {
    for (auto& paths : paths_) {
        paths.reset();
    }
}

void TPelmoraForm::createGroups() {
    for (int n = kFirstImgType; n <= kLastImgType; ++n) {
        const auto t = TImgType(n);
        const GroupPlacement place = groupPlacement(t);
        auto* group = new QGroupBox(
            QString::fromLatin1(ImgTypeCaption(t).data(), qsizetype(ImgTypeCaption(t).size())),
            this);
        group->setObjectName(place.groupName);
        group->setGeometry(place.group);
        auto* list = new QListWidget(group);
        list->setObjectName(place.listName);
        list->setGeometry(place.list);
        // Set before wireList installs the event filter, since eventFilter recognises a list box
        // by this tag.
        list->setProperty("Tag", n);
        wireList(list);
        // The groups for 2003 only are created too, merely hidden, so group() and list() have a
        // widget for every category from the start.
        group->setVisible(!isMaker2003Only(t));
        groups_[std::size_t(n)] = group;
        lists_[std::size_t(n)] = list;
    }
}

// Gives a list box the behaviour all categories share. Moving is the default drop action, but the
// view's own move never takes place, because eventFilter consumes the drop.
void TPelmoraForm::wireList(QListWidget* list) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setItemDelegate(new FixedHeightDelegate(list));
    list->setUniformItemSizes(true);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->installEventFilter(this);
    // Key presses arrive at the list box itself, mouse and drag events at its viewport, so both
    // need the filter.
    list->viewport()->installEventFilter(this);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        // popup() returns at once, without waiting for a choice, so the list box is stored for
        // whatever the menu triggers later.
        popupTarget_ = list;
        ListPopupPopup(list);
        // For a scrolling view the signal's position is relative to the viewport; mapping it from
        // the list box would shift the menu by the frame.
        ListPopup->popup(list->viewport()->mapToGlobal(at));
    });
}

void TPelmoraForm::createBottomRow() {
    Maker2k3ChBx = new QCheckBox(QStringLiteral("RPG Maker 200&3 image types"), this);
    Maker2k3ChBx->setObjectName(QStringLiteral("Maker2k3ChBx"));
    Maker2k3ChBx->setGeometry(8, 400, 409, 17);
    connect(Maker2k3ChBx, &QCheckBox::clicked, this, &TPelmoraForm::Maker2k3ChBxClick);

    AddBtn = new QPushButton(QStringLiteral("&Add files..."), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    AddBtn->setGeometry(424, 392, 73, 25);
    connect(AddBtn, &QPushButton::clicked, this, &TPelmoraForm::AddBtnClick);

    PerformBtn = new QPushButton(QStringLiteral("&Import now!"), this);
    PerformBtn->setObjectName(QStringLiteral("PerformBtn"));
    PerformBtn->setGeometry(504, 392, 73, 25);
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
    ListPopup->setDefaultAction(MIAddImages);
    MIRemoveImages = ListPopup->addAction(QStringLiteral("Remove image(s)"), this,
                                          &TPelmoraForm::MIRemoveImagesClick);
    MIRemoveImages->setObjectName(QStringLiteral("MIRemoveImages"));
    ListPopup->addSeparator()->setObjectName(QStringLiteral("MIN"));
    MIMoveTo = ListPopup->addMenu(QStringLiteral("Move to..."));
    MIMoveTo->setObjectName(QStringLiteral("MIMoveTo"));
    // Starting at itBackdrop leaves uncategorized out of the menu, and its slot in moveToItems
    // null.
    for (int n = itBackdrop; n <= kLastImgType; ++n) {
        const auto t = TImgType(n);
        if (t == itBattle2) {
            // Actions appear in the order they are added, so the separator has to be made before
            // the itBattle2 item to stand above it.
            MIM = MIMoveTo->addSeparator();
            MIM->setObjectName(QStringLiteral("MIM"));
            MIM->setVisible(false);
        }
        // A string_view need not end in a null character, so its length is passed along with its
        // data.
        const std::string_view caption = ImgTypeMenuCaption(t);
        QAction* item =
            MIMoveTo->addAction(QString::fromLatin1(caption.data(), qsizetype(caption.size())),
                                this, &TPelmoraForm::MIClick);
        item->setObjectName(QStringLiteral("MI") + item->text());
        // The category number travels with the action, so one slot can serve all items and read it
        // from the sender.
        item->setData(n);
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
    // F1 and the menu item lead to the same slot, which only emits aboutRequested.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TPelmoraForm::MIAboutClick);
}

// Fixes the window's size and moves the buttons sideways only. Each position is computed from the
// width, not from the previous position, so repeated switching cannot make them drift.
void TPelmoraForm::setClientWidth(int width) {
    setFixedSize(width, kClientHeight);
    AddBtn->move(width - kAddBtnRightGap, AddBtn->y());
    PerformBtn->move(width - kPerformBtnRightGap, PerformBtn->y());
}

TImgType TPelmoraForm::listType(const QWidget* list) {
    // A null widget, or one without the property, counts as tag 0.
    const int tag = list != nullptr ? list->property("Tag").toInt() : 0;
    return tag >= kFirstImgType && tag <= kLastImgType ? TImgType(tag) : itNone;
}

// Where the window system has no system menu to extend, a right-click on the window's
// free area offers the same items.
void TPelmoraForm::contextMenuEvent(QContextMenuEvent* event) {
    SystemPopup->popup(event->globalPos());
}

// Returning true keeps the event from the list box; returning false lets it act as usual.
bool TPelmoraForm::eventFilter(QObject* watched, QEvent* event) {
    QWidget* widget = qobject_cast<QWidget*>(watched);
    auto* list = qobject_cast<QListWidget*>(widget);
    if (list == nullptr && widget != nullptr) {
        // A viewport is no QListWidget, but its parent is.
        list = qobject_cast<QListWidget*>(widget->parentWidget());
    }
    if (list == nullptr || listType(list) == itNone) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        ListDblClick(list);
        return true;
    case QEvent::KeyPress: {
        bool handled = false;
        ListKeyDown(list, static_cast<QKeyEvent*>(event), handled);
        // An unhandled key goes on to the list box, so arrow keys and selection keep working.
        return handled;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Starts as a refusal for every drag event; only ListDragOver can turn it into acceptance.
        bool accept = false;
        ListDragOver(list, drop, accept);
        accept ? drop->acceptProposedAction() : drop->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        auto* source = qobject_cast<QListWidget*>(drop->source());
        // A QListWidget that sees its drag end as a move deletes the dragged rows itself;
        // IgnoreAction prevents that. The plain accept() below keeps this action, where
        // acceptProposedAction() would put the proposed one back.
        drop->setDropAction(Qt::IgnoreAction); // the lists are rebuilt from the path lists
        drop->accept();
        // source() is null for a drag from another application, and the cast gives null for any
        // other widget.
        if (source != nullptr) {
            ListDragDrop(list, source);
        }
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TPelmoraForm::MIAboutClick() {
    emit aboutRequested();
}

// The bodies of the catalogue commands arrive with the catalogue's editing and import.
void TPelmoraForm::AddBtnClick() {}
void TPelmoraForm::PerformBtnClick() {}
void TPelmoraForm::Maker2k3ChBxClick() {}
void TPelmoraForm::MIAddImagesClick() {}
void TPelmoraForm::MIRemoveImagesClick() {}
void TPelmoraForm::MIClick() {}
void TPelmoraForm::ListDblClick(QListWidget* list) {
    popupTarget_ = list;
}
void TPelmoraForm::ListKeyDown(QListWidget*, QKeyEvent*, bool&) {}
void TPelmoraForm::ListDragOver(QListWidget*, QDropEvent*, bool&) {}
void TPelmoraForm::ListDragDrop(QObject*, QListWidget*) {}
// Called before the menu opens, so the right-clicked list box has the focus by then.
void TPelmoraForm::ListPopupPopup(QListWidget* list) {
    list->setFocus();
}

} // namespace pelmora
