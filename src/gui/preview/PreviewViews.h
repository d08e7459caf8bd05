#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

namespace pelmora {

// An image drawn at a whole zoom, pixel for pixel (nearest neighbour), over a checkerboard
// that shows through its see-through pixels.
class ZoomedImage : public QWidget {
    Q_OBJECT
public:
    explicit ZoomedImage(QWidget* parent = nullptr);

    void setImage(QImage image);
    const QImage& image() const { return image_; }
    void setZoom(int zoom);
    int zoom() const { return zoom_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    int zoom_ = 1;
};

// The 256 entries of a palette as swatches, 16 to a row; entry 0 framed, entries the
// palette lacks left empty.
class PaletteView : public QWidget {
    Q_OBJECT
public:
    explicit PaletteView(QWidget* parent = nullptr);

    // The colours in entry order; fewer than 256 leave the rest empty.
    void setColors(QList<QRgb> colors);
    const QList<QRgb>& colors() const { return colors_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect swatch(int index) const;

    QList<QRgb> colors_;
};

} // namespace pelmora
