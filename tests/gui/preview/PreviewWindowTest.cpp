// The preview window through its real widgets: opened from a list, moved through with the
// keyboard, following the import dialog, and showing exactly what the import writes.
#include "gui/import/ImportFormUnit.h"
#include "gui/main/PelmoraUnit.h"
#include "gui/preview/PreviewModel.h"
#include "gui/preview/PreviewUnit.h"
#include "gui/preview/PreviewViews.h"
#include "gui/services/RadioGroup.h"
#include "import/Conversion.h"
#include "import/SourceImage.h"
#include "support/ImageFiles.h"
#include "support/LibpngReader.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// How long a conversion off the window's thread may take: far above any plausible slowness.
constexpr int kPatienceMs = 600000;

class PreviewWindowTest : public test::ProgramWindowsWithProject {
protected:
    void add(TImgType category, std::initializer_list<const char*> sources) {
        QStringList files;
        for (const char* source : sources) {
            files.append(QString::fromStdString((test::sampleFile(source)).string()));
        }
        main.AddItems(files, category);
        ASSERT_EQ(main.CountItems(category), int(sources.size()));
    }
    // Space on the list's current entry, as a user opens the preview.
    TPreviewForm& openWithSpace(TImgType category, int row) {
        QListWidget* list = main.list(category);
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
        return waitForPreview();
    }
    TPreviewForm& waitForPreview() {
        TPreviewForm* form = main.previewForm();
        EXPECT_NE(form, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->model().busy(); }, kPatienceMs));
        return *form;
    }
    const ImportPreview& shown() {
        const ImportPreview* preview = waitForPreview().model().preview();
        EXPECT_NE(preview, nullptr) << waitForPreview().FactsLbl->text().toStdString();
        return *preview;
    }
};

// The game's view in the window: index 0 see-through but in the opaque backgrounds, every
// other pixel its palette colour.
void expectEngineView(const QImage& view, const ImportPreview& preview) {
    const Bitmap& result = preview.result;
    ASSERT_EQ(view.format(), QImage::Format_Indexed8);
    ASSERT_EQ(view.size(), QSize(result.width(), result.height()));
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            ASSERT_EQ(view.pixelIndex(x, y), int(result.pixelIndex(x, y))) << x << "," << y;
        }
    }
    for (std::size_t i = 0; i < result.palette().size(); ++i) {
        const Color c = result.palette()[i].color();
        const QRgb drawn = i == 0 && preview.indexZeroSeeThrough()
                               ? qRgba(0, 0, 0, 0)
                               : qRgb(redOf(c), greenOf(c), blueOf(c));
        ASSERT_EQ(view.color(int(i)), drawn) << "entry " << i;
    }
}

// The indices and palette the preview shows are libpng's reading of the written file.
void expectSameAsLibpng(const Bitmap& result, const std::vector<std::uint8_t>& file) {
    const test::DecodedPng png = test::decodeWithLibpng(file);
    ASSERT_EQ(png.palette.size(), result.palette().size());
    for (std::size_t i = 0; i < png.palette.size(); ++i) {
        const Color c = result.palette()[i].color();
        ASSERT_EQ(png.palette[i], (std::array<std::uint8_t, 3>{redOf(c), greenOf(c), blueOf(c)}));
    }
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            ASSERT_EQ(png.pixels[std::size_t(y) * png.width + std::size_t(x)],
                      result.pixelIndex(x, y));
        }
    }
}

struct PreviewCase {
    const char* name;
    const char* source;
    TImgType category;
    int fileType;     // the dialog's item: 0 png, 1 xyz
    int transparency; // 0 chooser's start, 1 first entry, 2 own transparency
    bool exactColors;
    int palette; // 0 classic, 1 best quality
};

