#include "gui/import/TransChooseUnit.h"

#include "gui/import/TransChooseUnitImage.h"
#include "import/Conversion.h"
#include "import/ImportRun.h"
#include "import/TransparentChoice.h"
#include "support/LibpngReader.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace pelmora;

namespace {

QColor qcolor(Color c) {
    return {redOf(c), greenOf(c), blueOf(c)};
}

// The run's chooser is the form, as in the main window.
struct FormObserver : ImportRunObserver {
    TTransChooseForm& form;
    explicit FormObserver(TTransChooseForm& f) : form(f) {}
    std::optional<ChooserAnswer> chooseTransparency(const Bitmap& w, const ChooserOffer& offer,
                                                    const std::string&) override {
        return form.chooseTransparency(w, offer);
    }
};

ChooserAnswer colorAnswer(Color color) {
    return {ChooserAnswer::oneColor, color};
}

// The indexed CharSet of the free RTP, whose teal entry 0 the game leaves out.
const char* const kActor = "rpgmaker/easyrpg-rtp/CharSet/Actor1.png";

class TransChooseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImportSettings settings;
        settings.transparent.kind = TransparentChoice::choose; // as the run shows it
        Conversion conversion =
            decideConversion(loadSourceImage(test::sampleFile(kActor).string()), settings);
        working = std::move(conversion.working);
        offer = std::move(*conversion.chooser);
    }
    std::optional<ChooserAnswer> choose(const QWidget* owner = nullptr) {
        return form.chooseTransparency(*working, offer, owner);
    }

    // The first pixel whose colour differs from `other` and from entry 0's, which the sheet
    // leaves out by itself.
    QPoint pixelNotOf(Color other) const {
        const Color ground = working->palette()[0].color();
        for (int y = 0; y < working->height(); ++y) {
            for (int x = 0; x < working->width(); ++x) {
                if (working->pixel(x, y) != other && working->pixel(x, y) != ground) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }

    // Answers the chooser by clicking the points, then pressing OK or the close box.
    void answer(std::vector<QPoint> clicks, bool ok) {
        dialogs.dialogAnswers.push_back([clicks, ok](QDialog& dialog) {
            auto& form = dynamic_cast<TTransChooseForm&>(dialog);
            for (QPoint p : clicks) {
                QTest::mouseClick(form.Image, Qt::LeftButton, {}, p);
            }
            return ok;
        });
    }

    // `source` imported into `category` with the chooser asked, as the main window does it;
    // the output read back by libpng.
    test::DecodedPng importWithChooser(const std::filesystem::path& source, TImgType category) {
        FormObserver observer(form);
        test::TempDir temp;
        std::ofstream(temp / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
        ImportSettings settings;
        settings.projectFolder = temp.path().string();
        settings.transparent.kind = TransparentChoice::choose;
        ImportRun(settings, {{category, source.string()}}).run(observer);
        const std::string output =
            std::string(imgTypeFolder(category)) + "/" + source.stem().string() + ".png";
        return test::decodeWithLibpng(test::readFileBytes(temp / output));
    }

    std::unique_ptr<Bitmap> working;
    ChooserOffer offer;
    test::ScriptedDialogs dialogs;
    ScopedModalDialogs scoped{dialogs};
    TTransChooseForm form;
};

} // namespace

TEST_F(TransChooseTest, ResizableWindowWithLightBlueGroundAndAnchoredOk) {
    EXPECT_EQ(form.windowTitle(), "Choose transparent color");
    EXPECT_EQ(form.size(), QSize(560, 426));
    EXPECT_NE(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    form.show();
    for (QSize size : {QSize(560, 426), QSize(700, 300)}) {
        form.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.DescPanel->geometry(), QRect(0, size.height() - 40, size.width(), 40));
        EXPECT_EQ(form.OkBtn->geometry(), QRect(size.width() - 81, 8, 73, 25));
        EXPECT_EQ(form.NoColorBtn->geometry(), QRect(size.width() - 170, 8, 81, 25));
        EXPECT_EQ(form.ScrollBox1->geometry(), QRect(0, 0, size.width(), size.height() - 40));
    }
    EXPECT_EQ(form.ScrollBox1->viewport()->palette().color(QPalette::Window),
              QColor(208, 224, 240));
    EXPECT_TRUE(form.OkBtn->isDefault());
    EXPECT_EQ(form.OkBtn->text(), "&OK");
    EXPECT_EQ(form.NoColorBtn->text(), "&No color");
}

TEST_F(TransChooseTest, ImageShowsNaturalSizeWithTheClickedColorSeeThrough) {
    const Color first = working->palette()[0].color();
    const QPoint other = pixelNotOf(first);
    const Color clicked = working->pixel(other.x(), other.y());
    dialogs.dialogAnswers.push_back([&](QDialog&) {
        EXPECT_EQ(form.Image->pos(), QPoint(0, 0));
        EXPECT_EQ(form.Image->size(), QSize(working->width(), working->height()));
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, other);
        const QImage shown = form.ScrollBox1->viewport()->grab().toImage();
        const QPoint kept = pixelNotOf(clicked);
        EXPECT_EQ(shown.pixelColor(other), QColor(208, 224, 240));
        EXPECT_EQ(shown.pixelColor(kept), qcolor(working->pixel(kept.x(), kept.y())));
        return true;
    });
    form.show();
    EXPECT_EQ(choose(), colorAnswer(clicked));
}

