#pragma once

// Questions and messages of the program as modal message boxes over the main window; the
// texts are looked up in the current language table when the box is shown.

#include "core/Interaction.h"

class QString;
class QWidget;

namespace gelmira {

class TStringHashtable;

class QtUserInterface final : public UserInterface {
public:
    QtUserInterface(QWidget* parent, const TStringHashtable& language);

    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override;

private:
    QWidget* parent_;
    const TStringHashtable& language_;
};

// Texts of the program break lines with CR LF or a lone CR; a message box wants "\n".
QString DisplayText(const std::string& text);

}  // namespace gelmira