const PreviewCase kCases[] = {
    {"RgbaSpriteOwn", "pngsuite/basn6a08.png", itPicture, 0, 2, true, 0},
    {"RgbaSpriteFirstEntryBest", "pngsuite/basn6a08.png", itPicture, 0, 1, false, 1},
    {"IndexedResourceOwn", "rpgmaker/easyrpg-rtp/CharSet/Template.png", itCharSet, 0, 2, true, 0},
    {"IndexedResourceReducedXyz", "rpgmaker/easyrpg-rtp/CharSet/Template.png", itCharSet, 1, 1,
     false, 0},
    {"PhotographClassic", "jpeg/ljt_testorig.jpg", itPicture, 0, 0, true, 0},
    {"PhotographBestXyz", "jpeg/ljt_testorig.jpg", itPicture, 1, 2, true, 1},
    {"OpaqueBackground", "rpgmaker/easyrpg-rtp/Title/Title1.png", itTitle, 0, 2, true, 0},
};

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

class PreviewEqualsImportTest : public PreviewWindowTest,
                                public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewEqualsImportTest, ShowsTheEngineViewOfExactlyTheBytesTheImportWrites) {
    const PreviewCase& c = GetParam();
    add(c.category, {c.source});
    ImportForm->FileTypeGrp->setItemIndex(c.fileType);
    ImportForm->TransGrp->setItemIndex(c.transparency);
    ImportForm->ExactColorsChBx->setChecked(c.exactColors);
    ImportForm->PaletteBox->setCurrentIndex(c.palette);
    TPreviewForm& form = openWithSpace(c.category, 0);
    const ImportPreview& preview = shown();
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Preview - ") + QString::fromStdString(fs::path(c.source).filename()));
    expectEngineView(form.ResultImage->image(), preview);
    EXPECT_EQ(form.PaletteGrid->colors().size(), qsizetype(preview.result.palette().size()));

    // The window's own import, with the options the dialog holds.
    dialogs.dialogAnswers.push_back([](QDialog&) { return true; });
    main.PerformBtn->click();
    const fs::path written =
        project / imgTypeFolder(c.category) /
        (fs::path(c.source).stem().string() + (c.fileType == 0 ? ".png" : ".xyz"));
    const std::vector<std::uint8_t> file = test::readFileBytes(written);
    EXPECT_EQ(file, preview.bytes) << "the preview's bytes differ from " << written;
    if (c.fileType == 0) {
        expectSameAsLibpng(preview.result, file);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, PreviewEqualsImportTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewWindowTest, MovesThroughTheListWithTheKeyboardAndCloses) {
    add(itPicture, {"pngsuite/basn6a08.png", "jpeg/ljt_testorig.jpg", "gif/giflib_porsche.gif"});
    QListWidget* list = main.list(itPicture);
    list->setCurrentRow(0);
    main.setPopupTarget(list);
    main.ListPopupPopup(list);
    ASSERT_TRUE(main.MIPreview->isEnabled());
    main.MIPreview->trigger();
    TPreviewForm& form = waitForPreview();
    ASSERT_TRUE(form.isVisible());
    const auto title = [&] { return form.windowTitle(); };
    EXPECT_EQ(title(), QStringLiteral("Preview - basn6a08.png"));
    EXPECT_FALSE(form.PreviousBtn->isEnabled());

    QTest::keyClick(&form, Qt::Key_Right);
    EXPECT_EQ(title(), QStringLiteral("Preview - ljt_testorig.jpg"));
    // The key returns at once; the result comes later through the event loop.
    EXPECT_TRUE(form.model().busy());
    EXPECT_EQ(form.FactsLbl->text(), QStringLiteral("Converting ljt_testorig.jpg ..."));
    EXPECT_EQ(list->currentRow(), 1) << "the list follows the preview";
    form.NextBtn->click();
    EXPECT_EQ(title(), QStringLiteral("Preview - giflib_porsche.gif"));
    EXPECT_FALSE(form.NextBtn->isEnabled());
    QTest::keyClick(&form, Qt::Key_Right); // the end stays the end
    EXPECT_EQ(form.model().current(), 2);
    QTest::keyClick(&form, Qt::Key_Left);
    EXPECT_EQ(title(), QStringLiteral("Preview - ljt_testorig.jpg"));
    const ImportPreview& preview = shown();
    EXPECT_EQ(preview.sourcePath, (test::sampleFile("jpeg/ljt_testorig.jpg")).string());

    // Zoom from the keyboard: the combo box by its mnemonic, then Down.
    QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
    ASSERT_TRUE(form.ZoomBox->hasFocus());
    QTest::keyClick(form.ZoomBox, Qt::Key_Down);
    EXPECT_EQ(form.ResultImage->size(), QSize(227 * 2, 149 * 2));
    const QScrollBar* across = form.ResultBox->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    EXPECT_NEAR(across->value(), across->maximum() / 2, 1) << "the zoom keeps the middle";
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    ImportForm->PaletteBox->setCurrentIndex(1);
    EXPECT_FALSE(form.model().busy()) << "a closed preview converts nothing";
}

TEST_F(PreviewWindowTest, FollowsTheImportOptionsAndKeepsOnlyTheLatest) {
    add(itPicture, {"jpeg/ljt_testorig.jpg"});
    ImportForm->TransGrp->setItemIndex(2); // own transparency: a photograph has none
    TPreviewForm& form = openWithSpace(itPicture, 0);
    ASSERT_NE(form.model().preview(), nullptr);
    EXPECT_TRUE(form.FactsLbl->text().contains(QStringLiteral("transparent none")))
        << form.FactsLbl->text().toStdString();
    const std::vector<std::uint8_t> before = shown().bytes;

    // Two changes in a row: the preview ends with the second, whatever the first left.
    ImportForm->PaletteBox->setCurrentIndex(1);
    ImportForm->TransGrp->setItemIndex(1);
    const ImportPreview& after = shown();
    EXPECT_NE(after.bytes, before);
    EXPECT_EQ(after.bytes, convertSourceImage(loadSourceImage(after.sourcePath),
                                              ImportForm->conversionSettings()));
    EXPECT_TRUE(form.FactsLbl->text().contains(QStringLiteral("the first palette entry")))
        << form.FactsLbl->text().toStdString();
    EXPECT_TRUE(form.FactsLbl->text().contains(QStringLiteral("PSNR")));
}

// A move to the next file while the first is still converted: the first one's result comes
// in first, after the move, and is dropped; the only preview shown is the file in view.
TEST(PreviewModel, AResultForAFileNoLongerInViewIsDropped) {
    PreviewModel model([] { return ImportSettings{}; });
    const std::vector<std::string> files = {test::sampleFile("photos/jpeg/kodim01.jpg").string(),
                                            test::sampleFile("jpeg/ljt_testorig.jpg").string()};
    std::vector<std::string> shown;
    QObject::connect(&model, &PreviewModel::previewReady,
                     [&] { shown.push_back(model.preview()->sourcePath); });
    model.setFiles(itPicture, files, 0); // the first conversion starts at once
    model.next();                        // before its result can come in
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.busy(); }, kPatienceMs));
    EXPECT_EQ(shown, std::vector<std::string>{files[1]});
}