TEST_F(TransChooseTest, LastClickCountsAndClicksOutsideDoNothing) {
    const QPoint a = pixelNotOf(working->palette()[0].color());
    const QPoint b = pixelNotOf(working->pixel(a.x(), a.y()));
    answer({a, b, QPoint(working->width() + 5, 3), QPoint(-1, 0)}, true);
    const ChooserAnswer last = colorAnswer(working->pixel(b.x(), b.y()));
    EXPECT_EQ(choose(), last);
    form.ImageClick({working->width(), 0});
    EXPECT_EQ(form.answer(), last);
}

// The close box gives nothing, whatever was clicked: the run keeps the start. OK at once
// confirms the start.
TEST_F(TransChooseTest, CloseBoxGivesNothingAndOkAtOnceTheStart) {
    QWidget owner;
    owner.setGeometry(300, 200, 400, 300);
    answer({pixelNotOf(working->palette()[0].color())}, false);
    EXPECT_EQ(choose(&owner), std::nullopt);
    // Centres of even sizes round down by up to a pixel.
    EXPECT_LE((form.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              2);
    answer({}, true);
    EXPECT_EQ(choose(), offer.start);
}

// The chooser says where it starts (the RTP sheet: its own teal entry 0, which the game
// leaves out) in its caption, its panel and to a screen reader on the button that has the focus.
// "No color" shows every pixel; a click on what the file leaves out by itself goes back.
TEST_F(TransChooseTest, SaysItsStartAndNoColorShowsEveryPixel) {
    const QString start = QStringLiteral("See-through: its palette entry 0, #009392");
    ASSERT_EQ(working->pixelIndex(0, 0), 0u) << "the sheet's corner is its ground";
    dialogs.dialogAnswers.push_back([&](QDialog&) {
        EXPECT_EQ(form.ChoiceLbl->text(), start);
        EXPECT_TRUE(form.windowTitle().endsWith(start)) << form.windowTitle().toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(form.OkBtn)->text(QAccessible::Description),
                  start);
        const QColor ground(208, 224, 240);
        EXPECT_EQ(form.ScrollBox1->viewport()->grab().toImage().pixelColor(0, 0), ground);
        QTest::mouseClick(form.NoColorBtn, Qt::LeftButton);
        EXPECT_EQ(form.answer(), ChooserAnswer{ChooserAnswer::noColor});
        EXPECT_EQ(form.ChoiceLbl->text(), "See-through: no color, every pixel shown");
        EXPECT_EQ(form.ScrollBox1->viewport()->grab().toImage().pixelColor(0, 0),
                  qcolor(working->pixel(0, 0)));
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(0, 0));
        EXPECT_EQ(form.answer(), offer.start) << "the ground is the sheet's own";
        return true;
    });
    EXPECT_EQ(choose(), offer.start);
}

// A click moves the pixel cursor and picks what is under it: one change to tell, told once
// (with the description the accessibility bus hears); a click that changes nothing tells
// nothing.
TEST_F(TransChooseTest, EachDescriptionChangeIsToldOnce) {
    const QPoint other = pixelNotOf(working->palette()[0].color());
    dialogs.dialogAnswers.push_back([&](QDialog&) {
        QSignalSpy told(form.Image, &TransparentImage::cursorChanged);
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, other);
        EXPECT_EQ(told.count(), 1);
        EXPECT_TRUE(form.Image->accessibleDescription().endsWith(", transparent"));
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, other);
        EXPECT_EQ(told.count(), 1);
        return true;
    });
    choose();
}

