/*
 * Shows the program's questions as modal QMessageBox dialogs. Ask builds a box with MessageBox,
 * runs it and maps the clicked button back to an Answer. Title and text are resolved against the
 * language table, and their line endings are turned into "\n" by DisplayText. Texts with a tab are
 * laid out as an HTML table by TabbedTextAsHtml, and buttons are relabelled from the language
 * table.
 */
#include "app/QtUserInterface.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "core/StringHashtable.h"

namespace gelmira {

namespace {

// The return after the switch covers values outside the listed enumerators.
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

// Only buttons the box actually has are relabelled, since button() returns null for the others. An
// empty lookup keeps Qt's own label.
void LabelButton(QMessageBox& box, QMessageBox::StandardButton which,
                 const TStringHashtable& language, const char* key) {
    if (QAbstractButton* button = box.button(which)) {
        if (const std::string text = language.Lookup(key); !text.empty()) {
            button->setText(QString::fromStdString(text));
        }
    }
}

QString WithoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    return text;
}

// Leading blanks as fixed spaces, which HTML would otherwise drop.
QString IndentedHtml(const QString& line) {
    // Only spaces count as indent; a leading tab is not turned into a fixed space. Example: "
    // a<b" becomes "&nbsp;&nbsp;a&lt;b".
    qsizetype blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') {
        ++blanks;
    }
    return QString("&nbsp;").repeated(blanks) + line.mid(blanks).toHtmlEscaped();
}

// A rule needs three or more characters that are all hyphens. "--" and "--- " (with a trailing
// blank) stay text.
bool IsRule(const QString& line) {
    return line.size() >= 3 && line.count('-') == line.size();
}

}  // namespace

QtUserInterface::QtUserInterface(QWidget* parent, const TStringHashtable& language)
    : parent_(parent), language_(language) {}

std::unique_ptr<QMessageBox> QtUserInterface::MessageBox(const Message& title, const Message& text,
                                                         Buttons buttons, Icon icon) const {
    // The text is left empty here and set below, once its format is chosen.
    auto box = std::make_unique<QMessageBox>(BoxIcon(icon), DisplayText(title.Resolve(language_)),
                                             QString(), StandardButtons(buttons), parent_);
    const QString shown = DisplayText(text.Resolve(language_));
    // A tab anywhere in the text switches the box to rich text. Otherwise plain text is used, so a
    // "<" in a message shows literally.
    if (shown.contains('\t')) {
        box->setTextFormat(Qt::RichText);
        box->setText(TabbedTextAsHtml(shown));
    } else {
        box->setTextFormat(Qt::PlainText);
        box->setText(shown);
    }
    LabelButton(*box, QMessageBox::Ok, language_, "Ok");
    LabelButton(*box, QMessageBox::Cancel, language_, "Abbruch");
    LabelButton(*box, QMessageBox::Yes, language_, "Ja");
    LabelButton(*box, QMessageBox::No, language_, "Nein");
    return box;
}

Answer QtUserInterface::Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) {
    const std::unique_ptr<QMessageBox> box = MessageBox(title, text, buttons, icon);
    switch (box->exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        // A Cancel click also lands here, and for OkCancel and YesNoCancel it gives Cancel.
        default:
            // Closing the box without a button counts as the way out it offers.
            return buttons == Buttons::Ok      ? Answer::Ok
                   : buttons == Buttons::YesNo ? Answer::No
                                               : Answer::Cancel;
    }
}

QString DisplayText(const std::string& text) {
    QString display = QString::fromStdString(text);
    // CR LF must be replaced before a lone CR. Done the other way round, "\r\n" would become
    // "\n\n", an extra empty line.
    display.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    display.replace('\r', '\n');
    return display;
}

// Example: "Width\t: 600 Pixel" has its tab at index 5. The value "\t: 600 Pixel" trimmed is ":
// 600 Pixel", and dropping the colon leaves "600 Pixel". The row becomes "Width" | ":" | "600
// Pixel".
QString TabbedTextAsHtml(const QString& text) {
    QStringList lines = text.split('\n');
    // Empty lines at the end would only widen the box's bottom margin.
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) {
        lines.removeLast();
    }
    QString html = "<table cellspacing=\"0\" cellpadding=\"0\">";
    for (const QString& line : std::as_const(lines)) {
        html += "<tr>";
        // Only the first tab splits the line. Later tabs stay inside the value, and trimmed()
        // strips tabs and blanks at its ends.
        if (const qsizetype tab = line.indexOf('\t'); tab >= 0) {
            QString value = line.mid(tab).trimmed();
            QString colon;
            if (value.startsWith(':')) {
                colon = ":";
                value = value.mid(1).trimmed();
            }
            html += "<td style=\"padding-right: 12px\">" +
                    IndentedHtml(WithoutTrailingBlanks(line.left(tab))) +
                    "</td><td style=\"padding-right: 6px\">" + colon + "</td><td>" +
                    value.toHtmlEscaped() + "</td>";
        } else if (IsRule(line)) {
            html += "<td colspan=\"3\"><hr></td>";
        } else {
            // A blank line gets a fixed space, so its row keeps a line's height instead of
            // collapsing.
            html += "<td colspan=\"3\">" +
                    (line.trimmed().isEmpty() ? QString("&nbsp;") : IndentedHtml(line)) + "</td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

}  // namespace gelmira
