// "Import now!" end to end: real files gathered in the real main window, imported through
// the real dialogs with scripted answers, every output read back by independent readers.
#include "app/WindowSet.h"
#include "gui/import/ImportFormUnit.h"
#include "gui/import/TransChooseUnit.h"
#include "gui/import/TransChooseUnitImage.h"
#include "gui/main/PelmoraUnit.h"
#include "gui/main/ProgressUnit.h"
#include "gui/project/ProjectsComboUnit.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/RadioGroup.h"
#include "imagefile/XYZ.h"
#include "platform/FolderLock.h"
#include "support/ImageComparison.h"
#include "support/ImageFiles.h"
#include "support/LibpngReader.h"
#include "support/ProgramWindows.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/TestTrash.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// Sources of every readable kind, all of a size the Picture category takes.
const char* const kSources[] = {
    "rpgmaker/easyrpg-rtp/CharSet/Template.png", // a PNG key colour
    "pngsuite/basn6a08.png",                     // alpha
    "gif/giflib_porsche.gif",
    "jpeg/ljt_testorig.jpg",
    "bmpsuite/g/rgb24.bmp",
    "ico/imagers_smile.ico",
    "rpgmaker/xyz/shallows-room-a.xyz",
};

class WindowImportTest : public test::ProgramWindowsWithProject {
protected:
    void gatherSamples() {
        QStringList files;
        for (const char* source : kSources) {
            files.append(QString::fromStdString((test::sampleFile(source)).string()));
        }
        main.AddItems(files, itPicture);
        ASSERT_EQ(main.CountItems(itPicture), int(std::size(kSources)));
    }

    // Answers the options dialog with a file type and transparency mode.
    void answerOptions(int fileType, int transparencyMode) {
        dialogs.dialogAnswers.push_back([=](QDialog& dialog) {
            EXPECT_EQ(&dialog, ImportForm);
            ImportForm->FileTypeGrp->setItemIndex(fileType);
            ImportForm->TransGrp->setItemIndex(transparencyMode);
            return true;
        });
    }
    // Small BMP files made in the temporary folder, added to Monster.
    void addMonsters(std::initializer_list<const char*> names) {
        QStringList files;
        for (const char* name : names) {
            test::writeBmp(dir / name, 100, 100);
            files.append(QString::fromStdString((dir / name).string()));
        }
        main.AddItems(files, itMonster);
    }
    fs::path output(const char* source, const char* extension) const {
        return project / "Picture" / (fs::path(source).stem().string() + extension);
    }
};

// Entry 0 holds the transparent colour, and every pixel of that colour uses index 0.
void expectTransparentAtEntryZero(const test::DecodedPng& png, const std::string& name) {
    ASSERT_FALSE(png.palette.empty()) << name;
    for (std::size_t i = 0; i < png.pixels.size(); ++i) {
        if (png.palette[png.pixels[i]] == png.palette[0]) {
            ASSERT_EQ(png.pixels[i], 0) << name << " pixel " << i;
        }
    }
}

// A choice of the options dialog and the batch importer's options that mean the same.
struct MatchingChoices {
    const char* name;
    int transparencyItem;
    bool exactColors;
    std::vector<const char*> options;
    int palette = 0; // the dialog's "Palette:" entry; 0 is classic
};

const MatchingChoices kMatchingChoices[] = {
    {"FirstEntryExact", 1, true, {"--transparent", "first-entry"}},
    {"FirstEntryReduced", 1, false, {"--transparent", "first-entry", "--reduce", "always"}},
    {"OwnTransparencyExact", 2, true, {"--transparent", "source"}},
    {"OwnTransparencyReduced", 2, false, {"--transparent", "source", "--reduce", "always"}},
    {"BestQualityFirstEntryReduced",
     1,
     false,
     {"--transparent", "first-entry", "--reduce", "always", "--quality", "best"},
     1},
    {"BestQualityOwnTransparency", 2, true, {"--transparent", "source", "--quality", "best"}, 1},
    {"BestQualityFirstEntryExact",
     1,
     true,
     {"--transparent", "first-entry", "--quality", "best"},
     1},
};

