#include "gui/preview/PreviewModel.h"

#include "platform/SpareCores.h"

#include <QMetaObject>

#include <exception>
#include <utility>

namespace pelmora {

PreviewModel::PreviewModel(SettingsSource settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    pool_.setMaxThreadCount(1);
}

PreviewModel::~PreviewModel() {
    pool_.clear();
    pool_.waitForDone();
}

const std::string& PreviewModel::currentPath() const {
    static const std::string none;
    return current_ >= 0 && current_ < count() ? paths_[std::size_t(current_)] : none;
}

void PreviewModel::setFiles(TImgType category, std::vector<std::string> paths, int current) {
    category_ = category;
    paths_ = std::move(paths);
    current_ = -1;
    moveTo(current);
}

void PreviewModel::moveTo(int index) {
    if (index < 0 || index >= count() || index == current_) {
        return;
    }
    current_ = index;
    emit currentChanged(current_);
    refresh();
}

void PreviewModel::refresh() {
    const quint64 request = ++request_;
    preview_.reset();
    const std::string path = currentPath();
    if (path.empty()) {
        busy_ = false;
        return;
    }
    busy_ = true;
    pool_.clear(); // a conversion not yet started is out of date already
    // The options are read here, on the window's thread; the worker gets its own copy.
    pool_.start([this, request, path, category = category_, settings = settings_()] {
        std::shared_ptr<const ImportPreview> made;
        QString error;
        try {
            const BusyCore busy;
            made = std::make_shared<const ImportPreview>(previewImport(path, category, settings));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Posted to the window's thread; dropped with this object if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, request, made, error] { deliver(request, made, error); },
            Qt::QueuedConnection);
    });
}

void PreviewModel::deliver(quint64 request, std::shared_ptr<const ImportPreview> made,
                           QString error) {
    if (request != request_) {
        return; // the user moved on or the options changed meanwhile
    }
    busy_ = false;
    preview_ = std::move(made);
    if (preview_) {
        emit previewReady();
    } else {
        emit previewFailed(error);
    }
}

} // namespace pelmora
