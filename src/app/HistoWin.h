#pragma once

// The intensity-profile window of a gel window: a small framed panel inside the gel window
// that plots the raster bytes along the 101-pixel profile line. It has a caption strip of
// its own, by which it can be dragged about the gel window, and a close button.

#include <QFrame>
#include <QPoint>

#include <array>
#include <cstdint>

class QLabel;

namespace gelmira {

class GelDocument;
struct GelView;
struct TByteArray;

constexpr int ProfileHalfLength = 50;  // the line reaches this far either side of ProfileX

// The corners of the plotted curve, in the plot area's pixels: for d = -50..50 the point
// (d + 53, 64 - v div 4), where v is the raster byte at (profileX + d, profileY), 0-based,
// or 0 outside the raster. White (255) plots at y = 1, black at y = 64.
std::array<QPoint, 2 * ProfileHalfLength + 1> ProfilePlotPoints(const TByteArray& raster,
                                                                int32_t profileX, int32_t profileY);

class THistoWin : public QFrame {
    Q_OBJECT
public:
    // Outer size in pixels, caption strip and frame included.
    static constexpr int FormWidth = 112;
    static constexpr int FormHeight = 100;

    // Plots the raster of `document` along the profile line of `view`.
    THistoWin(const GelDocument& document, const GelView& view, QWidget* parent);

    void SetCaption(const QString& caption);
    QString Caption() const;
    // The widget the curve is drawn on; ProfilePlotPoints are in its coordinates.
    QWidget* PlotArea() const { return plot_; }

signals:
    // The user closed the window.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* caption_ = nullptr;
    QWidget* plot_ = nullptr;
    QPoint dragStart_;
    bool dragging_ = false;
};

}  // namespace gelmira
