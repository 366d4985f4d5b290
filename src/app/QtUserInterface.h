#pragma once

// Questions and messages of the program as modal message boxes over the main window; the
// texts are looked up in the current language table when the box is shown.

#include <memory>

#include "core/Interaction.h"

class QMessageBox;
class QString;
class QWidget;

namespace gelmira {

class TStringHashtable;

class QtUserInterface final : public UserInterface {
public:
    QtUserInterface(QWidget* parent, const TStringHashtable& language);

    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override;

    // The box Ask shows, not yet shown. Its buttons read as the language file names them
    // ("Ja", "Nein", "Ok", "Abbruch"), or as Qt's own translation where the file has no text.
    std::unique_ptr<QMessageBox> MessageBox(const Message& title, const Message& text,
                                            Buttons buttons, Icon icon) const;

private:
    QWidget* parent_;
    const TStringHashtable& language_;
};

// Texts of the program break lines with CR LF or a lone CR; a message box wants "\n".
QString DisplayText(const std::string& text);

// A text whose lines hold tabs ("Width\t: 600 Pixel") as a table: the part before the
// first tab in one column, the colon in the next and the rest in the last, so the values
// line up whatever the width of the labels in the language. Lines without a tab span the
// table; a line of hyphens becomes a rule. Leading blanks indent.
QString TabbedTextAsHtml(const QString& text);

}  // namespace gelmira
