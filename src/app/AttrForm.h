#pragma once

// The image attributes dialog ("Bildattribute"): the dates, the file name and the comment of
// a gel, with its size and resolution for information. Created once and reused; DateiAttr
// fills it for a gel, shows it and applies what the user confirmed.

#include <QDialog>
#include <QLocale>

#include <functional>
#include <string>
#include <vector>

#include "core/Dates.h"
#include "document/Comment.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gelmira {

class GelDocument;
class TStringHashtable;
class UserInterface;
class Workspace;

// Message keys of the two refusals of a new name beyond the invalid ones: the name of
// another open gel, and files that exist under the new name.
inline constexpr const char* NameOfOpenGelKey = "BildSchonGeöffnet";
inline constexpr const char* FilesExistKey = "DateienSchonVorhanden";

// The short date format of `locale` as the date fields read and write it.
ShortDateFormat ShortDateFormatOf(const QLocale& locale);

class TAttrForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxCommentCharacters = 199;

    explicit TAttrForm(const TStringHashtable& language, QWidget* parent = nullptr);

    // Fills the dialog from `document`: dates in the short date format of `locale`, the
    // caption, the comment, size and resolution. `otherCaptions` are the captions of the
    // other open gels, whose names the gel must not take; questions and refusals go to
    // `ui`. The document is only read.
    void Fill(const GelDocument& document, std::vector<std::string> otherCaptions,
              UserInterface& ui, const QLocale& locale = QLocale());

    // What the "Ok" button checks before it closes the dialog: both dates in the short date
    // format ("DatumAngeben"), a valid file name ("FilenamenEingeben"), not the name of
    // another open gel, and, when files of the new name exist already, the user's consent to
    // overwrite them at the next save. A refusal puts the focus on the field to correct.
    bool Ok();

    // Gives the document the dates, the name and the comment of the dialog, after Ok. A date
    // left on its day keeps its time of day. Modified is not changed: the new attributes are
    // written with the next save.
    void Apply(GelDocument& document) const;

    // The file name the gel takes: a name without a folder is in the folder of the gel's
    // current file, and the name as it was typed when it is the current caption.
    std::string NewCaption() const;
    CommentBytes Comment() const;

    QLineEdit* ErstelltEdit() const { return erstelltEdit_; }
    QLineEdit* GeaendertEdit() const { return geaendertEdit_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QPlainTextEdit* Kommentar() const { return kommentar_; }
    QLabel* HorzLabel() const { return horzLabel_; }
    QLabel* VertLabel() const { return vertLabel_; }
    QLabel* PixLabel() const { return pixLabel_; }
    QLabel* DPILabel() const { return dpiLabel_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* AbbruchButton() const { return abbruchButton_; }

private:
    void OkButtonClick();
    void LimitComment();
    // Refuses with the message `key`, titled "Gelmira", and puts the focus on `field`.
    bool Refuse(const char* key, QWidget* field, bool warning);

    const TStringHashtable& language_;
    UserInterface* ui_ = nullptr;
    std::string caption_;  // of the gel the dialog was filled for
    std::vector<std::string> otherCaptions_;
    ShortDateFormat dateFormat_;

    QLineEdit* erstelltEdit_;
    QLineEdit* geaendertEdit_;
    QLineEdit* nameEdit_;
    QPlainTextEdit* kommentar_;
    QLabel* horzLabel_;
    QLabel* vertLabel_;
    QLabel* pixLabel_;
    QLabel* dpiLabel_;
    QPushButton* okButton_;
    QPushButton* abbruchButton_;
};

// Runs a modal dialog and returns its result; empty: the dialog's own exec().
using AttrDialogRunner = std::function<int(QDialog& dialog)>;

// The image attributes command: fills `form` for `document`, shows it and, when the user
// confirmed, applies it; a gel whose name, dates or comment changed counts as modified. The
// gels of `openGels` other than `document` keep their names to themselves. The result says
// whether the user confirmed; the caller shows the new caption in the gel's window.
bool DateiAttr(TAttrForm& form, GelDocument& document, const Workspace& openGels,
               UserInterface& ui, const QLocale& locale = QLocale(),
               const AttrDialogRunner& runDialog = {});

}  // namespace gelmira
