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
    bool chooseTransparentColor(Bitmap& w, const SeeThroughMask& seeThrough,
                                const std::string&) override {
        return form.chooseTransparentColor(w, nullptr, {}, seeThrough);
    }
};

class TransChooseTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto path = test::sampleFile("rpgmaker/easyrpg-rtp/CharSet/Actor1.png");
        ImportSettings settings;
        settings.transparent.kind = TransparentChoice::choose; // as the run shows it
        working = decideConversion(loadSourceImage(path.string()), settings).working;
    }

    // The first pixel whose colour differs from `other`.
    QPoint pixelNotOf(Color other) const {
        for (int y = 0; y < working->height(); ++y) {
            for (int x = 0; x < working->width(); ++x) {
                if (working->pixel(x, y) != other) {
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
        EXPECT_EQ(form.ScrollBox1->geometry(), QRect(0, 0, size.width(), size.height() - 40));
    }
    EXPECT_EQ(form.ScrollBox1->viewport()->palette().color(QPalette::Window),
              QColor(208, 224, 240));
    EXPECT_TRUE(form.OkBtn->isDefault());
    EXPECT_EQ(form.OkBtn->text(), "&OK");
}

TEST_F(TransChooseTest, ImageShowsNaturalSizeWithTheClickedColorSeeThrough) {
    const Color first = working->transparentColor();
    const QPoint other = pixelNotOf(first);
    const Color clicked = working->pixel(other.x(), other.y());
    answer({other}, true);
    dialogs.dialogAnswers.front() = [&](QDialog&) {
        EXPECT_EQ(form.Image->pos(), QPoint(0, 0));
        EXPECT_EQ(form.Image->size(), QSize(working->width(), working->height()));
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, other);
        const QImage shown = form.ScrollBox1->viewport()->grab().toImage();
        const QPoint kept = pixelNotOf(clicked);
        EXPECT_EQ(shown.pixelColor(other), QColor(208, 224, 240));
        EXPECT_EQ(shown.pixelColor(kept), qcolor(working->pixel(kept.x(), kept.y())));
        return true;
    };
    form.show();
    EXPECT_TRUE(form.chooseTransparentColor(*working));
    EXPECT_EQ(working->transparentColor(), clicked);
    EXPECT_TRUE(working->transparent());
}

TEST_F(TransChooseTest, LastClickCountsAndClicksOutsideDoNothing) {
    const QPoint a = pixelNotOf(working->transparentColor());
    const QPoint b = pixelNotOf(working->pixel(a.x(), a.y()));
    answer({a, b, QPoint(working->width() + 5, 3), QPoint(-1, 0)}, true);
    EXPECT_TRUE(form.chooseTransparentColor(*working));
    EXPECT_EQ(working->transparentColor(), working->pixel(b.x(), b.y()));
    form.ImageClick({working->width(), 0});
    EXPECT_EQ(form.transparentColor(), working->pixel(b.x(), b.y()));
}

TEST_F(TransChooseTest, CloseBoxKeepsTheEarlierColorUnflagged) {
    const Color before = working->transparentColor();
    QWidget owner;
    owner.setGeometry(300, 200, 400, 300);
    answer({pixelNotOf(before)}, false);
    EXPECT_FALSE(form.chooseTransparentColor(*working, &owner));
    // Centres of even sizes round down by up to a pixel.
    EXPECT_LE((form.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              2);
    EXPECT_EQ(working->transparentColor(), before);
    EXPECT_FALSE(working->transparent());

    answer({}, true); // OK at once confirms the colour the bitmap came with
    EXPECT_TRUE(form.chooseTransparentColor(*working));
    EXPECT_EQ(working->transparentColor(), before);
    EXPECT_TRUE(working->transparent());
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
    const QPoint other = pixelNotOf(working->transparentColor());
    const Color clicked = working->pixel(other.x(), other.y());
    answer({other}, true);
    const auto png =
        importWithChooser(test::sampleFile("rpgmaker/easyrpg-rtp/CharSet/Actor1.png"), itCharSet);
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
        EXPECT_NE(picked, form.transparentColor());
        const QString said =
            QStringLiteral("Pixel 8, 16: ") + QString::fromStdString(colorName(picked));
        EXPECT_EQ(form.PixelLbl->text(), said);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(form.Image)->text(QAccessible::Description),
                  said);
        QTest::keyClick(form.Image, Qt::Key_Space);
        EXPECT_EQ(form.transparentColor(), picked);
        EXPECT_EQ(form.PixelLbl->text(), said + QStringLiteral(", transparent"));
        QTest::keyClick(form.Image, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.OkBtn);
        QTest::keyClick(form.OkBtn, Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        return form.result() == QDialog::Accepted;
    });
    const auto png =
        importWithChooser(test::sampleFile("rpgmaker/easyrpg-rtp/CharSet/Actor1.png"), itCharSet);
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
    Color before = kBlack, picked = kBlack;
    Bitmap seen;
    dialogs.dialogAnswers.push_back([&](QDialog&) {
        const QImage ground = form.ScrollBox1->viewport()->grab().toImage();
        const Bitmap& picture = form.Image->picture();
        seen = picture;
        before = form.transparentColor();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (clear(x, y)) {
                    EXPECT_EQ(ground.pixelColor(x, y), QColor(208, 224, 240)) << x << "," << y;
                } else if (picture.pixel(x, y) != before) {
                    EXPECT_EQ(ground.pixelColor(x, y), qcolor(picture.pixel(x, y)))
                        << x << "," << y;
                }
            }
        }
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, hidden);
        EXPECT_EQ(form.transparentColor(), before) << "a see-through pixel is no colour to pick";
        picked = picture.pixel(shown.x(), shown.y());
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, shown);
        EXPECT_EQ(form.transparentColor(), picked);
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
