/*
 * Implements the gel window. It wraps the document's raster in a TGelImage inside a scroll area
 * and keeps zoom, contrast, brightness, the shown spot, the polygon and the profile line in its
 * own view_. Mouse events are turned from widget pixels into image pixels and sent on according to
 * the host's tool mode. Every change to the label map goes through edits_, whose listener repaints
 * the changed rectangle through SpotFrames, the same path used for contrast, brightness, spot and
 * profile-line updates. All contact with the main window (messages, status line, tool mode,
 * matchset state) goes through host_.
 */
#include "app/SpotWin.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "app/GelImage.h"
#include "app/GelWindowHost.h"
#include "app/HistoWin.h"
#include "app/Language.h"
#include "app/ZoomLadder.h"
#include "core/Rounding.h"
#include "core/SpotTable.h"
#include "document/GelDocument.h"
#include "editing/Marks.h"
#include "editing/SpotSearch.h"
#include "editing/Transforms.h"
#include "output/GelPicture.h"

namespace gelmira {

namespace {

// Pads the magnitude and puts the sign in front: -2 gives "-002", 7 gives "007" and 1234 stays
// "1234". Widening to int64_t before negating keeps the minimum int32_t from overflowing.
QString AtLeastThreeDigits(int32_t value) {
    const QString digits = QString::number(value < 0 ? -int64_t{value} : int64_t{value});
    return (value < 0 ? "-" : "") + digits.rightJustified(3, '0');
}

}  // namespace

// Example: x 5, y 12, label 7, grey 200 and greyText "Grauwert" give "x:  5 y: 12 Spot:007
// Grauwert:200".
QString PointerReadout(int32_t x, int32_t y, int32_t label, int grey, const QString& greyText) {
    return "x:" + QString::number(x).rightJustified(3) +
           " y:" + QString::number(y).rightJustified(3) + " Spot:" + AtLeastThreeDigits(label) +
           " " + greyText + ":" + QString::number(grey);
}

TSpotWin::TSpotWin(TGelWindowHost& host, GelDocument& document, QWidget* parent)
    : QWidget(parent), host_(host), document_(document) {
    setObjectName("SpotWin");
    MarkAsForm(this);
    setWindowTitle(QString::fromStdString(document_.Caption));

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName("ScrollBox");
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setWidgetResizable(false);
    // The image has no parent here; QScrollArea::setWidget reparents it and takes ownership.
    image_ = new TGelImage;
    image_->SetRaster(document_.ImageData);
    image_->SetGreyMap(GreyMapTable(view_.Contrast, view_.Brightness));
    connect(
        image_, &TGelImage::MouseDown, this,
        [this](Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers,
               QPoint position) { ImageMouseDown(button, buttons, position.x(), position.y()); });
    connect(image_, &TGelImage::MouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint position) {
                ImageMouseMove(buttons, position.x(), position.y());
            });
    connect(image_, &TGelImage::DblClick, this, [this] { ImageDblClick(); });
    image_->ShowPolygonOf(&view_);
    // The picture gets its size from the first zoom.
    image_->resize(0, 0);
    scrollBox_->setWidget(image_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox_);
    // From here on, each label edit reports its rectangle to LabelsChanged.
    edits_.AddListener([this](const PixelBox& changed) { LabelsChanged(changed); });

    // FormCreate runs last because it uses the scroll box's viewport, which must already exist.
    FormCreate();
}

// The host is told from the destructor, so it hears of the window's end whatever way it is
// destroyed.
TSpotWin::~TSpotWin() {
    host_.GelWindowDestroyed(this);
}

void TSpotWin::FormCreate() {
    scrollBox_->viewport()->setAutoFillBackground(false);
    // Zero means no spot is picked or shown; HideShownSpot and SpotZeigen only erase a tag when
    // ShownSpot > 0.
    view_.MatchSelSpot = 0;
    view_.ShownSpot = 0;
}

QMdiSubWindow* TSpotWin::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QString TSpotWin::ZoomText() const {
    return " " + host_.Lookup("Vergrößerung") + ": " + QString::number(ZoomPercent(view_.Zoom)) +
           "%";
}

