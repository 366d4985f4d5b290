#pragma once

// The gel window: one open gel image inside the main window's workspace. It shows its
// document, which the workspace owns, through a view of its own (scale, grey map, profile
// line, polygon, picked spots); the raster is shown in `Image` inside the frameless
// `ScrollBox`, and the caption is the image file's full path. It reaches the main window
// only through its host interface.

#include <QImage>
#include <QWidget>

#include <cstdint>

#include "core/Arrays.h"
#include "document/GelView.h"
#include "document/Painting.h"
#include "editing/LabelEdits.h"
#include "editing/SpotTools.h"

class QCursor;
class QMdiSubWindow;
class QScrollArea;

namespace gelmira {

class GelDocument;
class TGelImage;
class TGelWindowHost;
class THistoWin;

// Displayed pixels (zoomed width times zoomed height) a gel window can show at most.
constexpr double MaxDisplayedPixels = 4'000'000.0;

// The steps of the contrast and brightness commands.
constexpr int32_t ContrastStep = 30;
constexpr int32_t BrightnessStep = 30;

// The status line's read-out of the pixel under the pointer: "x:" and " y:" with the 0-based
// pixel right-aligned in 3 characters, " Spot:" with the label read as a signed number and
// given at least 3 digits ("007", "1234", "-002" for a removed spot), then " " + greyText
// + ":" + the raster byte.
QString PointerReadout(int32_t x, int32_t y, int32_t label, int grey, const QString& greyText);

class TSpotWin : public QWidget {
    Q_OBJECT
public:
    // `document` stays with its owner and must outlive the window.
    TSpotWin(TGelWindowHost& host, GelDocument& document, QWidget* parent = nullptr);
    ~TSpotWin() override;

    GelDocument& Document() { return document_; }
    const GelDocument& Document() const { return document_; }
    GelView& View() { return view_; }
    // The way every change of the label map is made; the window repaints what each one
    // reports.
    LabelEdits& Edits() { return edits_; }
    const GelView& View() const { return view_; }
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
    // While a long command works on the gel and lets the windows repaint meanwhile, the
    // window refuses to close.
    void SetBusy(bool busy) { busy_ = busy; }
    bool IsBusy() const { return busy_; }

    void SetToolCursor(const QCursor& cursor);

    // The whole image as a rectangle, 0-based and inclusive.
    PixelBox WholeImage() const;
    // The one way a part of the picture is brought up to date after the raster, the label
    // map, the view settings or the matchset changed: the raster through the grey map of
    // the current contrast and brightness, then the spot outlines, repainted on the screen
    // at once. `rect` is in 0-based image pixels, inclusive; what lies outside the image is
    // ignored. A rectangle of more than one row shows "ErmittleSpotgrenzen" in the status
    // line while the outlines are found.
    void SpotFrames(const PixelBox& rect);
    // Turns or mirrors the gel with its analysis (TransformGel); the progress shows in the
    // main window's status line.
    void Transformieren(LabelTransform transform);
    // The picture as the window shows it, at image resolution: the raster through the grey
    // map of the current contrast and brightness, with the spot outlines.
    QImage DisplayedPicture() const;
    // Puts DisplayedPicture on the clipboard as a bitmap.
    void Kopieren();
    // Repaints one spot with its outline after its marks changed.
    void UpDateSpot(int32_t spot);
    // The match status the outlines of a spot show while the gel is in the open matchset.
    int MatchStatus(int32_t spot) const;

    // Contrast and brightness in steps, or back to their normal values; each repaints the
    // whole image.
    void KontrastPlus();
    void KontrastMinus();
    void KontrastNorm();
    void HellPlus();
    void HellMinus();
    void HellNorm();

    // Mouse events on the picture, in widget pixels. A click acts on the image pixel under
    // it as the tool mode says: the spot data (SpotZeigen), the profile line, the spot
    // tools (SpotTools), the marks (TagClick); the other modes do nothing yet. A move reads out the pixel under the pointer and, while a
    // polygon is being drawn, draws its last segment to the pointer.
    void ImageMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, int X, int Y);
    void ImageMouseMove(Qt::MouseButtons buttons, int X, int Y);
    // The double-click closes the polygon and runs the lasso tool of the mode on it. The
    // mouse-down that follows it only prepares the next polygon.
    void ImageDblClick();

    // The intensity profile: shows the profile window (made on first use), moves the
    // profile line to the pixel (x, y), and hides the window and removes the line when the
    // tool is left.
    void Histogramm();
    THistoWin* ProfileWin() const { return profileWin_; }
    void MoveProfileLine(int32_t x, int32_t y);
    void EraseProfileLine();

    // Tags: the yellow discs at the reference pixels of spots. Draws (true) or erases
    // (false) the tags of the spots 1..SpotCount that the current tool mode tags: the marked
    // ones in a marking mode, the spot picked for matching in the landmark and manual
    // matching modes, none in the others.
    void Tags(bool show);
    // Erases the tag of one spot; nothing for spot 0.
    void TagLoeschen(int32_t spot);
    // A click with a marking or matching tool on pixel (x, y): the marking tools toggle the
    // mark of the spot under it, or ask for the pI and molecular weight of a marker, and
    // tag the spot while it is marked. Background does nothing.
    void TagClick(int32_t x, int32_t y);

    // Shows the spot under pixel (x, y): the spot table brought up to date, the spot
    // tagged instead of the one shown before, its measurements in the spot data window.
    // Background does nothing, and the spot shown before stays.
    void SpotZeigen(int32_t x, int32_t y);
    // Scrolls to the spot numbered `number` and shows it; a number without a spot is told
    // with "SpotNichtVorhanden".
    void SpotSuchen(int64_t number);
    // Takes away the tag of the shown spot, which is then none.
    void HideShownSpot();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    QString ZoomText() const;
    // The spot tools on this gel, keeping its matchset in step when it belongs to one.
    SpotTools Tools();
    // The tag of a spot at its reference pixel; none for a spot without one.
    void DrawSpotTag(int32_t spot);
    // A label edit changed `rect`: it is repainted, and the tags there go with the picture
    // they stood on. The spot table may not be up to date yet, so they come back only when
    // a mode that shows tags is chosen again.
    void LabelsChanged(const PixelBox& rect);
    // The matching tools' clicks on a spot (landmarks, exclusion, manual matching).
    void MatchTagClick(Tool /*mode*/, int32_t /*spot*/) {}
    // The columns of the profile line on row ProfileY, clipped to the image.
    PixelBox ProfileRow() const;
    // The part of the scroll box the picture can use at the box's current size.
    QSize ClientSize() const;

    TGelWindowHost& host_;
    GelDocument& document_;
    LabelEdits edits_{document_};
    GelView view_;
    QScrollArea* scrollBox_ = nullptr;
    TGelImage* image_ = nullptr;
    THistoWin* profileWin_ = nullptr;
    bool closing_ = false;
    bool busy_ = false;
    bool resizing_ = false;
};

}  // namespace gelmira
