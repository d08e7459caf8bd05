#include "gui/import/ImportFormUnit.h"
#include "gui/main/AddModeUnit.h"

#include "gui/project/ProjectsComboUnit.h"
#include "gui/services/RadioGroup.h"
#include "platform/Exceptions.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// The folder gets nothing but an RPG_RT.ini, which is enough for the form to list it as a project.
// Callers use the same word for folder and title, so a check of the list doesn't tell which of the
// two is displayed.
void makeProject(const fs::path& folder, const std::string& title) {
    fs::create_directories(folder);
    std::ofstream(folder / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=" << title << "\r\n";
}

QStringList captions(const QComboBox& combo) {
    QStringList list;
    for (int i = 0; i < combo.count(); ++i) {
        list << combo.itemText(i);
    }
    return list;
}

// A Wine prefix whose registry points the editor at <temp>/default, holding one project.
class ImportFormTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so dir_ already exists when
    // prefixEnv_ takes its path. Moving prefixEnv_ above dir_ would read a directory object that
    // isn't built yet.
    ImportFormTest() : prefixEnv_("WINEPREFIX", (dir_ / "prefix").c_str()) {
        fs::create_directories(dir_ / "prefix" / "dosdevices");
        fs::create_directory_symlink(dir_.path(), dir_ / "prefix" / "dosdevices" / "z:");
        // The registry file escapes backslashes itself, so they are doubled once for the file and
        // once more for C++: the text written is "Z:\\default\\", quotes included.
        writeRegistry("\"Z:\\\\default\\\\\"");
        makeProject(dir_ / "default" / "Quest", "Quest");
    }

    // The value goes in as given, quotes and all, so a test can also write one that isn't a
    // string. Each call replaces the whole file; it has to come before the form is made to have an
    // effect on it.
    void writeRegistry(const std::string& value) {
        std::ofstream(dir_ / "prefix" / "user.reg")
            << "WINE REGISTRY Version 2\n\n[Software\\\\ASCII\\\\RPG2000] 1\n"
            << "\"ApplicationPath\"=" << value << "\n";
    }

    QRadioButton* item(RadioGroup* group, int index) const {
        // Relies on the group's buttons being found in the order of their indices. The index must
        // exist, as at() doesn't tolerate one out of range.
        return group->findChildren<QRadioButton*>().at(index);
    }

    test::TempDir dir_;
    test::ScopedEnv prefixEnv_;
    test::ScriptedDialogs dialogs;
    // Holds a reference to dialogs and so stays declared after it: it is then set up later and
    // torn down earlier.
    ScopedModalDialogs scoped{dialogs};
};

} // namespace

// The places were laid out for another platform's narrower font and buttons; in the
// program's one typeface no caption may be cut: labels, check boxes, radio buttons and
// group titles alike.
TEST_F(ImportFormTest, EveryCaptionFitsItsPlaceInTheDialogs) {
    TImportForm importForm;
    TAddModeForm addModeForm;
    for (QDialog* dialog :
         {static_cast<QDialog*>(&importForm), static_cast<QDialog*>(&addModeForm)}) {
        dialog->show();
        EXPECT_EQ(dialog->font(), QApplication::font()) << "one typeface for all windows";
        auto buttons = dialog->findChildren<QAbstractButton*>();
        // Push buttons are left out, since their size hint includes a frame and margins and says
        // little about whether the caption is cut. Check boxes and radio buttons remain.
        buttons.removeIf(
            [](QAbstractButton* b) { return qobject_cast<QPushButton*>(b) != nullptr; });
        // Keeps the loop below from passing on an empty list.
        EXPECT_GE(buttons.size(), 2);
        for (QAbstractButton* button : buttons) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        }
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
            // The ampersand marks the shortcut key and isn't drawn, so it must not count towards
            // the width.
            const QString title = QString(group->title()).remove(QLatin1Char('&'));
            EXPECT_LT(group->fontMetrics().horizontalAdvance(title), group->width())
                << title.toStdString();
        }
    }
}

