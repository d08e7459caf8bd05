#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/ImgTypes.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;

namespace pelmora {

class TPreviewForm;

// The main window: one group box with a list box per category, the 2003 switch and the
// two buttons. Each list box carries its category number as its "Tag" property. The rules
// live in the catalogue; the window shows it and turns the user's actions into its calls.
class TPelmoraForm : public QWidget, private CatalogueView {
    Q_OBJECT
public:
    // The client area the window opens with, and its width with the fifth column.
    static constexpr int kClientWidth2000 = 585;
    static constexpr int kClientWidth2003 = 729;
    static constexpr int kClientHeight = 425;

    explicit TPelmoraForm(QWidget* parent = nullptr);
    ~TPelmoraForm() override;

    QGroupBox* group(TImgType t) const { return groups_.at(std::size_t(t)); }
    QListWidget* list(TImgType t) const { return lists_.at(std::size_t(t)); }
    // The category of a list box: its tag.
    static TImgType listType(const QWidget* list);
    Catalogue& catalogue() const { return *catalogue_; }

    // The catalogue operations, as the window's handlers and the import run use them.
    QListWidget* GetList(TImgType category) const;
    int CountItems(TImgType category) const { return catalogue_->CountItems(category); }
    QString GetItem(TImgType category, int index) const;
    void AddItem(TImgType category, const QString& path);
    bool AddItemChecked(const QString& path, TImgTypes allowed, bool quiet);
    void RemoveItem(TImgType category, int index) { catalogue_->RemoveItem(category, index); }
    void FreezeLists(TImgTypes mask) { catalogue_->FreezeLists(mask); }
    void UnfreezeLists(TImgTypes mask) { catalogue_->UnfreezeLists(mask); }
    void ErrorMsg(const char* format, const QString& path);
    void StartProgressTracking(const QString& caption, int max);
    void StepProgressTracking();
    void EndProgressTracking();

    // The open dialog's filter list, and the add-files flow behind the button and popup.
    static QString openDialogFilter();
    bool OpenDlgExecute(int mode);
    void AddItems(const QStringList& files, int mode);
    // Files dropped from a file manager, in the order delivered.
    void DropTargetDragDrop(const QStringList& files);

    QCheckBox* Maker2k3ChBx = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* PerformBtn = nullptr;
    QMenu* ListPopup = nullptr;
    QMenu* SystemPopup = nullptr;
    QAction* MIAddImages = nullptr;
    QAction* MIRemoveImages = nullptr;
    QAction* MIPreview = nullptr;
    QMenu* MIMoveTo = nullptr;
    QAction* MIM = nullptr;
    QAction* MIAbout = nullptr;
    // The "Move to..." items, indexed by category (2 to 17).
    std::array<QAction*, kImgTypeCount> moveToItems{};
    // The files chosen in the open dialog when it was last confirmed.
    QStringList OpenDlgFiles;

    QListWidget* popupTarget() const { return popupTarget_; }
    void setPopupTarget(QListWidget* list) { popupTarget_ = list; }

signals:
    // "About Pelmora..." was chosen; the owner of the window set opens the About window.
    void aboutRequested();

public slots:
    void MIAboutClick();
    void AddBtnClick();
    void PerformBtnClick();
    void Maker2k3ChBxClick();
    void MIAddImagesClick();
    void MIRemoveImagesClick();
    void MIPreviewClick();
    void MIClick();

public:
    // Shared handlers of all list boxes; they act on the list box that raised them.
    void ListDblClick(QListWidget* list);
    void ListKeyDown(QListWidget* list, QKeyEvent* event, bool& handled);
    bool ListDragOver(QListWidget* target, QObject* source) const;
    // Moves the selected entries of `source` to the category of `target`: a list box or a
    // "Move to..." item, both tagged with their category.
    void ListDragDrop(QObject* target, QListWidget* source);
    void ListPopupPopup(QListWidget* list);
    // Opens the preview on the current entry of `list` (the first selected without one).
    void PreviewList(QListWidget* list);
    // The preview window, made when first asked for; nullptr before.
    TPreviewForm* previewForm() const { return preview_; }
    void ShowRm2k3Groups();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void createGroups();
    void createBottomRow();
    void createListPopup();
    void createSystemPopup();
    void applyLayout();
    void resizeForFifthColumn(bool on);
    void wireList(QListWidget* list);
    void selectPath(TImgType category, const std::string& path);
    bool filterListEvent(QListWidget* list, QEvent* event);

    // CatalogueView
    void entryAdded(TImgType category, const CatalogueEntry& entry) override;
    void entryRemoved(TImgType category, int index) override;
    void listFrozen(TImgType category, bool frozen) override;
    bool isSelected(TImgType category, int index) const override;
    void showError(const std::string& text) override;
    void startProgress(const std::string& caption, int max) override;
    void stepProgress() override { StepProgressTracking(); }
    void progressFile(const std::string& path) override;
    void endProgress() override { EndProgressTracking(); }
    bool cancelRequested() const override;

    std::array<QGroupBox*, kImgTypeCount> groups_{};
    std::array<QListWidget*, kImgTypeCount> lists_{};
    std::unique_ptr<Catalogue> catalogue_;
    QListWidget* popupTarget_ = nullptr;
    TPreviewForm* preview_ = nullptr; // a child window, owned as such
    // Operations under way with the progress window, and a close asked for meanwhile.
    int busy_ = 0;
    bool closeWhenIdle_ = false;
    // How much the fifth column widened the window.
    int widthAdded_ = 0;
};

extern TPelmoraForm* PelmoraForm;

} // namespace pelmora