TEST_F(PreviewWindowTest, NothingToPreviewInAnEmptyListAndAFileThatFailsSaysWhy) {
    main.setPopupTarget(main.list(itPicture));
    main.ListPopupPopup(main.list(itPicture));
    EXPECT_FALSE(main.MIPreview->isEnabled());
    QTest::keyClick(main.list(itPicture), Qt::Key_Space);
    EXPECT_EQ(main.previewForm(), nullptr);

    test::writeBmp(dir / "gone.bmp", 100, 100);
    main.AddItems({QString::fromStdString((dir / "gone.bmp").string())}, itMonster);
    fs::remove(dir / "gone.bmp");
    TPreviewForm& form = openWithSpace(itMonster, 0);
    EXPECT_EQ(form.model().preview(), nullptr);
    EXPECT_TRUE(form.FactsLbl->text().contains(QStringLiteral("gone.bmp")))
        << form.FactsLbl->text().toStdString();
}

// Every caption and button shows whole in the window's first size, every control has a
// name, and Tab goes through the controls in the order of the layout.
TEST_F(PreviewWindowTest, CaptionsShowWholeAndTabOrderFollowsTheLayout) {
    add(itCharSet, {"rpgmaker/easyrpg-rtp/CharSet/Template.png"});
    TPreviewForm& form = openWithSpace(itCharSet, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(w);
        if ((qobject_cast<QLabel*>(w) || button != nullptr) && w->isVisible()) {
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
        }
        if ((button != nullptr || qobject_cast<QComboBox*>(w) || w->focusPolicy() & Qt::TabFocus) &&
            w->isVisible()) {
            EXPECT_FALSE(w->accessibleName().isEmpty() &&
                         (button == nullptr || button->text().isEmpty()))
                << w->objectName().toStdString();
        }
    }
    std::vector<QWidget*> chain;
    QWidget* w = form.SourceBox;
    do {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->window() == &form) {
            chain.push_back(w);
        }
        w = w->nextInFocusChain();
    } while (w != form.SourceBox);
    const std::vector<QWidget*> expected = {form.SourceBox,  form.ResultBox,   form.ZoomBox,
                                            form.OptionsBtn, form.PreviousBtn, form.NextBtn,
                                            form.CloseBtn};
    EXPECT_EQ(chain, expected);
}

