#pragma once

#include <QString>
#include <QStringList>

namespace pelmora {

// The ordered file paths of one category. Paths compare ignoring letter case, so the
// same file added twice in another spelling is found.
class TPathList {
public:
    int count() const { return int(paths_.size()); }
    const QString& at(int index) const { return paths_.at(index); }
    const QStringList& paths() const { return paths_; }

    // Index of the path ignoring case, or -1.
    int indexOf(const QString& path) const;
    void append(const QString& path) { paths_.append(path); }
    void removeAt(int index) { paths_.removeAt(index); }
    void clear() { paths_.clear(); }

private:
    QStringList paths_;
};

} // namespace pelmora