// The size check comes before anything changes. For example, 200 percent on a 1500 x 1000 image
// gives 3000 x 2000 = 6,000,000 pixels and is refused, while 100 percent gives 1,500,000 and is
// allowed.
bool TSpotWin::NewZoom(int percent) {
    const double zoom = percent / 100.0;
    const double width = zoom * document_.ImgWidth();
    const double height = zoom * document_.ImgHeight();
    if (width * height > MaxDisplayedPixels) {
        host_.Ui().Ask(Message::Text("Info"), Message::Key("BildZuGroß"), Buttons::Ok,
                       Icon::Information);
        return false;
    }
    // Turning updates off makes resizing and scrolling appear as one step rather than several
    // repaints.
    setUpdatesEnabled(false);
    int32_t x = 0;
    int32_t y = 0;
    // The centre pixel is read at the old zoom, before view_.Zoom changes, and scrolled back to
    // once the new size and frame are in place. This keeps the same image pixel in the middle.
    GetScrollXY(x, y);
    view_.Zoom = static_cast<float>(zoom);
    image_->SetZoom(view_.Zoom);
    image_->resize(Trunc(width), Trunc(height));
    image_->update();
    FormResize();
    host_.ShowZoomText(ZoomText());
    ScrollToXY(x, y);
    setUpdatesEnabled(true);
    return true;
}

// The scroll offset plus half the viewport, divided by the zoom: at zoom 2 with scroll value 400
// and a 300-pixel-wide viewport, x = (400 + 150) / 2 = 275. A zoom of 0, before the first zoom,
// counts as 1.
void TSpotWin::GetScrollXY(int32_t& x, int32_t& y) const {
    const QRect client = scrollBox_->viewport()->rect();
    const int halfWidth = client.width() / 2;
    const int halfHeight = client.height() / 2;
    const double zoom = view_.Zoom == 0.0f ? 1.0 : view_.Zoom;
    x = Round((scrollBox_->horizontalScrollBar()->value() + halfWidth) / zoom);
    y = Round((scrollBox_->verticalScrollBar()->value() + halfHeight) / zoom);
}

// This is the inverse of GetScrollXY: 275 at zoom 2 with a 300-pixel viewport gives 550 - 150 =
// 400. The max with 0 keeps the upper bound of std::clamp from falling below its lower bound.
void TSpotWin::ScrollToXY(int32_t x, int32_t y) {
    const QRect client = scrollBox_->viewport()->rect();
    const int halfWidth = client.width() / 2;
    const int halfHeight = client.height() / 2;
    QScrollBar* horizontal = scrollBox_->horizontalScrollBar();
    QScrollBar* vertical = scrollBox_->verticalScrollBar();
    const int sx = Round(x * static_cast<double>(view_.Zoom)) - halfWidth;
    const int sy = Round(y * static_cast<double>(view_.Zoom)) - halfHeight;
    horizontal->setValue(std::clamp(sx, 0, std::max(horizontal->maximum(), 0)));
    vertical->setValue(std::clamp(sy, 0, std::max(vertical->maximum(), 0)));
}

void TSpotWin::FormActivate() {
    host_.ShowZoomText(ZoomText());
    // Without a cursor from the host, the image keeps whatever cursor it has.
    if (const std::optional<QCursor> cursor = host_.ToolModeCursor()) {
        image_->setCursor(*cursor);
    }
}

// Leaving the window takes the tag of the shown spot away.
void TSpotWin::FormDeactivate() {
    HideShownSpot();
}

QSize TSpotWin::ClientSize() const {
    // Worked out from the scroll box's size rather than read from its viewport, which
    // shows the scroll bars of the previous size until the box has laid itself out again.
    const QSize whole = scrollBox_->maximumViewportSize();
    const int bar =
        scrollBox_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollBox_);
    // A scroll bar on one axis takes space from the other, so each axis is checked again against
    // the narrowed size. Example: a viewport of 500 x 400, bars 16 wide and an image of 510 x 390:
    // the horizontal bar is needed, 390 > 384 then needs the vertical bar too, and the result is
    // 484 x 384.
    bool horizontal = image_->width() > whole.width();
    bool vertical = image_->height() > whole.height();
    vertical = vertical || (horizontal && image_->height() > whole.height() - bar);
    horizontal = horizontal || (vertical && image_->width() > whole.width() - bar);
    return whole - QSize(vertical ? bar : 0, horizontal ? bar : 0);
}

