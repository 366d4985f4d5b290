#pragma once

// A text field of the status line. Hints and progress texts are often longer than the
// field: the field shows them on one line, cut with "…", and a tool tip over the field
// shows the whole text. text() stays the whole text.

#include <QLabel>

namespace gelmira {

class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget* parent = nullptr);

    // The text as the field shows it.
    QString ShownText() const;
    bool IsElided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
    QString oneLine() const;
};

}  // namespace gelmira
