/*
 * Checks how icons stored in a program file become a QImage, and how an optional icon becomes a
 * pixmap of a requested side. The icons come from test programs, or are built from bytes that
 * decode to nothing, and results are judged by size and centre pixel.
 */
#include "gui/project/ProjectsComboUnitIcon.h"

#include "ProjectFolders.h"
#include "platform/PeIcons.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(ProjectIconImage, DecodesEveryDepthAndPng) {
    const auto groups = readIconGroupsOfFile(test::testProgram("icons32.exe"));
    // The table below indexes groups 0 to 2, so a shorter list has to stop the test here.
    ASSERT_EQ(groups.size(), 3u);
    const struct {
        std::optional<PeIconImage> icon;
        int side;
        QColor color;
    } cases[] = {
        {groups[0].smallIcon, 24, Qt::green}, {groups[0].largeIcon, 40, Qt::yellow},
        {groups[1].smallIcon, 16, Qt::white}, {groups[1].largeIcon, 32, Qt::magenta},
        {groups[2].smallIcon, 16, Qt::blue},  {groups[2].largeIcon, 32, Qt::red},
    };
    // All six colours differ, so a mixed-up group, or a small image taken for the large one, shows
    // in the centre pixel.
    for (const auto& c : cases) {
        ASSERT_TRUE(c.icon.has_value());
        const QImage image = projectIconImage(*c.icon);
        ASSERT_FALSE(image.isNull()) << c.side << " " << c.icon->bitCount;
        EXPECT_EQ(image.size(), QSize(c.side, c.side));
        EXPECT_EQ(image.pixelColor(c.side / 2, c.side / 2).rgba(), c.color.rgba()) << c.side;
    }
}

TEST(ProjectIconImage, ListPixmapIsScaledOrEmpty) {
    const auto groups = readIconGroupsOfFile(test::testProgram("icons.exe"));
    const QImage scaled = iconListPixmap(groups.at(0).smallIcon, 16).toImage();
    EXPECT_EQ(scaled.size(), QSize(16, 16));
    EXPECT_EQ(scaled.pixelColor(8, 8).rgba(), QColor(Qt::green).rgba());
    const QImage empty = iconListPixmap(std::nullopt, 16).toImage();
    EXPECT_EQ(empty.size(), QSize(16, 16));
    EXPECT_EQ(empty.pixelColor(8, 8).alpha(), 0);
}

TEST(ProjectIconImage, UndecodableImagesGiveNullAndAnEmptyPixmap) {
    const std::vector<std::uint8_t> garbage(64, 0xAB);
    // The same bytes go in with the flag set and cleared, so both ways of decoding have to reject
    // them.
    for (const bool png : {true, false}) {
        const PeIconImage icon{16, 16, 32, png, garbage};
        EXPECT_TRUE(projectIconImage(icon).isNull()) << png;
        EXPECT_EQ(iconListPixmap(icon, 16).toImage().pixelColor(8, 8).alpha(), 0) << png;
    }
}
