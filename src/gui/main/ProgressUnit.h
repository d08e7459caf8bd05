#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pelmora {

// The modeless progress window of the bulk operations. Cancel, Escape and a close request
// all ask the operation to stop after the file in hand; the window itself stays until the
// operation ends.
class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    // Shows the window for a new operation, with nothing asked of it yet.
    void start(const QString& caption, int max);
    // "3 of 10: hero.png" above the bar: the file in hand, counted from 1.
    void showFile(const QString& path);
    bool cancelRequested() const { return cancelRequested_; }
    void requestCancel();

    QLabel* FileLbl = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void reject() override;

signals:
    // The operation is asked to stop: a dialog it shows meanwhile closes.
    void cancelled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool cancelRequested_ = false;
};

extern TProgressForm* ProgressForm;

} // namespace pelmora
