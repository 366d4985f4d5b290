#include "app/QtUserInterface.h"

#include <QMessageBox>
#include <QString>

#include "core/StringHashtable.h"

namespace gelmira {

namespace {

QMessageBox::StandardButtons StandardButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon BoxIcon(Icon icon) {
    switch (icon) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtUserInterface::QtUserInterface(QWidget* parent, const TStringHashtable& language)
    : parent_(parent), language_(language) {}

Answer QtUserInterface::Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) {
    QMessageBox box(BoxIcon(icon), DisplayText(title.Resolve(language_)),
                    DisplayText(text.Resolve(language_)), StandardButtons(buttons), parent_);
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        default:
            // Closing the box without a button counts as the way out it offers.
            return buttons == Buttons::Ok      ? Answer::Ok
                   : buttons == Buttons::YesNo ? Answer::No
                                               : Answer::Cancel;
    }
}

QString DisplayText(const std::string& text) {
    QString display = QString::fromStdString(text);
    display.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    display.replace('\r', '\n');
    return display;
}

}  // namespace gelmira
