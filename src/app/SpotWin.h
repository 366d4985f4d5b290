#pragma once

// The gel window: one open gel image inside the main window's workspace. It owns its
// document and shows the raster in `Image` inside the frameless `ScrollBox`; its caption
// is the image file's full path.

#include <QWidget>

#include <cstdint>
#include <memory>

class QCursor;
class QMdiSubWindow;
class QScrollArea;

namespace gelmira {

class GelDocument;
class TGelImage;
class TMainWin;

// Displayed pixels (zoomed width times zoomed height) a gel window can show at most.
constexpr double MaxDisplayedPixels = 4'000'000.0;

class TSpotWin : public QWidget {
    Q_OBJECT
public:
    TSpotWin(TMainWin& mainWin, std::unique_ptr<GelDocument> document, QWidget* parent = nullptr);
    ~TSpotWin() override;

    GelDocument& Document() { return *document_; }
    const GelDocument& Document() const { return *document_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    TGelImage* Image() const { return image_; }
    // The workspace frame around this window; nullptr before it is placed in the workspace.
    QMdiSubWindow* SubWindow() const;

    // Shows the image at `percent` per cent. An image that would show more than
    // MaxDisplayedPixels is refused with "BildZuGroß" and nothing changes; the result says
    // whether the zoom was set.
    bool NewZoom(int percent);
    // The image pixel at the centre of the visible area.
    void GetScrollXY(int32_t& x, int32_t& y) const;
    // Scrolls image pixel (x, y) to the centre, as far as the scroll range allows.
    void ScrollToXY(int32_t x, int32_t y);

    void FormActivate();
    void FormDeactivate();
    void FormResize();
    // Whether the window may close; asks about unsaved changes outside a matchset.
    bool FormCloseQuery();
    // Whether the window has accepted to close and only waits to be freed.
    bool IsClosing() const { return closing_; }

    void SetToolCursor(const QCursor& cursor);

    // Hooks of the tool-mode changes, for the intensity profile and the marks.
    void EraseProfileLine() {}
    void Tags(bool /*show*/) {}
    void Histogramm() {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    QString ZoomText() const;
    // The part of the scroll box the picture can use at the box's current size.
    QSize ClientSize() const;

    TMainWin& mainWin_;
    std::unique_ptr<GelDocument> document_;
    QScrollArea* scrollBox_ = nullptr;
    TGelImage* image_ = nullptr;
    bool closing_ = false;
    bool resizing_ = false;
};

}  // namespace gelmira
