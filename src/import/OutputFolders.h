#pragma once

#include "catalogue/ImgTypes.h"

#include <array>
#include <memory>
#include <string>

namespace pelmora {

class FolderIndex;
class OpenFolder;

// The folders a run writes into, each opened once: the project folder and the category
// folders it holds when the run starts, the others as the run makes them. Files are written
// relative to them, so that a category folder swapped during the run for a link to another
// place is not followed; one that was a link when the run started still is.
class OutputFolders {
public:
    // Names are looked up ignoring case in `index`, which must outlive this object. Throws
    // EWriteError when the project folder cannot be opened.
    OutputFolders(const std::string& projectFolder, FolderIndex& index);
    ~OutputFolders();
    OutputFolders(const OutputFolders&) = delete;
    OutputFolders& operator=(const OutputFolders&) = delete;

    // The category's folder, made when missing (or removed since it was opened). Throws
    // EWriteError when it cannot be made or opened.
    const std::shared_ptr<const OpenFolder>& of(TImgType category);

private:
    std::string folderName(TImgType category) const;

    std::string projectFolder_;
    FolderIndex& index_;
    std::shared_ptr<const OpenFolder> project_;
    std::array<std::shared_ptr<const OpenFolder>, kImgTypeCount> categories_;
};

} // namespace pelmora
