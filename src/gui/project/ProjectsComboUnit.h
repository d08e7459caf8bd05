#pragma once

#include "project/ProjectInfos.h"

#include <QComboBox>
#include <QIcon>

#include <string>
#include <vector>

namespace pelmora {

// A drop-down list of the game projects in one folder, each shown with its program's small
// icon and its title. At construction it lists the projects folder of the RPG Maker 2000
// installation in the Wine prefix.
class TProjectsCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString ProjectsDir READ ProjectsDir WRITE setProjectsDir)
    Q_PROPERTY(bool DefaultProjectsDir READ DefaultProjectsDir WRITE setDefaultProjectsDir)
    Q_PROPERTY(bool ShowFolderInfo READ ShowFolderInfo WRITE setShowFolderInfo)

public:
    // Throws ERegistryException when the registry's ApplicationPath is not text.
    explicit TProjectsCombo(QWidget* parent = nullptr);
    // Takes `defaultFolder` as its default projects folder instead of asking the
    // installation, and lists it.
    TProjectsCombo(const std::string& defaultFolder, QWidget* parent);

    // The listed folder, without a trailing '/'.
    QString ProjectsDir() const;
    // Lists the projects of `dir` afresh, also when it is the current folder; a folder that
    // does not exist gives an empty list.
    void setProjectsDir(const QString& dir);

    bool DefaultProjectsDir() const;
    // true lists the default projects folder; false does nothing.
    void setDefaultProjectsDir(bool useDefault);

    bool ShowFolderInfo() const { return showFolderInfo_; }
    // Adds the folder's name to every caption.
    void setShowFolderInfo(bool show);

    // The project of the selected item, owned by the combo until the folder is next set;
    // nullptr when nothing is selected.
    const TProjectInfos* SelectedProject() const;

    // Rebuilds captions and icons from the projects, keeping the selected position where
    // it still exists (the first item when nothing was selected).
    void RebuildItems();

    // Rebuilds first, so that a title changed since shows.
    void showPopup() override;

private:
    QString caption(const TProjectInfos& project) const;

    std::string projectsDir_;
    std::string defaultProjectsDir_;
    bool showFolderInfo_ = false;
    std::vector<TProjectInfos> projects_;
    // One per project: a project's icons never change, so rebuilding need not decode them.
    std::vector<QIcon> icons_;
};

} // namespace pelmora