// A screen reader or voice control presses Next and picks a zoom as a user does.
TEST_F(PreviewWindowTest, WorksThroughTheAccessibilityBus) {
    add(itPicture, {"pngsuite/basn6a08.png", "jpeg/ljt_testorig.jpg"});
    TPreviewForm& form = openWithSpace(itPicture, 0);
    QAccessibleInterface* next = QAccessible::queryAccessibleInterface(form.NextBtn);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(QAccessible::Name), QStringLiteral("Next"));
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // An animated click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.model().current() == 1; }, kPatienceMs));
    QAccessibleInterface* zooms = QAccessible::queryAccessibleInterface(form.ZoomBox)->child(0);
    ASSERT_NE(zooms, nullptr);
    QAccessibleInterface* fourfold = zooms->child(2);
    ASSERT_NE(fourfold, nullptr);
    fourfold->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(form.SourceImage->zoom(), 4);
    EXPECT_EQ(waitForPreview().ResultImage->size(), QSize(227 * 4, 149 * 4));
}

} // namespace

// Added with sorting, sheets of the newer layouts go to the category they become; a picture
// too large for every category goes in where it is added to a list, and the preview shows
// each as the import makes it, saying what it was made from.
TEST_F(PreviewWindowTest, ArrangedFilesAreSortedAndPreviewedAsTheImportMakesThem) {
    const auto sheet = [&](const char* name, int width, int height, int frame) {
        test::writeWithLibpng(dir / name, width, height, 4, [&](int x, int) {
            const bool figure = x % frame >= frame / 4 && x % frame < frame - frame / 4;
            return std::array<std::uint8_t, 4>{200, std::uint8_t(x), 40,
                                               std::uint8_t(figure ? 255 : 0)};
        });
        return QString::fromStdString((dir / name).string());
    };
    const QString actor = sheet("Actor1.png", 384, 256, 32);
    const QString faces = sheet("Faces.png", 576, 288, 144);
    test::writeBmp(dir / "photo.bmp", 1280, 960);
    const QString photo = QString::fromStdString((dir / "photo.bmp").string());
    main.AddItems({actor, faces}, 0);
    main.AddItems({photo}, itTitle);
    const struct {
        TImgType category;
        int width, height;
        const char* from;
    } cases[] = {
        {itCharSet, 288, 256, "288 \u00d7 256 CharSet from 384x256 32x32 character sheet \u00b7"},
        {itFaceSet, 192, 192, "192 \u00d7 192 FaceSet from 576x288 144x144 face sheet \u00b7"},
        {itTitle, 320, 240, "320 \u00d7 240 Title from 1280x960 picture \u00b7"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(main.CountItems(c.category), 1) << c.from;
        TPreviewForm& form = openWithSpace(c.category, 0);
        const ImportPreview& preview = shown();
        EXPECT_EQ(preview.result.width(), c.width);
        EXPECT_EQ(preview.result.height(), c.height);
        EXPECT_TRUE(form.FactsLbl->text().startsWith(QString::fromUtf8(c.from)))
            << form.FactsLbl->text().toStdString();
        form.close();
    }
}
