/*
 * Builds the about dialog. The program icon spans the first two rows on the left, with the title
 * and version labels beside it and the OK button centred below. Marked as a form, so its labels
 * are relabelled under keys such as "InfoForm.TitleLabel".
 */
#include "app/InfoForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/Language.h"
#include "app/ToolIcons.h"

namespace gelmira {

TInfoForm::TInfoForm(QWidget* parent)
    : QDialog(parent),
      titleLabel_(new QLabel("Gelmira 2.0", this)),
      versionLabel_(new QLabel("Version 2.0", this)),
      okButton_(new QPushButton("Ok", this)) {
    setObjectName("InfoForm");
    MarkAsForm(this);
    setWindowTitle("Info über Gelmira");

    auto* programIcon = new QLabel(this);
    programIcon->setObjectName("ProgramIcon");
    programIcon->setPixmap(ProgramIcon().pixmap(48, 48));

    titleLabel_->setObjectName("TitleLabel");
    QFont titleFont = titleLabel_->font();
    // The title is drawn 1.6 times the default size, in bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    titleLabel_->setFont(titleFont);
    versionLabel_->setObjectName("VersionLabel");
    okButton_->setObjectName("OkButton");
    // As the default button, Enter accepts the dialog.
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(programIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(titleLabel_, 0, 1);
    layout->addWidget(versionLabel_, 1, 1);
    layout->addWidget(okButton_, 2, 0, 1, 2, Qt::AlignHCenter);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace gelmira