class WindowMatchesBatchTest : public WindowImportTest,
                               public ::testing::WithParamInterface<MatchingChoices> {};

TEST_P(WindowMatchesBatchTest, PngImportMatchesTheBatchImporterByteForByte) {
    const MatchingChoices& choices = GetParam();
    gatherSamples();
    dialogs.dialogAnswers.push_back([&](QDialog&) {
        ImportForm->FileTypeGrp->setItemIndex(0);
        ImportForm->TransGrp->setItemIndex(choices.transparencyItem);
        ImportForm->ExactColorsChBx->setChecked(choices.exactColors);
        ImportForm->PaletteBox->setCurrentIndex(choices.palette);
        return true;
    });
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.replaceQuestions.empty()) << "nothing to replace, nothing asked";
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(ProgressForm->isVisible());
    EXPECT_EQ(ProgressForm->Bar->value(), int(std::size(kSources)));

    const fs::path other = dir / "cli" / "Quest";
    fs::create_directories(other);
    std::ofstream(other / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Quest\r\n";
    // Classic unless the row says otherwise: the window's default.
    QStringList args = {"--project",  QString::fromStdString(other.string()),
                        "--category", "Picture",
                        "--quality",  "classic"};
    for (const char* option : choices.options) {
        args.append(QString::fromLatin1(option));
    }
    for (const char* source : kSources) {
        args.append(QString::fromStdString((test::sampleFile(source)).string()));
    }
    ASSERT_EQ(QProcess::execute(PELMORA_IMPORT_PROGRAM, args), 0);

    for (const char* source : kSources) {
        const fs::path written = output(source, ".png");
        SCOPED_TRACE(written.string());
        const auto bytes = test::readFileBytes(written);
        const test::DecodedPng png = test::decodeWithLibpng(bytes);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_FALSE(png.transparency) << "no chooser, no transparency record";
        if (choices.palette == 0) {
            EXPECT_EQ(png.palette.size(), 256u) << "the classic palette's file";
        }
        expectTransparentAtEntryZero(png, source);
        EXPECT_EQ(test::pngcheckComplaint(written), "");
        EXPECT_TRUE(
            test::sameImageFile("window-" + written.filename().string(), bytes,
                                test::readFileBytes(other / "Picture" / written.filename())));
    }
    // Template.png's key colour is its teal background, under either choice.
    const auto templ = test::decodeWithLibpng(test::readFileBytes(output(kSources[0], ".png")));
    EXPECT_NE(templ.palette[0], (std::array<std::uint8_t, 3>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Choices, WindowMatchesBatchTest, ::testing::ValuesIn(kMatchingChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowImportTest, XyzImportWithTheChooserConfirmedForTheFirstFileOnly) {
    gatherSamples();
    answerOptions(1, 0);
    // The first file: click its top-left pixel and confirm; the others: the close box.
    dialogs.dialogAnswers.push_back([](QDialog& dialog) {
        auto& chooser = dynamic_cast<TTransChooseForm&>(dialog);
        EXPECT_EQ(ProgressForm->FileLbl->text(), "1 of 7: Template.png") << "the file in hand";
        QTest::mouseClick(chooser.Image, Qt::LeftButton, {}, QPoint(0, 0));
        return true;
    });
    main.PerformBtnClick();
    EXPECT_EQ(dialogs.dialogsShown.size(), 1 + std::size(kSources));
    for (const char* source : kSources) {
        SCOPED_TRACE(source);
        TXYZImage xyz;
        xyz.loadFromData(test::readFileBytes(output(source, ".xyz")));
        EXPECT_EQ(xyz.image().palette().size(), 256u);
    }
    TXYZImage first;
    first.loadFromData(test::readFileBytes(output(kSources[0], ".xyz")));
    EXPECT_EQ(first.image().palette()[0].color(),
              first.image().palette()[first.image().scanLine(0)[0]].color());
    EXPECT_EQ(first.image().scanLine(0)[0], 0) << "the clicked colour is entry 0";
}

// With nothing to import the options are not asked for: the notice comes at once, after
// the one about uncategorized files where there are any.
TEST_F(WindowImportTest, NothingToImportSaysSoBeforeTheOptions) {
    const QString nothing =
        "Nothing was imported: no category other than \"Uncategorized\" holds a file.";
    for (const bool uncategorized : {false, true}) {
        SCOPED_TRACE(uncategorized ? "an uncategorized file" : "no file");
        if (uncategorized) {
            test::writeBmp(dir / "small.bmp", 100, 100);
            main.AddItems({QString::fromStdString((dir / "small.bmp").string())}, 0);
        }
        dialogs.messages.clear();
        QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
        EXPECT_TRUE(dialogs.dialogsShown.empty()) << "no options dialog";
        ASSERT_EQ(dialogs.messages.size(), uncategorized ? 2u : 1u);
        if (uncategorized) {
            EXPECT_TRUE(dialogs.messages.front().text.startsWith(
                "You have uncategorized image files selected."));
        }
        EXPECT_EQ(dialogs.messages.back().kind, "information");
        EXPECT_EQ(dialogs.messages.back().caption, "Informationen");
        EXPECT_EQ(dialogs.messages.back().text, nothing);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(project), fs::directory_iterator()), 1)
        << "no folder is made";
}

TEST_F(WindowImportTest, AMissingSourceEndsTheRunAtItsPlace) {
    addMonsters({"a.bmp", "b.bmp", "c.bmp"});
    fs::remove(dir / "b.bmp");
    answerOptions(0, 1);
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton); // the error goes to the error box
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].kind, "error");
    EXPECT_EQ(dialogs.messages[0].caption, "Pelmora 2000");
    EXPECT_NE(dialogs.messages[0].text.indexOf("b.bmp"), -1)
        << dialogs.messages[0].text.toStdString();
    // Then what it left behind.
    EXPECT_EQ(dialogs.messages[1].kind, "information");
    EXPECT_EQ(dialogs.messages[1].text,
              "The import stopped at this error: 1 of 3 files were written into the project, "
              "each of them whole. The others were not written.");
    EXPECT_TRUE(fs::exists(project / "Monster" / "a.png"));
    EXPECT_FALSE(fs::exists(project / "Monster" / "c.png"));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(ProgressForm->isVisible());
    EXPECT_EQ(main.CountItems(itMonster), 3) << "the catalogue is unchanged";
}

