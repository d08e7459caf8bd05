#include "catalogue/PathList.h"

namespace pelmora {

int TPathList::indexOf(const QString& path) const {
    for (int i = 0; i < paths_.size(); ++i) {
        if (paths_[i].compare(path, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace pelmora
