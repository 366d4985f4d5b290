#pragma once

// A file dialog kept as a component of its window: its title and filter stay with the
// window (and are relabelled by the language) between the times it is shown.

#include <QObject>
#include <QString>

class QWidget;

namespace gelmira {

class TFileDialog : public QObject {
    Q_OBJECT
public:
    enum class Kind { Open, Save };

    TFileDialog(Kind kind, const QString& name, const QString& title, const QString& filter,
                QObject* parent);

    // Shows the dialog modally; the chosen path, or empty when cancelled.
    QString Execute(QWidget* parent) const;

    Kind DialogKind;
    QString Title;
    QString Filter;  // Qt filter syntax: "Bitmap (*.bmp)"
    // A folder, or a file to propose in its folder.
    QString InitialDir;
    // Added to a chosen name without an extension, without the dot ("mat"); empty: none.
    QString DefaultExtension;
};

}  // namespace gelmira