// The disk refuses the last file only when the run waits for it: the run has failed.
TEST_F(WindowImportTest, AFailedFinalSyncIsReported) {
    addMonsters({"a.bmp"});
    answerOptions(0, 1);
    // Once the file is in place, it moves away and a link that cannot be opened takes its
    // name.
    QObject::connect(ProgressForm->Bar, &QProgressBar::valueChanged, &main, [&](int value) {
        if (value == 1) {
            fs::rename(project / "Monster" / "a.png", project / "moved.png");
            fs::create_symlink("a.png", project / "Monster" / "a.png");
        }
    });
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(project / "moved.png"));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].kind, "error");
    EXPECT_TRUE(dialogs.messages[1].text.startsWith("The import stopped at this error"));
    EXPECT_NE(dialogs.messages[0].text.indexOf("a.png"), -1)
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(ProgressForm->isVisible());
}

TEST_F(WindowImportTest, AVanishedProjectWritesNothing) {
    test::writeBmp(dir / "a.bmp", 100, 100);
    main.AddItems({QString::fromStdString((dir / "a.bmp").string())}, itMonster);
    dialogs.dialogAnswers.push_back([&](QDialog&) {
        fs::remove_all(project);
        return true;
    });
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Directory does not contain an RM2k project.");
    EXPECT_FALSE(fs::exists(project));
    EXPECT_TRUE(main.isEnabled());
}

