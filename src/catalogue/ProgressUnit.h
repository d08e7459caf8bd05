#pragma once

#include <QDialog>

class QProgressBar;

namespace pelmora {

// The modeless progress window of the bulk operations; it has no close box.
class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    QProgressBar* Bar = nullptr;
};

extern TProgressForm* ProgressForm;

} // namespace pelmora