void TSpotWin::FormResize() {
    // The window never shows more than the picture: it is narrowed (and lowered) to it.
    QMdiSubWindow* window = SubWindow();
    // Before the first zoom the picture has no size yet and there is nothing to fit.
    if (!resizing_ && window != nullptr && window->isVisible() && !window->isMinimized() &&
        !window->isMaximized() && !image_->size().isEmpty()) {
        const QSize client = ClientSize();
        // The frame is only ever narrowed, never widened: an 800 x 600 client area around a 700 x
        // 600 picture takes 100 pixels off the frame's width.
        const int extraWidth = std::max(client.width() - image_->width(), 0);
        const int extraHeight = std::max(client.height() - image_->height(), 0);
        if (extraWidth > 0 || extraHeight > 0) {
            // window->resize resizes this widget too, which calls FormResize again through
            // resizeEvent; the flag stops that inner call.
            resizing_ = true;
            window->resize(window->width() - extraWidth, window->height() - extraHeight);
            resizing_ = false;
        }
    }
    // Beside a very narrow picture the workspace would show through.
    scrollBox_->viewport()->setAutoFillBackground(image_->width() < 100);
}

bool TSpotWin::FormCloseQuery() {
    return document_.CloseQuery(host_.Ui(), host_.StatusLine(), host_.InOpenMatchset(document_));
}

void TSpotWin::SetToolCursor(const QCursor& cursor) {
    image_->setCursor(cursor);
}

// Inclusive bounds, so a 640 x 480 image gives 0, 0, 639, 479.
PixelBox TSpotWin::WholeImage() const {
    return {0, 0, document_.ImgWidth() - 1, document_.ImgHeight() - 1};
}

void TSpotWin::SpotFrames(const PixelBox& rect) {
    GelDocument& document = document_;
    const TByteArray& raster = document.ImageData;
    Progress& status = host_.StatusLine();
    const bool manyRows = rect.Top != rect.Bottom;
    if (manyRows) {
        status.SetStatus(Message::Key("ErmittleSpotgrenzen"));
    }
    // A raster turned by 90 degrees has a new size: the picture starts afresh, and the
    // widget that shows it takes the new size at the zoom it has.
    if (image_->Picture().width() != raster.Width || image_->Picture().height() != raster.Height) {
        image_->SetRaster(raster);
        // Before the first zoom the widget has no size, and NewZoom sets it later.
        if (!image_->size().isEmpty()) {
            image_->resize(Trunc(view_.Zoom * raster.Width), Trunc(view_.Zoom * raster.Height));
            FormResize();
        }
    }
    image_->SetGreyMap(GreyMapTable(view_.Contrast, view_.Brightness));
    // Outlines are drawn only when there are spots and the label map has the raster's size;
    // otherwise only the grey raster is painted.
    const bool outlined = document.SpotCount > 0 && document.Labels.Width == raster.Width &&
                          document.Labels.Height == raster.Height;
    OutlineSource outlines;
    if (outlined) {
        outlines.Labels = &document.Labels;
        // The match-status callback is set only while the gel is in the open matchset, so outside
        // one the outlines do not depend on match state.
        if (host_.InOpenMatchset(document_)) {
            outlines.MatchStatus = [this](int32_t spot) { return MatchStatus(spot); };
        }
    }
    // UpdatePixels brings the picture up to date in `rect`, and the rectangle it returns is what
    // is repainted on screen.
    const PixelBox inside = image_->UpdatePixels(raster, outlines, rect, status);
    image_->RepaintPixels(inside);
    // Only a text this call wrote is taken away again: a one-row repaint, such as the
    // profile line's, leaves the status line alone.
    if (outlined && manyRows) {
        status.SetStatus(Message());
    }
}

void TSpotWin::Transformieren(LabelTransform transform) {
    // The window repaints, and after a 90-degree turn takes the new size, from the edit's
    // notice of the whole image.
    TransformGel(edits_, transform, host_.StatusLine());
}