TEST_F(ImportFormTest, ControlsStartWithTheirCaptionsPlacesAndDefaults) {
    TImportForm form;
    EXPECT_EQ(form.windowTitle(), "Set Import options");
    EXPECT_EQ(form.size(), QSize(345, 303));
    // Equal limits mean that the window can't be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // Each place is relative to the widget's own parent, not to the window: DitherLbl at (8, 46)
    // lies inside ColorGrp, and both compression groups can stand at (4, 4) as they are on
    // different pages.
    const std::tuple<QWidget*, QRect, QString> controls[] = {
        {form.ProjectLbl, {8, 13, 84, 13}, "&Select project:"},
        {form.ProjectsCombo, {96, 8, 208, 22}, ""},
        {form.ProjDirBtn, {314, 8, 23, 22}, "..."},
        {form.ColorGrp, {8, 38, 329, 87}, "Color &reduction"},
        {form.PaletteBox, {72, 17, 249, 21}, ""},
        {form.DitherLbl, {8, 46, 60, 13}, "Dithering:"},
        {form.DitherTypeBox, {72, 42, 249, 21}, ""},
        {form.ExactColorsChBx,
         {8, 66, 317, 17},
         "Keep exact colors of images with 256 colors or fewer"},
        {form.TransGrp, {8, 133, 329, 78}, "&Transparent Color"},
        {form.FileTypeGrp, {8, 219, 121, 41}, "Import &file type"},
        {form.PropControl, {192, 213, 145, 51}, ""},
        {form.PNGPropsGrp, {4, 4, 137, 41}, "PNG com&pression"},
        {form.PNGCompTrack, {8, 16, 121, 17}, ""},
        {form.XYZPropsGrp, {4, 4, 137, 41}, "XYZ com&pression"},
        {form.XYZCompTrack, {8, 16, 121, 17}, ""},
        {form.OkBtn, {180, 271, 73, 25}, "&OK"},
        {form.CancelBtn, {264, 271, 73, 25}, "&Cancel"},
    };
    // The caption is compared only for labels, group boxes and buttons. For the combo boxes,
    // sliders and page stack the empty string is just a filler that nothing reads.
    for (const auto& [widget, geometry, caption] : controls) {
        EXPECT_EQ(widget->geometry(), geometry) << widget->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), caption);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_EQ(group->title(), caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), caption);
        }
    }
    EXPECT_EQ(form.ProjectLbl->buddy(), form.ProjectsCombo);
    EXPECT_FALSE(form.ProjectsCombo->ShowFolderInfo());
    EXPECT_EQ(captions(*form.DitherTypeBox),
              QStringList({"Don't dither", "Floyd-Steinberg", "Stucki", "Sierra",
                           "Jarvis, Judice & Ninke", "Stevenson & Arche", "Burkes"}));
    EXPECT_FALSE(form.DitherTypeBox->isEditable());
    // Floyd-Steinberg. The row number is also the dither kind that settings() returns, so the
    // order of the captions above matters.
    EXPECT_EQ(form.DitherTypeBox->currentIndex(), 1);
    EXPECT_EQ(item(form.TransGrp, 0)->text(), "Choose transparent color during conversion");
    EXPECT_EQ(item(form.TransGrp, 1)->text(), "Save first palette entry as transparent color");
    EXPECT_EQ(item(form.TransGrp, 2)->text(), "Keep the image's own transparency");
    EXPECT_EQ(form.TransGrp->itemIndex(), 0);
    EXPECT_EQ(captions(*form.PaletteBox),
              QStringList({"Classic (octree with system colors)", "Best quality"}));
    EXPECT_EQ(form.PaletteBox->currentIndex(), 0);
    EXPECT_TRUE(form.ExactColorsChBx->isChecked());
    EXPECT_EQ(item(form.FileTypeGrp, 0)->text(), ".png");
    EXPECT_EQ(item(form.FileTypeGrp, 1)->text(), ".xyz");
    EXPECT_EQ(item(form.FileTypeGrp, 0)->y(), item(form.FileTypeGrp, 1)->y()); // two columns
    EXPECT_EQ(form.FileTypeGrp->itemIndex(), 0);
    EXPECT_EQ(form.PNGCompTrack->minimum(), 0);
    EXPECT_EQ(form.PNGCompTrack->maximum(), 9);
    EXPECT_EQ(form.PNGCompTrack->value(), 9);
    EXPECT_EQ(form.XYZCompTrack->minimum(), 0);
    EXPECT_EQ(form.XYZCompTrack->maximum(), 3);
    EXPECT_EQ(form.XYZCompTrack->value(), 3);
    EXPECT_TRUE(form.OkBtn->isDefault());
}

