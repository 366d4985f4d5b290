/*
 * Implements the image attributes dialog. The constructor builds its fields and layout once. Fill
 * loads a gel's dates, caption, comment, size and resolution, Ok checks the entries when the Ok
 * button is pressed, and Apply writes dates, caption and comment back. Fill must run before Ok,
 * NewCaption or Apply, because it stores the caption, the other gels' captions, the date format
 * and the UserInterface those methods use. DateiAttr chains the steps and marks the document
 * modified only when Apply changed one of its values.
 */
#include "app/AttrForm.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "app/CommentMemo.h"
#include "app/Language.h"
#include "core/Formatting.h"
#include "core/Interaction.h"
#include "core/Paths.h"
#include "core/Rounding.h"
#include "core/StringHashtable.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"
#include "matching/Workspace.h"

namespace gelmira {

namespace {

// A field that shows the gel's data: the language never writes into it.
template <typename Widget>
Widget* ValueField(Widget* widget, const char* name) {
    MarkNotRelabelled(Named(widget, name));
    return widget;
}

// Empty when the text does not parse in the format. Ok refuses such a field, and Apply then leaves
// that date as stored.
std::optional<double> DateOf(const QLineEdit& edit, const ShortDateFormat& format) {
    return ParseShortDate(edit.text().toStdString(), format);
}

// The date entered for a stored one: a date left on its day keeps its time of day.
double EnteredDate(double entered, double stored) {
    // The integer part of a date is its day and the fraction its time of day. A stored 100.75 with
    // 100 entered stays 100.75; with 101 entered it becomes 101. A NaN or infinite stored date
    // never matches, so the entered one is taken.
    return std::isfinite(stored) && std::trunc(stored) == entered ? stored : entered;
}

// Whether two captions name the same file: by the file itself when both exist, else by
// their absolute paths.
bool SameFile(const std::string& a, const std::string& b) {
    const QFileInfo first(QString::fromStdString(a));
    const QFileInfo second(QString::fromStdString(b));
    // canonicalFilePath resolves links, "." and "..", so two spellings or a link of one file
    // compare equal. It is empty for a missing file, hence the test that both exist.
    if (first.exists() && second.exists()) {
        return first.canonicalFilePath() == second.canonicalFilePath();
    }
    // cleanPath only folds "." and ".." and doubled separators; links are not resolved here and
    // the comparison is case-sensitive.
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// The files the next save of a gel named `caption` replaces that exist already; a link
// counts even when it leads nowhere.
std::vector<std::string> ExistingFilesOf(const std::string& caption) {
    std::vector<std::string> existing;
    for (const std::string& file :
         {caption, SegFileName(caption), SpotListFileName(caption)}) {
        const QFileInfo info(QString::fromStdString(file));
        // exists() follows a link and is false when the target is missing, so isSymLink() is what
        // catches a dangling link.
        if (info.exists() || info.isSymLink()) {
            existing.push_back(file);
        }
    }
    return existing;
}

}  // namespace

ShortDateFormat ShortDateFormatOf(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    ShortDateFormat result;
    const qsizetype day = format.indexOf('d');
    const qsizetype month = format.indexOf('M');
    const qsizetype year = format.indexOf('y');
    // The field order is read from where 'y', 'M' and 'd' first appear. "yyyy-MM-dd" gives
    // YearMonthDay (0 < 5 < 8), "M/d/yy" gives MonthDayYear (M at 0, d at 2). "dd.MM.yy", or a
    // format missing a field, keeps the default order.
    if (day >= 0 && month >= 0 && year >= 0) {
        if (year < month && month < day) {
            result.Order = DateOrder::YearMonthDay;
        } else if (month < day) {
            result.Order = DateOrder::MonthDayYear;
        }
    }
    // The first mark between the fields: "dd.MM.yy" and "d. M. yyyy" give ".".
    for (const QChar c : format) {
        // The apostrophe is skipped because Qt quotes literal text with it; only ASCII fits the
        // char separator.
        if (!c.isLetterOrNumber() && !c.isSpace() && c != '\'' && c.unicode() < 128) {
            result.Separator = static_cast<char>(c.unicode());
            break;
        }
    }
    // One doubled field is enough: "dd.M.yy" gives true, "d.M.yy" false.
    result.LeadingZeros = format.contains(QLatin1String("dd")) ||
                          format.contains(QLatin1String("MM"));
    return result;
}

// Every widget is a child of the dialog, so Qt deletes them with it.
TAttrForm::TAttrForm(const TStringHashtable& language, QWidget* parent)
    : QDialog(parent),
      language_(language),
      erstelltEdit_(ValueField(new QLineEdit(this), "ErstelltEdit")),
      geaendertEdit_(ValueField(new QLineEdit(this), "GeaendertEdit")),
      nameEdit_(ValueField(new QLineEdit(this), "NameEdit")),
      kommentar_(ValueField(new QPlainTextEdit(this), "Kommentar")),
      horzLabel_(ValueField(new QLabel(" : -", this), "HorzLabel")),
      vertLabel_(ValueField(new QLabel(" : -", this), "VertLabel")),
      pixLabel_(ValueField(new QLabel(" : -", this), "PixLabel")),
      dpiLabel_(ValueField(new QLabel(" : -", this), "DPILabel")),
      okButton_(Named(new QPushButton("Ok", this), "OkButton")),
      abbruchButton_(Named(new QPushButton("Abbruch", this), "AbbruchButton")) {
    setObjectName("AttrForm");
    MarkAsForm(this);
    setWindowTitle("Bildattribute");

    kommentar_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // LimitComment runs on every change, including pasted text and the text ShowComment puts in
    // during Fill.
    connect(kommentar_, &QPlainTextEdit::textChanged, this, &TAttrForm::LimitComment);
    // Enter in a line edit presses this default button, so it goes through Ok's checks as well;
    // Abbruch rejects without any check.
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TAttrForm::OkButtonClick);
    connect(abbruchButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(Named(new QLabel("Erstellt am", this), "ErstelltLabel"), 0, 0);
    fields->addWidget(erstelltEdit_, 0, 1);
    fields->addWidget(Named(new QLabel("Geändert am", this), "GeaendertLabel"), 0, 2);
    fields->addWidget(geaendertEdit_, 0, 3);
    fields->addWidget(Named(new QLabel("Dateiname:", this), "NameLabel"), 1, 0);
    fields->addWidget(nameEdit_, 1, 1, 1, 3);
    fields->addWidget(Named(new QLabel("Kommentar", this), "KommentarLabel"), 2, 0, 1, 4);
    fields->addWidget(kommentar_, 3, 0, 1, 4);
    const struct {
        const char* name;
        const char* caption;
        QLabel* value;
    } sizes[] = {{"HorzCaption", "Horiz. Auflösung", horzLabel_},
                 {"VertCaption", "Vert. Auflösung", vertLabel_},
                 {"PixCaption", "Pixelgröße (mm²)", pixLabel_},
                 {"DPICaption", "Auflösung (DPI)", dpiLabel_}};
    // Rows 0 to 3 hold the dates, the name, the comment label and the comment, so the four size
    // rows take rows 4 to 7.
    int row = 4;
    for (const auto& size : sizes) {
        fields->addWidget(Named(new QLabel(size.caption, this), size.name), row, 0);
        fields->addWidget(size.value, row, 1, 1, 3);
        ++row;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(abbruchButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void TAttrForm::Fill(const GelDocument& document, std::vector<std::string> otherCaptions,
                     UserInterface& ui, const QLocale& locale) {
    // The form is reused, so each Fill replaces what an earlier one stored. `ui` must outlive the
    // dialog's use, since Ok and Refuse call it later.
    ui_ = &ui;
    caption_ = document.Caption;
    otherCaptions_ = std::move(otherCaptions);
    dateFormat_ = ShortDateFormatOf(locale);
    // An empty lookup keeps the title that was set before: the constructor's, or an earlier
    // Fill's.
    if (const std::string title = language_.Lookup("AttrForm"); !title.empty()) {
        setWindowTitle(QString::fromStdString(title));
    }

    ShowComment(*kommentar_, document.Comment);
    nameEdit_->setText(QString::fromStdString(document.Caption));
    erstelltEdit_->setText(QString::fromStdString(ShortDateText(document.CreationDate, dateFormat_)));
    geaendertEdit_->setText(QString::fromStdString(ShortDateText(document.LastChange, dateFormat_)));
    horzLabel_->setText(" : " + QString::number(document.ImgWidth()));
    vertLabel_->setText(" : " + QString::number(document.ImgHeight()));

    const double pixelArea = document.Geometry[PixelArea];
    // Only a positive area has a resolution; a file cannot hold one that is not finite.
    if (!(pixelArea > 0.0)) {
        pixLabel_->setText(" : -");
        dpiLabel_->setText(" : -");
    } else {
        // toLatin1 gives 0 for a decimal point outside Latin-1.
        const char separator = locale.decimalPoint().front().toLatin1();
        pixLabel_->setText(" : " + QString::fromStdString(FixedText(pixelArea, 3, 7, separator)));
        // The square root is the side of a square pixel in mm, and 25.4 mm make an inch. An area
        // of 0.0064 mm² gives a 0.08 mm side, so 317.5 DPI, shown rounded.
        const double dpi = 25.4 / std::sqrt(pixelArea);
        // The smallest float areas give resolutions beyond any integer.
        dpiLabel_->setText(" : " + (dpi < 2e9 ? QString::number(Round(dpi))
                                              : QString::fromStdString(FixedText(dpi, 0))));
    }
    erstelltEdit_->setFocus();
}

// Always returns false so that Ok can return its result directly. Without a UserInterface only the
// focus moves.
bool TAttrForm::Refuse(const char* key, QWidget* field, bool warning) {
    if (ui_ != nullptr) {
        ui_->Ask(Message::Text("Gelmira"), Message::Key(key), Buttons::Ok,
                 warning ? Icon::Warning : Icon::None);
    }
    field->setFocus();
    return false;
}

bool TAttrForm::Ok() {
    for (QLineEdit* edit : {erstelltEdit_, geaendertEdit_}) {
        if (!DateOf(*edit, dateFormat_)) {
            return Refuse("DatumAngeben", edit, true);
        }
    }
    if (!IsValidImageFileName(nameEdit_->text().toStdString())) {
        return Refuse("FilenamenEingeben", nameEdit_, false);
    }
    const std::string name = NewCaption();
    // NewCaption returns the stored caption verbatim when the text is unchanged, so an untouched
    // name passes without looking at the file system.
    if (name == caption_) {
        return true;
    }
    if (QFileInfo(QString::fromStdString(name)).isDir()) {
        return Refuse("FilenamenEingeben", nameEdit_, false);
    }
    // Two gels of one name would save over each other's files.
    for (const std::string& other : otherCaptions_) {
        if (SameFile(name, other)) {
            return Refuse(NameOfOpenGelKey, nameEdit_, true);
        }
    }
    // A different spelling of the gel's own file is checked only after the other gels, and is then
    // accepted without the question about existing files.
    if (SameFile(name, caption_)) {
        return true;
    }
    const std::vector<std::string> existing = ExistingFilesOf(name);
    // Without a UserInterface, existing files do not stop the rename.
    if (!existing.empty() && ui_ != nullptr) {
        std::string files;
        for (const std::string& file : existing) {
            files += "\r\n" + file;
        }
        const Message question = Message::Key(FilesExistKey).AddText("\r\n" + files);
        // Any answer other than Yes, including closing the question, keeps the dialog open for
        // another name.
        if (ui_->Ask(Message::Text("Gelmira"), question, Buttons::YesNo, Icon::Question) !=
            Answer::Yes) {
            nameEdit_->setFocus();
            return false;
        }
    }
    return true;
}

void TAttrForm::OkButtonClick() {
    if (Ok()) {
        accept();
    }
}

std::string TAttrForm::NewCaption() const {
    const QString typed = nameEdit_->text();
    if (typed.toStdString() == caption_) {
        return caption_;
    }
    QString path = typed;
    // A relative name is taken in the folder of the current caption, and cleanPath then folds
    // "..". With caption "/gels/a.bmp", "b.bmp" gives "/gels/b.bmp" and "../b.bmp" gives "/b.bmp".
    if (QFileInfo(typed).isRelative()) {
        path = QFileInfo(QString::fromStdString(caption_)).absoluteDir().filePath(typed);
    }
    return QDir::cleanPath(path).toStdString();
}

CommentBytes TAttrForm::Comment() const {
    return MemoComment(*kommentar_);
}

void TAttrForm::Apply(GelDocument& document) const {
    if (const std::optional<double> created = DateOf(*erstelltEdit_, dateFormat_)) {
        document.CreationDate = EnteredDate(*created, document.CreationDate);
    }
    if (const std::optional<double> changed = DateOf(*geaendertEdit_, dateFormat_)) {
        document.LastChange = EnteredDate(*changed, document.LastChange);
    }
    document.Caption = NewCaption();
    document.Comment = Comment();
}

void TAttrForm::LimitComment() {
    const QString text = kommentar_->toPlainText();
    // The length counts UTF-16 code units of the QString.
    if (text.size() > MaxCommentCharacters) {
        // The blocker stops setPlainText from raising textChanged and entering this method again;
        // the cursor is then moved back to the end of the text.
        QSignalBlocker blocker(kommentar_);
        kommentar_->setPlainText(text.left(MaxCommentCharacters));
        kommentar_->moveCursor(QTextCursor::End);
    }
}

bool DateiAttr(TAttrForm& form, GelDocument& document, const Workspace& openGels,
               UserInterface& ui, const QLocale& locale, const AttrDialogRunner& runDialog) {
    std::vector<std::string> others;
    // Gels are compared by address, so only the edited gel's own caption is left out.
    for (const GelDocument* gel : openGels.Gels()) {
        if (gel != &document) {
            others.push_back(gel->Caption);
        }
    }
    form.Fill(document, std::move(others), ui, locale);
    // A runner lets the caller run the dialog in its own way instead of the modal exec().
    const int result = runDialog ? runDialog(form) : form.exec();
    if (result != QDialog::Accepted) {
        return false;
    }
    // A changed name, date or comment is the user's work: the gel counts as modified, so
    // that closing it asks before the change is lost.
    const std::string caption = document.Caption;
    // These values are copied before Apply so that a change can be detected afterwards.
    const double created = document.CreationDate, changed = document.LastChange;
    const auto comment = document.Comment;
    form.Apply(document);
    if (document.Caption != caption || document.CreationDate != created ||
        document.LastChange != changed || document.Comment != comment) {
        // Modified is only ever set here, never cleared, so an unchanged dialog leaves the earlier
        // state.
        document.Modified = true;
    }
    return true;
}

}  // namespace gelmira
