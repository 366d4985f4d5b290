#pragma once

// The picture of a gel window: the raster as an 8-bit indexed image, stretched to the
// widget's size (the zoomed size of the raster).

#include <QImage>
#include <QList>
#include <QWidget>

namespace gelmira {

struct TByteArray;

// The 256 colours of the gel picture: 0..127 a grey ramp, 128..191 a red ramp for the
// overlays, 192..209 the fixed drawing colours, 210..255 white.
QList<QRgb> GelPalette();

// The raster as an indexed image with the top row first. The raster keeps its rows
// bottom-up, as the bitmap file does, so the rows are turned over.
QImage RasterImage(const TByteArray& raster);

class TGelImage : public QWidget {
    Q_OBJECT
public:
    explicit TGelImage(QWidget* parent = nullptr);

    void SetRaster(const TByteArray& raster);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace gelmira
