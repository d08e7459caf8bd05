#pragma once

#include "catalogue/ImgTypes.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace pelmora {

class PaletteView;
class PreviewModel;
class TImportForm;
class ZoomedImage;

// The preview window: one file of a list beside what the game will show of it, with the
// options the import dialog holds. A thin view of PreviewModel; it follows the dialog's
// option changes and moves through the list with Right and Left.
class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(TImportForm& options, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // Shows file `current` of the list of `category`, and the window.
    void showFiles(TImgType category, std::vector<std::string> paths, int current);

    PreviewModel& model() const { return *model_; }

    QLabel* SourceLbl = nullptr;
    QScrollArea* SourceBox = nullptr;
    ZoomedImage* SourceImage = nullptr;
    QLabel* ResultLbl = nullptr;
    QScrollArea* ResultBox = nullptr;
    ZoomedImage* ResultImage = nullptr;
    QLabel* PaletteLbl = nullptr;
    PaletteView* PaletteGrid = nullptr;
    QLabel* EntryZeroLbl = nullptr;
    QLabel* FactsLbl = nullptr;
    QLabel* ZoomLbl = nullptr;
    QComboBox* ZoomBox = nullptr;
    QPushButton* OptionsBtn = nullptr;
    QPushButton* PreviousBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

signals:
    // The file in view is now entry `index` of the list of `category`.
    void movedTo(TImgType category, int index);

private:
    void createViews();
    void createBottomRow();
    void createKeys();
    QScrollArea* createImageBox(ZoomedImage*& image, const QString& name);
    void OptionsBtnClick();
    void ZoomBoxChange();
    void showFile();
    void showPreview();
    void showFailure(const QString& message);

    TImportForm& options_;
    PreviewModel* model_ = nullptr;
};

} // namespace pelmora
