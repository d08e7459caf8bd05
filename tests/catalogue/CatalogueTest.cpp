/*
 * Runs the catalogue of image lists on files in a temporary folder, with a view that only records
 * what it is told. Calls such as AddItems change the path lists and report each change to the
 * view; expectInSync() then compares both sides, so a lost update or a wrong index shows as a
 * difference. Selection lives in the view, which the catalogue asks when it moves or removes
 * entries. Most tests therefore add files, mark some as selected, make one call and compare names,
 * errors and progress events.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/CategoryChoice.h"
#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "support/ImageFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace pelmora;
using pelmora::test::TempDir;

namespace {

// A view that keeps what a window would show, so the tests can check it against the
// path lists after every operation.
class RecordingView : public CatalogueView {
public:
    // File names without their folder, in display order, keyed by category number. A category that
    // never had an entry has no key.
    std::map<int, std::vector<std::string>> shown;
    // Runs index for index with shown: both are changed together, so a mark stays with its entry
    // when an earlier one is removed.
    std::map<int, std::vector<bool>> selected;
    std::map<int, int> repaints;
    // A set, not a counter: one unfreeze clears the category however often it was frozen. Nesting
    // therefore has to be resolved by the catalogue before it calls the view.
    std::set<int> frozenNow;
    std::vector<std::string> errors;
    std::vector<std::string> events; // progress start/step/end
    std::string throwOnAdd;          // a file name whose display fails

    void entryAdded(TImgType c, const CatalogueEntry& entry) override {
        // Throws before either vector is changed, so a failed display leaves shown and selected
        // equally long.
        if (!throwOnAdd.empty() && lastPathComponent(entry.path) == throwOnAdd) {
            throw std::runtime_error("display failed");
        }
        shown[c].push_back(lastPathComponent(entry.path));
        selected[c].push_back(false);
    }
    void entryRemoved(TImgType c, int index) override {
        shown[c].erase(shown[c].begin() + index);
        selected[c].erase(selected[c].begin() + index);
    }
    void listFrozen(TImgType c, bool frozen) override {
        // The casts give both branches the type void, since insert and erase return different
        // types.
        frozen ? void(frozenNow.insert(c)) : void(frozenNow.erase(c));
        // Adds 1 on an unfreeze and 0 on a freeze, so this counts the repaints a window would
        // make.
        repaints[c] += !frozen;
    }
    bool isSelected(TImgType c, int index) const override {
        auto it = selected.find(c);
        // A category without a key counts as not selected, but an index past the end of a known
        // list throws from at().
        return it != selected.end() && it->second.at(std::size_t(index));
    }
    void showError(const std::string& text) override { errors.push_back(text); }
    void startProgress(const std::string& caption, int max) override {
        events.push_back("start " + caption + " " + std::to_string(max));
    }
    void stepProgress() override { events.push_back("step"); }
    void endProgress() override { events.push_back("end"); }
};

class CatalogueTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingView view;
    // Built on view, which is declared above it and so is constructed first and destroyed last.
    Catalogue catalogue{view};

    // Writes a bitmap of the given size and returns its full path. A folder within the name must
    // exist already.
    std::string image(const std::string& name, int width, int height) {
        test::writeBmp(dir / name, width, height);
        return (dir / name).string();
    }
    std::vector<std::string> names(TImgType c) const {
        std::vector<std::string> result;
        for (const CatalogueEntry& e : catalogue.list(c).entries()) {
            result.push_back(lastPathComponent(e.path));
        }
        return result;
    }
    // The list boxes show exactly the path lists, and no list is left frozen.
    void expectInSync() const {
        // Goes through all categories, also those the view has heard nothing of; these count as
        // empty and must be empty in the catalogue too.
        for (int t = kFirstImgType; t <= kLastImgType; ++t) {
            auto it = view.shown.find(t);
            const std::vector<std::string> shown =
                it == view.shown.end() ? std::vector<std::string>{} : it->second;
            EXPECT_EQ(shown, names(TImgType(t))) << "category " << t;
        }
        EXPECT_TRUE(view.frozenNow.empty());
    }
    // Adds to the marks already set and clears none. An index the view does not show throws from
    // at().
    void select(TImgType c, std::initializer_list<int> indices) {
        for (int i : indices) {
            view.selected[c].at(std::size_t(i)) = true;
        }
    }
    std::string message(const char* format, const std::string& name) {
        return formatMessage(format, name);
    }
    static std::string formatMessage(const char* format, const std::string& name) {
        std::string text = format;
        // The format must contain %s; without it find() returns npos and replace() throws.
        text.replace(text.find("%s"), 2, name);
        return text;
    }
};

TEST_F(CatalogueTest, AddingSortsBySizeAndReportsEachRefusalByFileName) {
    const std::vector<std::string> files = {
        image("hero.bmp", 288, 256),    image("small.bmp", 100, 100),
        image("big.bmp", 1024, 768),    image("arrow.bmp", 480, 192),
        image("battle2.bmp", 640, 640), (dir / "missing.png").string(),
    };
    test::writeFileBytes(dir / "notes.png", {'h', 'i'});
    test::writePngHeader(dir / "strip.png", 40000, 1); // beyond what is held in memory
    std::vector<std::string> all = files;
    all.push_back((dir / "notes.png").string());
    all.push_back((dir / "strip.png").string());

    // The window goes on where the first file went.
    EXPECT_EQ(catalogue.AddItems(all, 0, true, true), itCharSet);

    EXPECT_EQ(names(itCharSet), std::vector<std::string>{"hero.bmp"});
    EXPECT_EQ(names(itBattle), std::vector<std::string>{"arrow.bmp"});
    // battle2.bmp has the 640 x 640 size of itBattle2, a 2003 category that is off here, so it
    // lands in Uncategorized without an error, like the 100 x 100 picture.
    EXPECT_EQ(names(itUncategorized), (std::vector<std::string>{"small.bmp", "battle2.bmp"}));
    // Errors come in the order the files were offered. The content of notes.png, not its ending,
    // decides that it is no supported image.
    EXPECT_EQ(view.errors, (std::vector<std::string>{
                               message(kTooLargeMessage, "big.bmp"),
                               message(kNotSupportedMessage, "missing.png"),
                               message(kNotSupportedMessage, "notes.png"),
                               message(kTooLargeMessage, "strip.png"),
                           }));
    // One step per file offered, whatever was accepted, and one repaint per list.
    EXPECT_EQ(view.events.front(), "start Adding files to list ... 8");
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "step"), 8);
    EXPECT_EQ(view.events.back(), "end");
    EXPECT_EQ(view.repaints[itUncategorized], 1);
    EXPECT_EQ(view.repaints[itCharSet], 1);
    EXPECT_EQ(catalogue.list(itCharSet).at(0).width, 288);
    expectInSync();
}

TEST_F(CatalogueTest, QuietOrUnsortedAddingAndDuplicatesIgnoringCase) {
    // Fixed mixed-case names, folder included: every spelling below differs from the first.
    std::filesystem::create_directory(dir / "Art");
    const std::vector<std::string> files = {image("Art/Hero.bmp", 288, 256),
                                            image("Art/Face.bmp", 192, 192),
                                            (dir / "Art/Missing.png").string()};
    catalogue.AddItems(files, 1, false, false);
    EXPECT_EQ(names(itUncategorized), (std::vector<std::string>{"Hero.bmp", "Face.bmp"}));
    EXPECT_TRUE(view.errors.empty());

    // The same files again, in other spellings, and sorted this time.
    catalogue.AddItems(files, 0, false, true);
    // These go in through AddItem, whose only test here is the path: each spelling equals files[0]
    // once case is ignored, so the count stays at 2.
    for (const char* spelling : {"ART/HERO.BMP", "art/hero.bmp", "Art/hero.bmp", "aRT/Hero.bmp"}) {
        catalogue.AddItem(itUncategorized, (dir / spelling).string());
    }
    EXPECT_EQ(catalogue.CountItems(itUncategorized), 2);
    EXPECT_EQ(catalogue.GetItem(itUncategorized, 0), files[0]) << "the first spelling stays";
    // Duplicates are looked for within one list only, so Hero.bmp can join CharSet while
    // Uncategorized still holds it.
    catalogue.AddItems(files, 0, true, true);
    EXPECT_EQ(names(itCharSet), std::vector<std::string>{"Hero.bmp"});
    EXPECT_EQ(catalogue.CountItems(itUncategorized), 2) << "kept in Uncategorized as well";
    catalogue.AddItem(itCharSet, (dir / "art/HERO.bmp").string());
    EXPECT_EQ(catalogue.CountItems(itCharSet), 1);
    // Neither spelling exists on disk, yet the first is added, because AddItem does not load the
    // file. With Hero.bmp that makes 2, and the second spelling must not make it 3.
    catalogue.AddItem(itCharSet, (dir / "Art/ÄRGER.png").string());
    catalogue.AddItem(itCharSet, (dir / "Art/ärger.PNG").string());
    EXPECT_EQ(catalogue.CountItems(itCharSet), 2) << "letters beyond ASCII fold too";
    expectInSync();
}

// Added to one list, a picture larger than its category is taken (it is fitted when it is
// imported); a smaller one of another size, another kind's resource and one beyond the
// largest fitted are refused.
TEST_F(CatalogueTest, AddingIntoOneCategoryAcceptsOnlyWhatItsSizeAllows) {
    const std::string small = image("small.bmp", 100, 100);
    const std::string hero = image("hero.bmp", 288, 256);
    const std::string arrow = image("arrow.bmp", 480, 192);
    const std::string big = image("big.bmp", 1024, 768);
    // 9000 is past 8192, the longest side that is still fitted, so this file gets the too-large
    // text and not the invalid-size one.
    test::writePngHeader(dir / "huge.png", 9000, 10);
    const std::string huge = (dir / "huge.png").string();
    // small.bmp and hero.bmp are refused first. arrow.bmp has a size the category takes as it is,
    // and big.bmp is larger and can be fitted later.
    EXPECT_EQ(catalogue.AddItems({small, hero, arrow, big, huge}, itBattle, true, true), itBattle)
        << "the first file taken, not the first offered";
    EXPECT_EQ(names(itBattle), (std::vector<std::string>{"arrow.bmp", "big.bmp"}));
    EXPECT_EQ(view.errors, (std::vector<std::string>{message(kInvalidSizeMessage, "small.bmp"),
                                                     message(kInvalidSizeMessage, "hero.bmp"),
                                                     message(kTooLargeMessage, "huge.png")}));
    catalogue.AddItems({small, arrow, big}, itPicture, true, true);
    // The same 100 x 100 picture that Battle refused is taken here, since Picture accepts a range
    // of sizes.
    EXPECT_EQ(names(itPicture), (std::vector<std::string>{"small.bmp", "arrow.bmp", "big.bmp"}));
    expectInSync();
}

TEST_F(CatalogueTest, MovingTakesTheSelectedEntriesThatFitAndLeavesTheRestSelected) {
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i) {
        files.push_back(image("f" + std::to_string(i) + ".bmp", 100, 100));
    }
    catalogue.AddItems(files, 0, true, true);
    // Indices 1 and 3 are f2 and f4. Once f2 has left, f4 stands at index 2, so a move that kept
    // using the old numbers would take f5.
    select(itUncategorized, {1, 3});
    view.events.clear();
    catalogue.moveSelected(itUncategorized, itPicture);
    EXPECT_EQ(names(itPicture), (std::vector<std::string>{"f2.bmp", "f4.bmp"}));
    EXPECT_EQ(names(itUncategorized), (std::vector<std::string>{"f1.bmp", "f3.bmp", "f5.bmp"}));
    // The progress maximum is the number of selected entries, 2, not the 5 in the list.
    EXPECT_EQ(view.events, (std::vector<std::string>{"start Moving files between categories ... 2",
                                                     "step", "step", "end"}));
    expectInSync();

    select(itUncategorized, {0});
    catalogue.moveSelected(itUncategorized, itCharSet);
    EXPECT_EQ(view.errors, std::vector<std::string>{message(kInvalidSizeMessage, "f1.bmp")});
    EXPECT_TRUE(view.isSelected(itUncategorized, 0)) << "a refused entry stays selected";
    // Nothing is selected anew: this move works on the mark that the refused move to CharSet left
    // on f1.bmp.
    catalogue.moveSelected(itUncategorized, itMonster);
    EXPECT_EQ(names(itMonster), std::vector<std::string>{"f1.bmp"});

    // Onto its own list nothing happens; a path the target holds already leaves the source.
    view.events.clear();
    select(itPicture, {0});
    catalogue.moveSelected(itPicture, itPicture);
    EXPECT_TRUE(view.events.empty());
    // files[1] is f2.bmp, the entry selected in Picture. The target then holds its path already,
    // so the move adds nothing there but still removes it from Picture.
    catalogue.AddItem(itMonster, files[1]);
    catalogue.moveSelected(itPicture, itMonster);
    EXPECT_EQ(names(itPicture), std::vector<std::string>{"f4.bmp"});
    EXPECT_EQ(names(itMonster), (std::vector<std::string>{"f1.bmp", "f2.bmp"}));
    expectInSync();
}

TEST_F(CatalogueTest, MovingAFileThatNoLongerLoadsKeepsIt) {
    const std::string gone = image("gone.bmp", 100, 100);
    catalogue.AddItems({gone}, 0, true, true);
    // Deleted after it was added, so the move, which loads the file again to check its size,
    // fails. The entry must stay in its list and not be lost between the two.
    std::filesystem::remove(gone);
    select(itUncategorized, {0});
    catalogue.moveSelected(itUncategorized, itPicture);
    EXPECT_EQ(view.errors, std::vector<std::string>{message(kNotSupportedMessage, "gone.bmp")});
    EXPECT_EQ(catalogue.CountItems(itUncategorized), 1);
    expectInSync();
}

TEST_F(CatalogueTest, RemovingTakesOnlyTheSelectedEntries) {
    catalogue.AddItems({image("a.bmp", 10, 10), image("b.bmp", 10, 10), image("c.bmp", 10, 10)}, 0,
                       true, true);
    // Taking out index 0 first would leave two entries, and the old index 2 would then lie past
    // the end; both selected entries must go all the same.
    select(itUncategorized, {0, 2});
    catalogue.removeSelected(itUncategorized);
    EXPECT_EQ(names(itUncategorized), std::vector<std::string>{"b.bmp"});
    EXPECT_TRUE(std::filesystem::exists(dir / "a.bmp")) << "no file on disk is touched";
    expectInSync();
}

TEST_F(CatalogueTest, The2003SwitchResortsBothWays) {
    const std::string battle2 = image("b2.bmp", 640, 640);
    const std::string frame = image("frame.bmp", 320, 240);
    const std::string weapon = image("weapon.bmp", 192, 512);
    catalogue.AddItems({battle2, frame, weapon}, 0, true, true);
    EXPECT_EQ(catalogue.CountItems(itUncategorized), 3);

    // Switching on sorts Uncategorized again: 640 x 640 goes to Battle2 and 192 x 512 to
    // BattleWeapon, while the 320 x 240 picture stays.
    catalogue.setMaker2003(true);
    EXPECT_EQ(names(itBattle2), std::vector<std::string>{"b2.bmp"});
    EXPECT_EQ(names(itBattleWeapon), std::vector<std::string>{"weapon.bmp"});
    EXPECT_EQ(names(itUncategorized), std::vector<std::string>{"frame.bmp"});
    EXPECT_TRUE(view.errors.empty());
    expectInSync();

    // Puts frame.bmp into a second list while Uncategorized still holds it, which sets up the
    // duplicate that switching off has to drop.
    catalogue.AddItem(itFrame, frame);
    catalogue.AddItems({image("sys2.bmp", 80, 96)}, 0, true, true);
    EXPECT_EQ(catalogue.CountItems(itSystem2), 1) << "sorted while the 2003 types are on";
    // Uncategorized keeps frame.bmp in first place, and the entries of the 2003 lists are appended
    // behind it, leaving those lists empty.
    catalogue.setMaker2003(false);
    // Back in category order, a path Uncategorized holds already not doubled.
    EXPECT_EQ(names(itUncategorized),
              (std::vector<std::string>{"frame.bmp", "b2.bmp", "weapon.bmp", "sys2.bmp"}));
    for (int t = itBattle2; t <= itSystem2; ++t) {
        EXPECT_EQ(catalogue.CountItems(TImgType(t)), 0);
    }
    catalogue.AddItems({image("b2b.bmp", 640, 640)}, 0, true, true);
    EXPECT_EQ(catalogue.CountItems(itBattle2), 0) << "falls back to Uncategorized when off";
    expectInSync();
}

TEST_F(CatalogueTest, AnErrorInTheMiddleEndsTheRunCleanlyAndKeepsWhatWasAdded) {
    const std::vector<std::string> files = {image("a.bmp", 10, 10), image("b.bmp", 10, 10),
                                            image("c.bmp", 10, 10)};
    view.throwOnAdd = "b.bmp";
    // The exception reaches the caller, yet the progress must be ended and the lists unfrozen on
    // the way out. b.bmp may not stay in the path list, since the view never showed it, and c.bmp
    // is not reached.
    EXPECT_THROW(catalogue.AddItems(files, 0, true, true), std::runtime_error);
    EXPECT_EQ(view.events.back(), "end");
    EXPECT_EQ(names(itUncategorized), std::vector<std::string>{"a.bmp"});
    expectInSync();
}

TEST_F(CatalogueTest, InvalidTypeAndIndexRaiseListErrors) {
    try {
        // itNone names no list, so even adding raises the error, and its text carries the name of
        // the type.
        catalogue.AddItem(itNone, "/x.png");
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.message(), "Invalid image type: itNone");
    }
    EXPECT_THROW(catalogue.GetItem(itNone, 0), EListError);
    // The list is empty, so index 0 is already out of range, for reading as for removing.
    EXPECT_THROW(catalogue.GetItem(itCharSet, 0), EListError);
    EXPECT_THROW(catalogue.RemoveItem(itCharSet, 0), EListError);
    expectInSync();
}

TEST_F(CatalogueTest, FreezingNestsAndRepaintsOnceAtTheEnd) {
    catalogue.FreezeLists(TImgTypes{itCharSet});
    // An empty set stands for all lists, as Battle's single repaint below shows. CharSet is now
    // frozen twice, so the first unfreeze leaves it frozen and only the second repaints it.
    catalogue.FreezeLists(TImgTypes{});
    catalogue.UnfreezeLists(TImgTypes{});
    EXPECT_TRUE(view.frozenNow.contains(itCharSet));
    EXPECT_FALSE(view.frozenNow.contains(itBattle));
    EXPECT_EQ(view.repaints[itBattle], 1);
    catalogue.UnfreezeLists(TImgTypes{itCharSet});
    EXPECT_EQ(view.repaints[itCharSet], 1);
    expectInSync();
}

TEST_F(CatalogueTest, AddItemCheckedWithItsOwnPicture) {
    const std::string hero = image("hero.bmp", 288, 256);
    // With a null picture the call has to load the file itself to learn its size.
    EXPECT_TRUE(catalogue.AddItemChecked(hero, kAllImgTypes, nullptr, false));
    EXPECT_TRUE(catalogue.AddItemChecked(hero, kAllImgTypes, nullptr, false))
        << "true also when the path was there already";
    // 288 x 256 is not a FaceSet size, so nothing is added. The refusal is told by the return
    // value alone; no error reaches the view.
    EXPECT_FALSE(catalogue.AddItemChecked(hero, TImgTypes{itFaceSet}, nullptr, true));
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(catalogue.CountItems(itCharSet), 1);
    expectInSync();
}

} // namespace
