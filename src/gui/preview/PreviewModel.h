#pragma once

#include "catalogue/ImgTypes.h"
#include "import/ImportPreview.h"
#include "import/ImportSettings.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// What the preview window shows, without any widget: the files of one list, the one in
// view, and its preview made off the caller's thread with the options as they are when it
// is asked for. A result that arrives after the user moved on, or after the options
// changed, is dropped.
class PreviewModel : public QObject {
    Q_OBJECT
public:
    using SettingsSource = std::function<ImportSettings()>;

    explicit PreviewModel(SettingsSource settings, QObject* parent = nullptr);
    // Waits for the conversion in hand; its result is dropped.
    ~PreviewModel() override;

    // Shows file `current` of the list of `category` and converts it.
    void setFiles(TImgType category, std::vector<std::string> paths, int current);
    TImgType category() const { return category_; }
    int current() const { return current_; }
    int count() const { return int(paths_.size()); }
    const std::string& currentPath() const;
    bool canGoNext() const { return current_ + 1 < count(); }
    bool canGoPrevious() const { return current_ > 0; }
    void next() { moveTo(current_ + 1); }
    void previous() { moveTo(current_ - 1); }

    // Converts the file in view again with the options as they are now.
    void refresh();
    // The preview of the file in view with the latest options; null while it is being made
    // or when it failed.
    const ImportPreview* preview() const { return preview_.get(); }
    bool busy() const { return busy_; }

signals:
    // The file in view changed (refresh follows).
    void currentChanged(int index);
    // preview() is ready.
    void previewReady();
    // The file in view could not be converted; `message` says why.
    void previewFailed(const QString& message);

private:
    void moveTo(int index);
    void deliver(quint64 request, std::shared_ptr<const ImportPreview> made, QString error);

    SettingsSource settings_;
    TImgType category_ = itNone;
    std::vector<std::string> paths_;
    int current_ = -1;
    std::shared_ptr<const ImportPreview> preview_;
    bool busy_ = false;
    quint64 request_ = 0; // the latest request; only its result counts
    QThreadPool pool_;    // one conversion at a time; a newer request drops queued ones
};

} // namespace pelmora
