#include "app/StartFiles.h"

#include "gui/main/PelmoraUnit.h"
#include "gui/services/NativePath.h"

#include <QTimer>

namespace pelmora {

void addFilesOnceShown(TPelmoraForm& window, const std::vector<std::string>& files) {
    if (files.empty()) {
        return;
    }
    QStringList paths;
    for (const std::string& file : files) {
        paths << fromNativePath(file);
    }
    // Mode 0 with the add-files dialog's choices as they start: sorted, refusals told.
    QTimer::singleShot(0, &window, [&window, paths] { window.AddItems(paths, 0); });
}

} // namespace pelmora
