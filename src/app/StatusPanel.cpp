#include "app/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace gelmira {

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QRect TStatusPanel::textRect() const {
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

// Progress texts may break lines; the field is one line high.
QString TStatusPanel::oneLine() const {
    QString line = text();
    line.replace('\n', ' ');
    return line;
}

QString TStatusPanel::ShownText() const {
    return fontMetrics().elidedText(oneLine(), Qt::ElideRight, textRect().width());
}

bool TStatusPanel::IsElided() const {
    return ShownText() != oneLine();
}

bool TStatusPanel::event(QEvent* event) {
    // A cut text shows whole in the tool tip; otherwise the field's own hint does.
    if (event->type() == QEvent::ToolTip && IsElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void TStatusPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

}  // namespace gelmira
