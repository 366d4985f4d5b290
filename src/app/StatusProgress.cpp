/*
 * Forwards the progress of a long operation to a status panel and a progress bar, both held by
 * reference; each message is resolved with the language table before it is shown.
 */
#include "app/StatusProgress.h"

#include <QLabel>
#include <QProgressBar>

#include "app/QtUserInterface.h"
#include "core/StringHashtable.h"

namespace gelmira {

StatusProgress::StatusProgress(QLabel& panel, QProgressBar& gauge, const TStringHashtable& language)
    : panel_(panel), gauge_(gauge), language_(language) {}

void StatusProgress::SetStatus(const Message& text) {
    panel_.setText(DisplayText(text.Resolve(language_)));
    panel_.repaint();
}

void StatusProgress::SetGauge(int percent) {
    gauge_.setValue(percent);
    // The bar appears with the first gauge value and stays visible until HideGauge.
    if (gauge_.isHidden()) {
        gauge_.show();
    }
    gauge_.repaint();
}

void StatusProgress::HideGauge() {
    gauge_.hide();
}

}  // namespace gelmira