TEST_F(ImportFormTest, EveryControlIsNamedAndTabOrderFollowsTheLayout) {
    TImportForm form;
    // isVisible() is false for all controls until the window is shown, and the chain below would
    // stay empty.
    form.show();
    std::vector<QWidget*> chain;
    QWidget* w = form.ProjectsCombo;
    // The focus chain is a ring, so the walk ends when it is back at its first widget. That one is
    // tested too, because the condition comes last.
    do {
        // Widgets that don't take Tab and those on the hidden page drop out here. That is why the
        // expected list has PNGCompTrack but not XYZCompTrack: the form starts with .png.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisible()) {
            chain.push_back(w);
        }
        w = w->nextInFocusChain();
    } while (w != form.ProjectsCombo);
    const std::vector<QWidget*> expected = {form.ProjectsCombo,
                                            form.ProjDirBtn,
                                            form.PaletteBox,
                                            form.DitherTypeBox,
                                            form.ExactColorsChBx,
                                            item(form.TransGrp, 0),
                                            item(form.TransGrp, 1),
                                            item(form.TransGrp, 2),
                                            item(form.FileTypeGrp, 0),
                                            item(form.FileTypeGrp, 1),
                                            form.PNGCompTrack,
                                            form.OkBtn,
                                            form.CancelBtn};
    EXPECT_EQ(chain, expected);
    for (QWidget* control : form.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(control);
        if (button != nullptr || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QSlider*>(control)) {
            // A button may do with its own text, but a combo box or slider has none to offer and
            // needs an accessible name.
            EXPECT_FALSE(control->accessibleName().isEmpty() &&
                         (button == nullptr || button->text().isEmpty()))
                << control->objectName().toStdString();
        }
    }
}

TEST_F(ImportFormTest, CompressionPageFollowsTheFileTypeAndChoicesLast) {
    TImportForm form;
    form.show();
    EXPECT_EQ(form.PropControl->currentWidget(), form.PNGPropSheet);
    item(form.FileTypeGrp, 1)->click();
    EXPECT_EQ(form.PropControl->currentWidget(), form.XYZPropSheet);
    EXPECT_EQ(form.XYZCompTrack->value(), 3);
    // Set while the XYZ page is in front, to show that a slider on a hidden page keeps its value
    // as well.
    form.PNGCompTrack->setValue(4);
    form.DitherTypeBox->setCurrentIndex(dkBurkes);
    // Puts the focus away from the first control, so that the check after the second show() proves
    // it was moved back.
    form.DitherTypeBox->setFocus(); // the focus left where the user was last
    item(form.TransGrp, 1)->click();
    form.CancelBtn->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // The same form is shown again after Cancel. The choices made before must still be there: the
    // XYZ page, level 4 for PNG, the dither kind and the transparency; only the focus starts
    // afresh.
    form.show();
    EXPECT_EQ(form.PropControl->currentWidget(), form.XYZPropSheet);
    item(form.FileTypeGrp, 0)->click();
    EXPECT_EQ(form.PropControl->currentWidget(), form.PNGPropSheet);
    EXPECT_EQ(form.PNGCompTrack->value(), 4);
    EXPECT_EQ(form.ProjectsCombo->currentIndex(), 0);
    // The window's focus child, which its controls get when it becomes active.
    EXPECT_EQ(form.focusWidget(), form.ProjectsCombo);
    form.OkBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    const ImportSettings settings = form.settings();
    // Dithering and transparency were picked before Cancel and never touched again, so they arrive
    // here from the first showing. Both levels are kept whatever the file type: 4 for PNG as set,
    // 3 for XYZ as it started.
    EXPECT_EQ(settings.ditherKind, dkBurkes);
    EXPECT_EQ(settings.transparent.kind, TransparentChoice::firstEntry);
    EXPECT_EQ(settings.fileType, TImportFileType::png);
    EXPECT_EQ(settings.levelOf(TImportFileType::png), 4);
    EXPECT_EQ(settings.levelOf(TImportFileType::xyz), 3);
    // Both sides are made canonical because the form reaches the folder through the z: link, and
    // the two spellings of the path may differ.
    EXPECT_EQ(fs::canonical(settings.projectFolder), fs::canonical(dir_ / "default" / "Quest"));
}