TEST_F(TransChooseTest, EscDoesNothingButTheCloseBoxCloses) {
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(TransChooseTest, ServesTheImportRunAsItsChooser) {
    // What the main window does in transparency mode 0: the run asks, the chooser answers.
    const QPoint other = pixelNotOf(working->palette()[0].color());
    const Color clicked = working->pixel(other.x(), other.y());
    answer({other}, true);
    const auto png = importWithChooser(test::sampleFile(kActor), itCharSet);
    EXPECT_EQ(png.palette[0],
              (std::array<std::uint8_t, 3>{redOf(clicked), greenOf(clicked), blueOf(clicked)}));
    EXPECT_TRUE(png.transparency);
    EXPECT_EQ(dialogs.dialogsShown, std::vector<QDialog*>{&form});
}

// Keyboard alone: Tab reaches the picture, whose cursor starts at the top-left pixel; the
// arrows move it (Shift: by eight), the panel and the accessibility bus say where it is and
// which colour is there; Space picks it, Tab and Enter confirm. The written file has that
// colour at index 0.
TEST_F(TransChooseTest, AColorIsPickedWithTheKeyboardAlone) {
    Color picked = kBlack;
    dialogs.dialogAnswers.push_back([&](QDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), form.OkBtn);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.Image);
        EXPECT_EQ(form.Image->cursorPixel(), QPoint(0, 0));
        QTest::keyClick(form.Image, Qt::Key_Right);
        QTest::keyClick(form.Image, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(form.Image, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(form.Image, Qt::Key_Left, Qt::ShiftModifier); // stops at the edge
        QTest::keyClick(form.Image, Qt::Key_Right, Qt::ShiftModifier);
        const QPoint at(8, 16);
        EXPECT_EQ(form.Image->cursorPixel(), at);
        picked = working->pixel(at.x(), at.y());
        EXPECT_NE(working->pixelIndex(at.x(), at.y()), 0u) << "a pixel the sheet shows";
        const QString said =
            QStringLiteral("Pixel 8, 16: ") + QString::fromStdString(colorName(picked));
        EXPECT_EQ(form.PixelLbl->text(), said);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(form.Image)->text(QAccessible::Description),
                  said);
        QTest::keyClick(form.Image, Qt::Key_Space);
        EXPECT_EQ(form.answer(), colorAnswer(picked));
        EXPECT_EQ(form.PixelLbl->text(), said + QStringLiteral(", transparent"));
        QTest::keyClick(form.Image, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.NoColorBtn);
        QTest::keyClick(form.NoColorBtn, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.OkBtn);
        QTest::keyClick(form.OkBtn, Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        return form.result() == QDialog::Accepted;
    });
    const auto png = importWithChooser(test::sampleFile(kActor), itCharSet);
    EXPECT_EQ(png.palette[0],
              (std::array<std::uint8_t, 3>{redOf(picked), greenOf(picked), blueOf(picked)}));
    EXPECT_EQ(png.pixels[16 * 288 + 8], 0);
}

TEST_F(TransChooseTest, AnAlphaSourceShowsItsSeeThroughPixelsAndTheyCannotBePicked) {
    // RGBA with every alpha from clear to opaque; libpng's rows give each pixel's alpha.
    const auto source = test::sampleFile("pngsuite/basn6a08.png");
    const auto in = test::decodeWithLibpng(test::readFileBytes(source));
    ASSERT_EQ(in.colorType, 6);
    ASSERT_EQ(in.bitDepth, 8);
    const auto clear = [&](int x, int y) {
        return in.pixels[std::size_t(y * 32 + x) * 4 + 3] < 128;
    };
    const QPoint hidden(0, 0), shown(31, 31);
    ASSERT_TRUE(clear(hidden.x(), hidden.y()));
    ASSERT_FALSE(clear(shown.x(), shown.y()));
    Color picked = kBlack;
    Bitmap seen;
    dialogs.dialogAnswers.push_back([&](QDialog&) {
        // It starts from its own see-through pixels: those and no other are not shown.
        EXPECT_EQ(form.answer(), ChooserAnswer{ChooserAnswer::ownTransparency});
        EXPECT_EQ(form.ChoiceLbl->text(), "See-through: its own see-through pixels");
        const QImage ground = form.ScrollBox1->viewport()->grab().toImage();
        const Bitmap& picture = form.Image->picture();
        seen = picture;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QColor expected =
                    clear(x, y) ? QColor(208, 224, 240) : qcolor(picture.pixel(x, y));
                EXPECT_EQ(ground.pixelColor(x, y), expected) << x << "," << y;
            }
        }
        picked = picture.pixel(shown.x(), shown.y());
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, shown);
        EXPECT_EQ(form.answer(), colorAnswer(picked));
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, hidden);
        EXPECT_EQ(form.answer(), ChooserAnswer{ChooserAnswer::ownTransparency})
            << "a see-through pixel chooses the image's own see-through pixels";
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, shown);
        return true;
    });
    const auto png = importWithChooser(source, itPicture);
    ASSERT_EQ(dialogs.dialogsShown, std::vector<QDialog*>{&form});
    const auto rgb = [](Color c) {
        return std::array<std::uint8_t, 3>{redOf(c), greenOf(c), blueOf(c)};
    };
    EXPECT_EQ(png.palette[0], rgb(picked));
    // What is written is what the chooser showed: the clear pixels and the picked colour's
    // at index 0, every other pixel in the colour it was shown in.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t index = png.pixels[std::size_t(y * 32 + x)];
            ASSERT_EQ(index == 0, clear(x, y) || seen.pixel(x, y) == picked) << x << "," << y;
            if (index != 0) {
                ASSERT_EQ(png.palette[index], rgb(seen.pixel(x, y))) << x << "," << y;
            }
        }
    }
}
