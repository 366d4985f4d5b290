/*
 * Shows an open or save dialog built from a TFileDialog's kind, title, filter, initial folder and
 * default extension, and returns the chosen path or an empty string when cancelled.
 */
#include "app/FileDialog.h"

#include <QFileDialog>

namespace gelmira {

TFileDialog::TFileDialog(Kind kind, const QString& name, const QString& title,
                         const QString& filter, QObject* parent)
    : QObject(parent), DialogKind(kind), Title(title), Filter(filter) {
    setObjectName(name);
}

QString TFileDialog::Execute(QWidget* parent) const {
    // Without a default extension the static Qt helpers are enough; only a dialog object can add a
    // suffix to a name typed without one.
    if (DefaultExtension.isEmpty()) {
        return DialogKind == Kind::Open
                   ? QFileDialog::getOpenFileName(parent, Title, InitialDir, Filter)
                   : QFileDialog::getSaveFileName(parent, Title, InitialDir, Filter);
    }
    QFileDialog dialog(parent, Title, InitialDir, Filter);
    dialog.setAcceptMode(DialogKind == Kind::Open ? QFileDialog::AcceptOpen
                                                  : QFileDialog::AcceptSave);
    // Opening accepts only an existing file, saving accepts any name.
    dialog.setFileMode(DialogKind == Kind::Open ? QFileDialog::ExistingFile
                                                : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(DefaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace gelmira
