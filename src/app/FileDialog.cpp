#include "app/FileDialog.h"

#include <QFileDialog>

namespace gelmira {

TFileDialog::TFileDialog(Kind kind, const QString& name, const QString& title,
                         const QString& filter, QObject* parent)
    : QObject(parent), DialogKind(kind), Title(title), Filter(filter) {
    setObjectName(name);
}

QString TFileDialog::Execute(QWidget* parent) const {
    return DialogKind == Kind::Open
               ? QFileDialog::getOpenFileName(parent, Title, InitialDir, Filter)
               : QFileDialog::getSaveFileName(parent, Title, InitialDir, Filter);
}

}  // namespace gelmira
