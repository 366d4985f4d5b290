#include "app/SpotWin.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "app/GelImage.h"
#include "app/Language.h"
#include "app/MainWin.h"
#include "app/ZoomLadder.h"
#include "core/Rounding.h"
#include "document/GelDocument.h"

namespace gelmira {

TSpotWin::TSpotWin(TMainWin& mainWin, std::unique_ptr<GelDocument> document, QWidget* parent)
    : QWidget(parent), mainWin_(mainWin), document_(std::move(document)) {
    setObjectName("SpotWin");
    MarkAsForm(this);
    setWindowTitle(QString::fromStdString(document_->Caption));

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName("ScrollBox");
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setWidgetResizable(false);
    image_ = new TGelImage;
    image_->SetRaster(document_->ImageData);
    // The picture gets its size from the first zoom.
    image_->resize(0, 0);
    scrollBox_->setWidget(image_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox_);

    FormCreate();
}

TSpotWin::~TSpotWin() {
    mainWin_.GelWindowDestroyed(this);
}

void TSpotWin::FormCreate() {
    scrollBox_->viewport()->setAutoFillBackground(false);
    document_->MatchSelSpot = 0;
    document_->MatchIndex = 0;
    document_->ShownSpot = 0;
}

QMdiSubWindow* TSpotWin::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QString TSpotWin::ZoomText() const {
    return " " + mainWin_.Lookup("Vergrößerung") + ": " +
           QString::number(ZoomPercent(document_->Zoom)) + "%";
}

bool TSpotWin::NewZoom(int percent) {
    const double zoom = percent / 100.0;
    const double width = zoom * document_->ImgWidth;
    const double height = zoom * document_->ImgHeight;
    if (width * height > MaxDisplayedPixels) {
        mainWin_.Ui().Ask(Message::Text("Info"), Message::Key("BildZuGroß"), Buttons::Ok,
                          Icon::Information);
        return false;
    }
    setUpdatesEnabled(false);
    int32_t x = 0;
    int32_t y = 0;
    GetScrollXY(x, y);
    document_->Zoom = static_cast<float>(zoom);
    image_->resize(Trunc(width), Trunc(height));
    image_->update();
    FormResize();
    mainWin_.Panel3()->setText(ZoomText());
    ScrollToXY(x, y);
    setUpdatesEnabled(true);
    return true;
}

void TSpotWin::GetScrollXY(int32_t& x, int32_t& y) const {
    const QRect client = scrollBox_->viewport()->rect();
    const int halfWidth = client.width() / 2;
    const int halfHeight = client.height() / 2;
    const double zoom = document_->Zoom == 0.0f ? 1.0 : document_->Zoom;
    x = Round((scrollBox_->horizontalScrollBar()->value() + halfWidth) / zoom);
    y = Round((scrollBox_->verticalScrollBar()->value() + halfHeight) / zoom);
}

void TSpotWin::ScrollToXY(int32_t x, int32_t y) {
    const QRect client = scrollBox_->viewport()->rect();
    const int halfWidth = client.width() / 2;
    const int halfHeight = client.height() / 2;
    QScrollBar* horizontal = scrollBox_->horizontalScrollBar();
    QScrollBar* vertical = scrollBox_->verticalScrollBar();
    const int sx = Round(x * static_cast<double>(document_->Zoom)) - halfWidth;
    const int sy = Round(y * static_cast<double>(document_->Zoom)) - halfHeight;
    horizontal->setValue(std::clamp(sx, 0, std::max(horizontal->maximum(), 0)));
    vertical->setValue(std::clamp(sy, 0, std::max(vertical->maximum(), 0)));
}

void TSpotWin::FormActivate() {
    mainWin_.Panel3()->setText(ZoomText());
    if (const std::optional<QCursor> cursor = mainWin_.ToolModeCursor()) {
        image_->setCursor(*cursor);
    }
}

void TSpotWin::FormDeactivate() {
    if (document_->ShownSpot > 0) {
        document_->ShownSpot = 0;
    }
}

QSize TSpotWin::ClientSize() const {
    // Worked out from the scroll box's size rather than read from its viewport, which
    // shows the scroll bars of the previous size until the box has laid itself out again.
    const QSize whole = scrollBox_->maximumViewportSize();
    const int bar =
        scrollBox_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollBox_);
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
        const int extraWidth = std::max(client.width() - image_->width(), 0);
        const int extraHeight = std::max(client.height() - image_->height(), 0);
        if (extraWidth > 0 || extraHeight > 0) {
            resizing_ = true;
            window->resize(window->width() - extraWidth, window->height() - extraHeight);
            resizing_ = false;
        }
    }
    // Beside a very narrow picture the workspace would show through.
    scrollBox_->viewport()->setAutoFillBackground(image_->width() < 100);
}

bool TSpotWin::FormCloseQuery() {
    return document_->CloseQuery(mainWin_.Ui(), mainWin_.StatusLine(), mainWin_.Matchset.IsOpen);
}

void TSpotWin::SetToolCursor(const QCursor& cursor) {
    image_->setCursor(cursor);
}

void TSpotWin::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The gels of an open matchset stay with it: closing one only minimises it.
    if (mainWin_.Matchset.IsOpen) {
        event->ignore();
        if (QMdiSubWindow* window = SubWindow()) {
            window->showMinimized();
        }
        return;
    }
    closing_ = true;
    event->accept();
}

void TSpotWin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

}  // namespace gelmira
