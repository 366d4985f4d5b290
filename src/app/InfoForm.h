#pragma once

// The about box, created once at start-up and shown modally from "Hilfe" > "Info...".

#include <QDialog>

class QLabel;
class QPushButton;

namespace gelmira {

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    QLabel* TitleLabel() const { return titleLabel_; }
    QLabel* VersionLabel() const { return versionLabel_; }
    QPushButton* OkButton() const { return okButton_; }

private:
    QLabel* titleLabel_;
    QLabel* versionLabel_;
    QPushButton* okButton_;
};

}  // namespace gelmira