// Independent of the zoom: it is painted at scale 1.0 over the whole image into a black-filled
// RGB32 picture, with the same outline rules as SpotFrames.
QImage TSpotWin::DisplayedPicture() const {
    const TByteArray& raster = document_.ImageData;
    QImage picture(raster.Width, raster.Height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    OutlineSource outlines;
    if (document_.SpotCount > 0 && document_.Labels.Width == raster.Width &&
        document_.Labels.Height == raster.Height) {
        outlines.Labels = &document_.Labels;
        if (host_.InOpenMatchset(document_)) {
            outlines.MatchStatus = [this](int32_t spot) { return MatchStatus(spot); };
        }
    }
    QPainter painter(&picture);
    PaintGel(painter, raster, outlines, view_.Contrast, view_.Brightness, WholeImage(), 1.0,
             host_.StatusLine());
    return picture;
}

void TSpotWin::Kopieren() {
    QGuiApplication::clipboard()->setImage(DisplayedPicture());
}

void TSpotWin::UpDateSpot(int32_t spot) {
    // Inside a matchset the spot's match status decides about its repaint.
    if (spot <= 0 || host_.InOpenMatchset(document_)) {
        return;
    }
    const PixelBox region = document_.Bereich(spot);
    if (region == GelDocument::NoSpotBox) {
        return;
    }
    // One more pixel on every side takes in the outline even when Bereich is the spot's
    // bounding box itself.
    SpotFrames(region.Grown(1));
}

int TSpotWin::MatchStatus(int32_t spot) const {
    return host_.MatchStatus(document_, spot);
}

// Each contrast or brightness command only changes view_ and then repaints the whole image,
// because the grey map affects every pixel.
void TSpotWin::KontrastPlus() {
    view_.Contrast += ContrastStep;
    SpotFrames(WholeImage());
}

void TSpotWin::KontrastMinus() {
    view_.Contrast -= ContrastStep;
    SpotFrames(WholeImage());
}

void TSpotWin::KontrastNorm() {
    view_.Contrast = view_.ContrastNorm;
    SpotFrames(WholeImage());
}

void TSpotWin::HellPlus() {
    view_.Brightness += BrightnessStep;
    SpotFrames(WholeImage());
}

void TSpotWin::HellMinus() {
    view_.Brightness -= BrightnessStep;
    SpotFrames(WholeImage());
}

void TSpotWin::HellNorm() {
    view_.Brightness = view_.BrightnessNorm;
    SpotFrames(WholeImage());
}

void TSpotWin::ImageMouseDown(Qt::MouseButton /*button*/, Qt::MouseButtons /*buttons*/, int X,
                              int Y) {
    const double zoom = view_.Zoom;
    if (zoom <= 0.0) {
        return;
    }
    // Widget pixels become image pixels by truncating division: at zoom 2 a click at 7 is pixel 3,
    // and at zoom 0.5 it is pixel 14. Clicks beyond the image edge are dropped.
    const int32_t x = Trunc(X / zoom);
    const int32_t y = Trunc(Y / zoom);
    if (x < 0 || x >= document_.ImgWidth() || y < 0 || y >= document_.ImgHeight()) {
        return;
    }
    const Tool mode = host_.ToolMode();
    if (mode == Tool::AnalyseZeigen) {
        SpotZeigen(x, y);
    } else if (mode == Tool::Intensitaetsprofil) {
        // The first click with the profile tool also opens the profile window.
        if (profileWin_ == nullptr) {
            Histogramm();
        }
        MoveProfileLine(x, y);
    } else if (mode == Tool::EditLoeschen || mode == Tool::EditZauber || DrawsPolygon(mode)) {
        // What the tool changes comes back through the edits' notice and is repainted there.
        Tools().MouseDown(mode, x, y);
    } else if (ShowsTags(mode)) {
        TagClick(x, y);
    }
}

void TSpotWin::LabelsChanged(const PixelBox& rect) {
    image_->DropTagsIn(rect);
    SpotFrames(rect);
}

void TSpotWin::DrawSpotTag(int32_t spot) {
    if (spot < 1 || spot > MaxSpots) {
        return;
    }
    const auto index = static_cast<std::size_t>(spot);
    // SpotX and SpotY are 1-based, with values below 1 meaning the spot has no reference pixel.
    // The tag is drawn at the 0-based pixel, so SpotX 15 is column 14.
    if (document_.Spots.SpotX[index] < 1) {
        return;
    }
    image_->DrawTag(document_.Spots.SpotX[index] - 1, document_.Spots.SpotY[index] - 1);
}

void TSpotWin::TagLoeschen(int32_t spot) {
    if (spot < 1 || spot > MaxSpots) {
        return;
    }
    const auto index = static_cast<std::size_t>(spot);
    image_->EraseTag(document_.Spots.SpotX[index] - 1, document_.Spots.SpotY[index] - 1);
}

void TSpotWin::Tags(bool show) {
    const Tool mode = host_.ToolMode();
    // The count is capped at MaxSpots, the largest spot number DrawSpotTag and TagLoeschen accept.
    const int32_t count = std::min(document_.SpotCount, int32_t{MaxSpots});
    for (int32_t spot = 1; spot <= count; ++spot) {
        if (!ShowsTag(document_, mode, spot, view_.MatchSelSpot)) {
            continue;
        }
        if (show) {
            DrawSpotTag(spot);
        } else {
            TagLoeschen(spot);
        }
    }
}

void TSpotWin::TagClick(int32_t x, int32_t y) {
    const std::optional<int32_t> clicked = SpotUnder(document_, x, y);
    if (!clicked) {
        return;
    }
    const int32_t spot = *clicked;
    const Tool mode = host_.ToolMode();
    const std::optional<MarkKind> kind = MarkOfMode(mode);
    // A mode with no mark kind is a matching mode and is handled by MatchTagClick.
    if (!kind) {
        MatchTagClick(mode, spot);
        return;
    }
    bool marked = false;
    if (*kind == MarkKind::Marker) {
        const auto index = static_cast<std::size_t>(spot);
        float pi = document_.Spots.SpotPI[index];
        float mw = document_.Spots.SpotMW[index];
        // "Löschen", or closing the dialog, takes both values away.
        if (!host_.AskMarkerValues(pi, mw)) {
            pi = 0.0f;
            mw = 0.0f;
        }
        SetMarkerValues(document_, spot, pi, mw);
        // Whether the marker still counts as marked after its values are set is read back from the
        // document rather than assumed.
        marked = HasMark(document_, *kind, spot);
    } else {
        marked = ToggleMark(document_, *kind, spot);
    }
    if (marked) {
        DrawSpotTag(spot);
    } else {
        TagLoeschen(spot);
    }
}

void TSpotWin::SpotZeigen(int32_t x, int32_t y) {
    const std::optional<int32_t> spot = SpotUnder(document_, x, y);
    if (!spot) {
        return;
    }
    // The old tag is erased while ShownSpot still names its spot.
    if (view_.ShownSpot > 0) {
        TagLoeschen(view_.ShownSpot);
    }
    view_.ShownSpot = *spot;
    // The spot table is brought up to date before the spot data window reads its measurements.
    document_.CalcChanges(host_.StatusLine());
    DrawSpotTag(*spot);
    host_.ShowSpotInfo(document_, *spot);
}

void TSpotWin::SpotSuchen(int64_t number) {
    const std::optional<ImagePixel> pixel = SpotSearchPixel(document_, number);
    if (!pixel) {
        host_.Ui().Ask(Message::Key("SpotSuchen"), Message::Key("SpotNichtVorhanden"),
                       Buttons::Ok, Icon::Information);
        return;
    }
    // Scrolling comes first, so the spot is in view when it is tagged.
    ScrollToXY(pixel->X, pixel->Y);
    SpotZeigen(pixel->X, pixel->Y);
}

void TSpotWin::HideShownSpot() {
    if (view_.ShownSpot > 0) {
        TagLoeschen(view_.ShownSpot);
        view_.ShownSpot = 0;
    }
}

void TSpotWin::ImageDblClick() {
    // Only the lasso tools have a polygon to close. In the other modes the double-click is
    // the click it also is, and leaves the polygon buffer alone, so that the first click of
    // a lasso tool afterwards still starts its polygon.
    const Tool mode = host_.ToolMode();
    if (!DrawsPolygon(mode)) {
        return;
    }
    // The polygon is taken off the screen by repainting the part it covered, once the tool
    // has run and the polygon is closed.
    const PixelBox drawn = Tools().DblClick(mode);
    if (!drawn.Empty()) {
        image_->RepaintPixels(drawn);
    }
}

// A new SpotTools is built on each call. What must last between clicks, such as the polygon count
// tested in ImageMouseMove, is kept in view_.
SpotTools TSpotWin::Tools() {
    return SpotTools(edits_, view_, host_.Ui(), host_.MatchsetLink(document_));
}

void TSpotWin::ImageMouseMove(Qt::MouseButtons buttons, int X, int Y) {
    const GelDocument& document = document_;
    const double zoom = view_.Zoom;
    if (zoom <= 0.0) {
        return;
    }
    const int32_t x = Trunc(X / zoom);
    const int32_t y = Trunc(Y / zoom);
    // The raster's own size is also checked, because Pixel0 below reads ImageData.
    if (x < 0 || x >= document.ImgWidth() || y < 0 || y >= document.ImgHeight() ||
        x >= document.ImageData.Width || y >= document.ImageData.Height) {
        return;
    }
    const Tool mode = host_.ToolMode();
    if (mode == Tool::Intensitaetsprofil && (buttons & Qt::LeftButton)) {
        MoveProfileLine(x, y);
    }
    if (DrawsPolygon(mode) && view_.PolyCount > 0) {
        const PixelBox segments = Tools().MouseMove(x, y, (buttons & Qt::LeftButton) != 0);
        if (!segments.Empty()) {
            image_->RepaintPixels(segments);
        }
    }
    // The label is read as int16_t, so a removed spot shows a negative number. Outside the label
    // map the label is 0.
    const int32_t label = x < document.Labels.Width && y < document.Labels.Height
                              ? static_cast<int16_t>(document.Labels.Item0(x, y))
                              : 0;
    host_.ShowPointerText(
        PointerReadout(x, y, label, document.ImageData.Pixel0(x, y), host_.Lookup("Grauwert")));
}

PixelBox TSpotWin::ProfileRow() const {
    const GelDocument& document = document_;
    // The line is centred on ProfileX and reaches ProfileHalfLength pixels to each side, cut off
    // at the image's left and right edges.
    return {std::max(view_.ProfileX - ProfileHalfLength, 0), view_.ProfileY,
            std::min(view_.ProfileX + ProfileHalfLength, document.ImgWidth() - 1), view_.ProfileY};
}

void TSpotWin::Histogramm() {
    // The profile window is made once, as a child of this window, and only shown and raised after
    // that. Its closing tells the host through ShowAnalysis.
    if (profileWin_ == nullptr) {
        profileWin_ = new THistoWin(document_, view_, this);
        profileWin_->move(0, 0);
        connect(profileWin_, &THistoWin::Closed, this, [this] { host_.ShowAnalysis(); });
    }
    profileWin_->SetCaption(host_.Lookup("HistoWin"));
    profileWin_->show();
    profileWin_->raise();
}

void TSpotWin::MoveProfileLine(int32_t x, int32_t y) {
    GelDocument& document = document_;
    // The old line is erased by repainting its row before ProfileX and ProfileY change, because
    // ProfileRow reads them.
    SpotFrames(ProfileRow());
    // An image narrower than the line keeps it at 50: it starts at column 0 and is cut off
    // at the right edge.
    view_.ProfileX =
        std::max(std::min(x, document.ImgWidth() - 1 - ProfileHalfLength), ProfileHalfLength);
    view_.ProfileY = y;
    const PixelBox row = ProfileRow();
    // The line is drawn into the picture and repainted at once. The plot is repainted immediately
    // too, so it follows the pointer while dragging.
    image_->DrawRow(row.Left, row.Right, row.Top, OverlayOutline);
    image_->RepaintPixels(row);
    if (profileWin_ != nullptr) {
        profileWin_->PlotArea()->repaint();
    }
}

void TSpotWin::EraseProfileLine() {
    if (profileWin_ != nullptr) {
        profileWin_->hide();
    }
    // Repainting the row takes the drawn line off the picture; the profile position in view_ is
    // kept.
    SpotFrames(ProfileRow());
}

void TSpotWin::closeEvent(QCloseEvent* event) {
    // A refused close, a busy window or the user's answer leaves the window open and closing_
    // unchanged.
    if (busy_ || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The gels of an open matchset stay with it: closing one only minimises it.
    if (host_.InOpenMatchset(document_)) {
        event->ignore();
        if (QMdiSubWindow* window = SubWindow()) {
            window->showMinimized();
        }
        return;
    }
    // closing_ is set only once the close is accepted, which is what IsClosing reports.
    closing_ = true;
    event->accept();
}

void TSpotWin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each resize fits the frame to the picture again; resizing_ stops the resize that FormResize
    // itself causes from looping.
    FormResize();
}

}  // namespace gelmira
