/*
 * Fills a drop-down list from the project folders directly inside one directory. Setting the
 * directory scans it once and stores the projects and their icons in two parallel lists; the items
 * are then rebuilt from these lists without another scan. An item's position is its index in both
 * lists, which is how the selection leads back to a project. Construction ends by listing the
 * default folder.
 */
#include "gui/project/ProjectsComboUnit.h"

#include "gui/project/ProjectsComboUnitIcon.h"
#include "platform/Paths.h"
#include "platform/PeIcons.h"
#include "project/DefaultProjectsDir.h"
#include "project/RM2kMain.h"

#include <QSignalBlocker>

#include <filesystem>

namespace pelmora {

namespace fs = std::filesystem;

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The projects directly inside `dir`, in the order the file system lists them; hidden
// entries (names starting with a dot) and folders without RPG_RT.ini are skipped.
std::vector<TProjectInfos> projectsIn(const std::string& dir) {
    std::vector<TProjectInfos> projects;
    std::error_code ec;
    // A directory that cannot be opened makes `it` equal to `end`, and a failed step sets `ec`;
    // either way the scan ends quietly and the projects found so far are kept.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with('.')) {
            continue;
        }
        TProjectInfos project(it->path().string());
        if (project.isValid()) {
            projects.push_back(std::move(project));
        }
    }
    return projects;
}

QIcon smallIcon(const TProjectInfos& project) {
    TProjectIcon icon;
    project.GetIcon(0, icon);
    return QIcon(iconListPixmap(icon.SmallIcon, kSmallIconSize));
}

} // namespace

TProjectsCombo::TProjectsCombo(QWidget* parent)
    : TProjectsCombo(defaultProjectsDir(WinePrefix::fromEnvironment()), parent) {}

TProjectsCombo::TProjectsCombo(const std::string& defaultFolder, QWidget* parent)
    : QComboBox(parent), defaultProjectsDir_(defaultFolder) {
    setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    setDefaultProjectsDir(true);
}

QString TProjectsCombo::ProjectsDir() const {
    return fromUtf8(projectsDir_);
}

void TProjectsCombo::setProjectsDir(const QString& dir) {
    projectsDir_ = withoutTrailingDelimiter(dir.toStdString());
    projects_ = projectsIn(projectsDir_);
    // Must be refilled in step with projects_ before RebuildItems(), which reads icons_[i] for
    // every project i.
    icons_.clear();
    for (const TProjectInfos& project : projects_) {
        icons_.push_back(smallIcon(project));
    }
    RebuildItems();
}

bool TProjectsCombo::DefaultProjectsDir() const {
    return projectsDir_ == defaultProjectsDir_;
}

void TProjectsCombo::setDefaultProjectsDir(bool useDefault) {
    if (useDefault) {
        setProjectsDir(fromUtf8(defaultProjectsDir_));
    }
}

void TProjectsCombo::setShowFolderInfo(bool show) {
    if (show != showFolderInfo_) {
        showFolderInfo_ = show;
        RebuildItems();
    }
}

const TProjectInfos* TProjectsCombo::SelectedProject() const {
    const int index = currentIndex();
    return index >= 0 && std::size_t(index) < projects_.size() ? &projects_[std::size_t(index)]
                                                               : nullptr;
}

QString TProjectsCombo::caption(const TProjectInfos& project) const {
    QString text = fromUtf8(project.GetTitle());
    if (showFolderInfo_) {
        text += QStringLiteral("  (") + fromUtf8(std::string(kInFolderText)) +
                QStringLiteral(": ") + fromUtf8(project.GetFolderName()) + QStringLiteral(")");
    }
    return text;
}

void TProjectsCombo::RebuildItems() {
    const int remembered = currentIndex();
    int selected = -1;
    {
        // clear() and the first addItem() move the current index by themselves; listeners must not
        // see these passing values.
        const QSignalBlocker blocker(this);
        clear();
        for (std::size_t i = 0; i < projects_.size(); ++i) {
            addItem(icons_[i], caption(projects_[i]));
        }
        // With position 3 remembered, 5 items keep it at 3, while 2 items leave nothing selected
        // (-1). A remembered -1 becomes 0 as soon as there is an item.
        if (remembered < count()) {
            selected = remembered >= 0 ? remembered : (count() > 0 ? 0 : -1);
        }
        setCurrentIndex(selected);
    }
    // Sent by hand, because the change above was blocked, and after the blocker's scope, or it
    // would be swallowed too.
    if (selected != remembered) {
        emit currentIndexChanged(selected);
    }
}

void TProjectsCombo::showPopup() {
    RebuildItems();
    QComboBox::showPopup();
}

} // namespace pelmora