TEST_F(ImportFormTest, PaletteExactColorsAndOwnTransparencyReachTheSettings) {
    // The first three fields are what is set in the form, the last three what settings() must make
    // of it.
    struct Row {
        int transparency;
        int palette;
        bool exact;
        TransparentChoice::Kind kind;
        TPaletteQuality quality;
        TReduceMode reduce;
    };
    // The first row equals the form's defaults. The other two share a palette but differ in the
    // check box, so a mix-up of quality and reduce would show.
    const Row rows[] = {
        {0, 0, true, TransparentChoice::choose, TPaletteQuality::classic,
         TReduceMode::exactWhenFits},
        {2, 1, false, TransparentChoice::fromSource, TPaletteQuality::best, TReduceMode::always},
        {1, 1, true, TransparentChoice::firstEntry, TPaletteQuality::best,
         TReduceMode::exactWhenFits},
    };
    TImportForm form;
    // One form serves all rows, so each row sets all three controls; otherwise a value left from
    // the row before could pass for the right one. OK is never pressed: settings() reads the
    // controls as they stand.
    for (const Row& row : rows) {
        item(form.TransGrp, row.transparency)->click();
        form.PaletteBox->setCurrentIndex(row.palette);
        form.ExactColorsChBx->setChecked(row.exact);
        const ImportSettings settings = form.settings();
        EXPECT_EQ(settings.transparent.kind, row.kind) << row.transparency;
        EXPECT_EQ(settings.quality, row.quality) << row.palette;
        EXPECT_EQ(settings.reduce, row.reduce) << row.exact;
    }
}

// A screen reader's or voice control's toggle changes the state without a click; it must
// have the click's effect all the same.
TEST_F(ImportFormTest, AnAccessibilityToggleActsAsAClick) {
    TImportForm form;
    form.show();
    // The assertions return from the lambda alone, not from the test; the checks after each call
    // still run.
    const auto toggle = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    toggle(item(form.FileTypeGrp, 1));
    EXPECT_EQ(form.FileTypeGrp->itemIndex(), 1);
    EXPECT_EQ(form.PropControl->currentWidget(), form.XYZPropSheet);
    toggle(item(form.FileTypeGrp, 0));
    EXPECT_EQ(form.PropControl->currentWidget(), form.PNGPropSheet);
    // The box starts checked, so one toggle clears it and the mode goes from exactWhenFits to
    // always.
    toggle(form.ExactColorsChBx);
    EXPECT_EQ(form.settings().reduce, TReduceMode::always);
}