// What is in the Monster folder: the names of whole PNG files, and anything else.
std::vector<std::string> monsterFolder(const fs::path& project) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(project / "Monster")) {
        const std::string name = entry.path().filename().string();
        names.push_back(test::decodeWithLibpng(test::readFileBytes(entry.path())).width == 100
                            ? name
                            : "not whole: " + name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WindowImportTest, CancelOrClosingStopsAfterTheFileInHandAndKeepsWhatWasWritten) {
    struct Case {
        const char* how;
        bool viaClose;
    };
    for (const Case c : {Case{"Cancel", false}, Case{"closing the main window", true}}) {
        SCOPED_TRACE(c.how);
        fs::remove_all(project / "Monster");
        addMonsters({"m0.bmp", "m1.bmp", "m2.bmp", "m3.bmp", "m4.bmp", "m5.bmp", "m6.bmp", "m7.bmp",
                     "m8.bmp", "m9.bmp"});
        dialogs.messages.clear();
        dialogs.yesNoAnswers = {true};
        answerOptions(0, 1);
        const auto stop =
            QObject::connect(ProgressForm->Bar, &QProgressBar::valueChanged, [&](int value) {
                if (value != 3) {
                    return;
                }
                if (c.viaClose) {
                    main.close();
                } else {
                    ProgressForm->CancelBtn->click();
                }
            });
        QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
        QObject::disconnect(stop);
        QTest::qWait(20); // a deferred close
        // The run has returned, its workers joined: nothing writes any more.
        EXPECT_EQ(monsterFolder(project), (std::vector<std::string>{"m0.png", "m1.png", "m2.png"}));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        if (c.viaClose) {
            EXPECT_EQ(dialogs.messages[0].kind, "question");
            EXPECT_FALSE(main.isVisible());
        } else {
            EXPECT_EQ(dialogs.messages[0].kind, "information");
            EXPECT_TRUE(dialogs.messages[0].text.contains("3 of 10 files were written"))
                << dialogs.messages[0].text.toStdString();
            EXPECT_TRUE(main.isEnabled());
        }
        EXPECT_FALSE(ProgressForm->isVisible());
    }
}

// Cancel clicked with the mouse while the chooser asks, or the main window's close box
// answered with Yes: the chooser goes, the file in hand is not written, and the run stops.
// The chooser is shown for real, other windows usable beside it.
TEST_F(WindowImportTest, StopMeansStopWhileTheChooserAsks) {
    showMainWindow();
    for (const bool viaClose : {false, true}) { // closing last: the window is gone after
        SCOPED_TRACE(viaClose ? "the close box" : "Cancel");
        fs::remove_all(project / "Monster");
        addMonsters({"c0.bmp", "c1.bmp", "c2.bmp"});
        dialogs.messages.clear();
        dialogs.yesNoAnswers = {true};
        answerOptions(0, 0);
        dialogs.dialogAnswers.push_back([](QDialog&) { return true; }); // the first file: OK
        bool stillShown = true;
        QWidget* blocking = nullptr;
        dialogs.dialogAnswers.push_back([&](QDialog& chooser) {
            QObject thisAnswer; // ends the timer with the answer
            QTimer::singleShot(0, &thisAnswer, [&] {
                blocking = QApplication::activeModalWidget();
                if (viaClose) {
                    main.windowHandle()->close(); // as the window system's close box does
                } else {
                    // Through the window system's way in, where a modal window blocks it.
                    QTest::mouseClick(ProgressForm->windowHandle(), Qt::LeftButton, {},
                                      ProgressForm->CancelBtn->geometry().center());
                }
                stillShown = chooser.isVisible();
                chooser.done(QDialog::Accepted); // where the chooser blocked the click
            });
            return showAndWait(chooser);
        });
        QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
        QTest::qWait(20); // a deferred close
        EXPECT_EQ(blocking, nullptr) << "the chooser blocks no other window";
        EXPECT_FALSE(stillShown);
        EXPECT_TRUE(dialogs.dialogAnswers.empty()) << "no third chooser";
        EXPECT_EQ(monsterFolder(project), std::vector<std::string>{"c0.png"});
        ASSERT_EQ(dialogs.messages.size(), 1u);
        if (viaClose) {
            EXPECT_EQ(dialogs.messages[0].kind, "question");
            EXPECT_FALSE(main.isVisible());
        } else {
            EXPECT_TRUE(dialogs.messages[0].text.contains("1 of 3 files were written"))
                << dialogs.messages[0].text.toStdString();
            EXPECT_TRUE(main.isEnabled());
        }
    }
}

// The window's default import (the chooser, the classic palette, exact colours) of sources
// with a transparency of their own: the chooser starts from what the game shows of each, so
// OK at once, or the close box, writes what the source's own transparency writes.
TEST_F(WindowImportTest, TheChoosersStartWritesWhatTheGameShowsOfTheSource) {
    const char* const sources[] = {"rpgmaker/easyrpg-rtp/CharSet/Actor1.png",
                                   "rpgmaker/easyrpg-rtp/CharSet/Template.png",
                                   "pngsuite/basn6a08.png", "gif/giflib_x-trans.gif"};
    QStringList files;
    QStringList args = {"--project",     QString::fromStdString((dir / "cli").string()),
                        "--category",    "Picture",
                        "--quality",     "classic",
                        "--transparent", "source"};
    for (const char* source : sources) {
        files.append(QString::fromStdString(test::sampleFile(source).string()));
        args.append(files.back());
    }
    main.AddItems(files, itPicture);
    dialogs.dialogAnswers.push_back([](QDialog&) { return true; }); // the dialog as it opens
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        dialogs.dialogAnswers.push_back([i](QDialog&) { return i % 2 == 0; }); // OK or close
    }
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.dialogAnswers.empty());

    fs::create_directories(dir / "cli");
    std::ofstream(dir / "cli" / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Quest\r\n";
    ASSERT_EQ(QProcess::execute(PELMORA_IMPORT_PROGRAM, args), 0);
    for (const char* source : sources) {
        const fs::path written = output(source, ".png");
        EXPECT_TRUE(test::sameImageFile(
            "start-" + written.filename().string(), test::readFileBytes(written),
            test::readFileBytes(dir / "cli" / "Picture" / written.filename())));
    }
}

