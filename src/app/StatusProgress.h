#pragma once

// Progress of long operations in the main window's status line: the text in Panel1 and
// the progress bar Gauge, shown while an operation runs. Long operations run on the user
// interface thread, so every change is painted at once.

#include "core/Interaction.h"

class QLabel;
class QProgressBar;

namespace gelmira {

class TStringHashtable;

class StatusProgress final : public Progress {
public:
    StatusProgress(QLabel& panel, QProgressBar& gauge, const TStringHashtable& language);

    void SetStatus(const Message& text) override;
    void SetGauge(int percent) override;
    void HideGauge() override;

private:
    QLabel& panel_;
    QProgressBar& gauge_;
    const TStringHashtable& language_;
};

}  // namespace gelmira
