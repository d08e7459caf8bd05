#pragma once

#include "catalogue/ImgTypes.h"
#include "catalogue/PathList.h"

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;

namespace pelmora {

// The main window: one group box with a list box per category, the 2003 switch and the
// two buttons. Each list box carries its category number as its "Tag" property.
class TPelmoraForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth2000 = 585;
    static constexpr int kClientWidth2003 = 729;
    static constexpr int kClientHeight = 425;

    explicit TPelmoraForm(QWidget* parent = nullptr);
    ~TPelmoraForm() override;

    TImgTypes GetImgTypes(std::int32_t width, std::int32_t height) const {
        return pelmora::GetImgTypes(width, height);
    }
    TImgType GetImportantImgType(TImgTypes types) const {
        return pelmora::GetImportantImgType(types);
    }
    TImgType GetOtherImgType(TImgTypes types) const { return pelmora::GetOtherImgType(types); }

    QGroupBox* group(TImgType t) const { return groups_.at(std::size_t(t)); }
    QListWidget* list(TImgType t) const { return lists_.at(std::size_t(t)); }
    // The category of a list box: its tag.
    static TImgType listType(const QWidget* list);
    TPathList& pathList(TImgType t) const { return *paths_.at(std::size_t(t)); }

    // Client width 585 or 729; the anchored controls keep their distance to the right edge.
    void setClientWidth(int width);

    QCheckBox* Maker2k3ChBx = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* PerformBtn = nullptr;
    QMenu* ListPopup = nullptr;
    QMenu* SystemPopup = nullptr;
    QAction* MIAddImages = nullptr;
    QAction* MIRemoveImages = nullptr;
    QMenu* MIMoveTo = nullptr;
    QAction* MIM = nullptr;
    QAction* MIAbout = nullptr;
    // The "Move to..." items, indexed by category (2 to 17).
    std::array<QAction*, kImgTypeCount> moveToItems{};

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
    void MIClick();

protected:
    // Shared handlers of all list boxes; they act on the list box that raised them.
    virtual void ListDblClick(QListWidget* list);
    virtual void ListKeyDown(QListWidget* list, QKeyEvent* event, bool& handled);
    virtual void ListDragOver(QListWidget* target, QDropEvent* event, bool& accept);
    virtual void ListDragDrop(QObject* target, QListWidget* source);
    virtual void ListPopupPopup(QListWidget* list);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void createGroups();
    void createBottomRow();
    void createListPopup();
    void createSystemPopup();
    void wireList(QListWidget* list);

    std::array<QGroupBox*, kImgTypeCount> groups_{};
    std::array<QListWidget*, kImgTypeCount> lists_{};
    std::array<std::unique_ptr<TPathList>, kImgTypeCount> paths_;
    QListWidget* popupTarget_ = nullptr;
};

extern TPelmoraForm* PelmoraForm;

} // namespace pelmora