TEST_F(WindowImportTest, ARunWaitsForAnotherImportIntoTheProjectAndSaysSo) {
    addMonsters({"w0.bmp", "w1.bmp"});
    answerOptions(0, 1);
    auto other = std::make_unique<FolderLock>(project.string()); // another program's run
    ASSERT_TRUE(other->take());
    QString captionWhileWaiting;
    // The other run ends once this one says that it waits, however long that takes.
    const QMetaObject::Connection said =
        QObject::connect(ProgressForm, &QWidget::windowTitleChanged, [&](const QString& title) {
            if (other && title.startsWith("Waiting")) {
                captionWhileWaiting = title;
                EXPECT_FALSE(fs::exists(project / "Monster" / "w0.png")) << "nothing before";
                other.reset();
            }
        });
    QObject thisTest;                                              // ends the timer with the test
    QTimer::singleShot(600000, &thisTest, [&] { other.reset(); }); // a run that never says so
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
    QObject::disconnect(said);
    EXPECT_EQ(captionWhileWaiting, "Waiting for another import into this project to end ...");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(fs::exists(project / "Monster" / "w0.png"));
    EXPECT_TRUE(fs::exists(project / "Monster" / "w1.png"));
}

} // namespace

// The project's Monster/a.png, edited by its user, and the sources a.bmp for it and b.bmp
// for a new file: the question lists a.png alone, and each answer does what it says. What
// is replaced goes to the test's trash.
TEST_F(WindowImportTest, TheQuestionBeforeAFileOfTheProjectIsReplaced) {
    const std::vector<std::uint8_t> edited = {'e', 'd', 'i', 't', 'e', 'd'};
    const fs::path a = project / "Monster" / "a.png";
    const test::TestTrash trash(dir / "data");
    addMonsters({"a.bmp", "b.bmp"});
    struct Case {
        const char* name;
        ReplaceAnswer answer;
        bool replaced;
        bool written;
    };
    for (const Case c : {Case{"Keep", ReplaceAnswer::keep, false, true},
                         Case{"Replace", ReplaceAnswer::replace, true, true},
                         Case{"Cancel", ReplaceAnswer::cancel, false, false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(project / "Monster");
        fs::remove_all(dir / "data");
        fs::create_directories(project / "Monster");
        test::writeFileBytes(a, edited);
        dialogs.replaceQuestions.clear();
        dialogs.replaceAnswers = {c.answer};
        answerOptions(0, 1);
        QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
        EXPECT_EQ(dialogs.replaceQuestions, std::vector<QStringList>{{"Monster/a.png"}});
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(test::readFileBytes(a) != edited, c.replaced);
        EXPECT_EQ(fs::exists(project / "Monster" / "b.png"), c.written);
        if (c.replaced) {
            EXPECT_EQ(test::decodeWithLibpng(test::readFileBytes(a)).width, 100u);
            EXPECT_EQ(test::readFileBytes(trash.files() / "a.png"), edited);
            EXPECT_EQ(trash.infoOf("a.png").path, fs::canonical(a).string());
        } else {
            EXPECT_EQ(trash.fileNames(), std::vector<std::string>());
        }
    }
}

// Where the trash cannot take the earlier file, the run stops there as at any error, saying
// why, and the project's file stays.
TEST_F(WindowImportTest, AFileTheTrashCannotTakeStopsTheRunAndStays) {
    const test::TestTrash trash(dir / "data");
    test::writeFileBytes(dir / "data", {0}); // no folder can be made for the trash
    fs::create_directories(project / "Monster");
    test::writeFileBytes(project / "Monster" / "a.png", {1, 2, 3});
    addMonsters({"a.bmp", "b.bmp"});
    dialogs.replaceAnswers = {ReplaceAnswer::replace};
    answerOptions(0, 1);
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].kind, "error");
    const std::string text = dialogs.messages[0].text.toStdString();
    EXPECT_NE(text.find("a.png is not replaced: the trash cannot take the earlier file: "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
    EXPECT_TRUE(dialogs.messages[1].text.startsWith("The import stopped at this error: 0 of 2"));
    EXPECT_EQ(test::readFileBytes(project / "Monster" / "a.png"),
              (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(fs::exists(project / "Monster" / "b.png"));
}

TEST_F(WindowImportTest, OutputsTheGameDoesNotShowAreListedInOneNoticeAtTheEnd) {
    addMonsters({"a.bmp", "b.bmp", "c.bmp"});
    fs::create_directories(project / "Monster");
    test::writeFileBytes(project / "Monster" / "A.PNG", {1});
    test::writeFileBytes(project / "Monster" / "c.bmp", {1});
    answerOptions(1, 1); // XYZ
    QTest::mouseClick(main.PerformBtn, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, "information");
    EXPECT_EQ(dialogs.messages[0].caption, "Informationen");
    const std::string text = dialogs.messages[0].text.toStdString();
    EXPECT_NE(text.find("A.PNG"), std::string::npos) << text;
    EXPECT_NE(text.find("c.bmp"), std::string::npos) << text;
    EXPECT_EQ(text.find("b.xyz"), std::string::npos) << text;
    for (const char* written : {"a.xyz", "b.xyz", "c.xyz"}) {
        EXPECT_TRUE(fs::exists(project / "Monster" / written)) << written;
    }
    EXPECT_FALSE(ProgressForm->isVisible());
}