// Assistive technology picks a combo box item through the item's toggle action: the box
// takes it, as it does a click; the list's own cursor moving (hover, arrow keys) does not.
TEST_F(ImportFormTest, CombosTakeAnItemPickedThroughTheAccessibilityBus) {
    TImportForm form;
    form.show();
    const auto pick = [](QComboBox* box, int row) {
        // The first accessible child of a combo box is its list, and the list's children are the
        // rows.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box)->child(0);
        ASSERT_NE(list, nullptr);
        QAccessibleInterface* item = list->child(row);
        ASSERT_NE(item, nullptr);
        // Makes sure that the child is the row meant before acting on it; a shifted child number
        // would otherwise pick a neighbour.
        EXPECT_EQ(item->text(QAccessible::Name), box->itemText(row));
        item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    pick(form.PaletteBox, 1);
    EXPECT_EQ(form.settings().quality, TPaletteQuality::best);
    pick(form.DitherTypeBox, 3);
    EXPECT_EQ(form.settings().ditherKind, 3);
    // Back to the first row, so that a pick is seen to work downwards and upwards and row 0 isn't
    // taken for "nothing chosen".
    pick(form.DitherTypeBox, 0);
    EXPECT_EQ(form.settings().ditherKind, 0);

    // Browsing the open list changes nothing until it is chosen.
    form.PaletteBox->showPopup();
    // Moves the list's cursor to row 0 while the box holds row 1 from the pick above. The two must
    // differ for the check to mean something.
    form.PaletteBox->view()->setCurrentIndex(form.PaletteBox->model()->index(0, 0));
    EXPECT_EQ(form.PaletteBox->currentIndex(), 1);
    form.PaletteBox->hidePopup();
}

TEST_F(ImportFormTest, EscClosesWithoutOk) {
    TImportForm form;
    form.show();
    // The key goes to the form itself, so no control has a chance to take it first.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(ImportFormTest, FolderChooserChangesTheProjectList) {
    makeProject(dir_ / "games" / "Saga", "Saga");
    fs::create_directories(dir_ / "empty");
    TImportForm form;
    const QString start = form.ProjectsCombo->ProjectsDir();
    // One answer per click, in this order: a cancelled chooser, a folder with one project, a
    // folder with none.
    dialogs.folderAnswers = {std::nullopt, QString::fromStdString((dir_ / "games").string()),
                             QString::fromStdString((dir_ / "empty").string())};
    form.ProjDirBtn->click();
    // Cancelling keeps both the folder and its list.
    EXPECT_EQ(form.ProjectsCombo->ProjectsDir(), start);
    EXPECT_EQ(captions(*form.ProjectsCombo), QStringList{"Quest"});
    form.ProjDirBtn->click();
    EXPECT_EQ(captions(*form.ProjectsCombo), QStringList{"Saga"});
    form.ProjDirBtn->click();
    // The old entries must go when the new folder has no project, or OK would import into a
    // project outside the chosen folder.
    EXPECT_EQ(form.ProjectsCombo->count(), 0);
    // The cancelled chooser counts too, as each click asks once.
    ASSERT_EQ(dialogs.folderPrompts.size(), 3u);
    EXPECT_EQ(dialogs.folderPrompts[0],
              "Choose folder which contains the project you want to import to. This is the "
              "folder above the one containing RPG_RT.exe.");
}

TEST_F(ImportFormTest, OkWithoutAProjectSaysHowToChooseOne) {
    fs::create_directories(dir_ / "empty");
    TImportForm form;
    dialogs.folderAnswers = {QString::fromStdString((dir_ / "empty").string())};
    // Empties the project list, as the fixture's default folder would otherwise offer Quest.
    form.ProjDirBtn->click();
    form.show();
    form.OkBtn->click();
    // The refusal leaves the form open, so that the user can choose a folder and press OK again.
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, kInformationCaption);
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(kNoProjectSelectedText));
    // The message must name the folder button by its caption, "...", so the two have to change
    // together.
    EXPECT_TRUE(dialogs.messages[0].text.contains("\"...\""));
    // With no project there is no valid target folder, and settings() throws instead of returning
    // one that is empty. Callers should ask for it only after the form was accepted.
    EXPECT_THROW(form.settings(), Exception);
}

TEST_F(ImportFormTest, BadRegistryValueStartsInTheInstallationFolder) {
    // A binary value in place of a quoted path. It replaces the fixture's entry and must be
    // written before the form is built.
    writeRegistry("hex:01,02");
    const fs::path installation =
        dir_ / "prefix" / "drive_c" / "Program Files" / "ASCII" / "RPG Maker";
    // Legend exists only in this folder, so seeing it in the list proves that the fallback was
    // used and not <temp>/default, which holds Quest.
    makeProject(installation / "Legend", "Legend");
    std::unique_ptr<TImportForm> form;
    // Built on the heap so that the form can be created inside the assertion and still be there
    // for the checks after it.
    ASSERT_NO_THROW(form = std::make_unique<TImportForm>());
    EXPECT_EQ(fs::path(form->ProjectsCombo->ProjectsDir().toStdString()), installation);
    EXPECT_EQ(captions(*form->ProjectsCombo), QStringList{"Legend"});
}
