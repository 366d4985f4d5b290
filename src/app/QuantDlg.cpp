/*
 * Sets up spot detection: the separation and area parameters (whole numbers 1..1000), the streak
 * pass, a comment of at most 199 characters, and the document's pixel area for reference. Ok
 * validates the two fields; Settings turns them into DetectionSettings. The test button runs
 * DetectTestField on a FieldSize square of the document's image and paints the found outlines into
 * image_, reporting progress on panel1_ and gauge_. document_, view_ and ui_ may be null, and
 * every use checks them first.
 */
#include "app/QuantDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommentMemo.h"
#include "app/Language.h"
#include "app/QtUserInterface.h"
#include "app/StatusProgress.h"
#include "core/StringHashtable.h"
#include "document/GelDocument.h"
#include "document/GelView.h"
#include "output/GelPicture.h"

namespace gelmira {

namespace {

// LimitComment cuts any longer text, typed or pasted, to this many characters.
constexpr int MaxCommentCharacters = 199;

// A whole number in 1..1000 written as nothing else.
bool ParameterOf(const QString& text, int& value) {
    // " 12 " passes. "0", "1001" and "12a" fail. value is written even on failure.
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 1000;
}

}  // namespace

// Both parameters start at "12". The language table is held by reference, so it must outlive the
// dialog.
TQuantDlg::TQuantDlg(const TStringHashtable& language, QWidget* parent)
    : QDialog(parent),
      language_(language),
      trennung_(Named(new QLineEdit("12", this), "Trennung")),
      flaechen_(Named(new QLineEdit("12", this), "Flaechen")),
      streak_(Named(new QCheckBox("Streak", this), "Streak")),
      smooth_(Named(new QCheckBox("Smooth", this), "Smooth")),
      pixelgroesse_(Named(new QLabel("0.000", this), "Pixelgroesse")),
      kommentar_(Named(new QPlainTextEdit(this), "Kommentar")),
      panel1_(Named(new QLabel("Testfeld", this), "Panel1")),
      image_(Named(new QLabel(this), "Image")),
      gauge_(Named(new QProgressBar(this), "Gauge")),
      testButton_(Named(new QPushButton("Test starten", this), "TestButton")) {
    setObjectName("QuantDlg");
    MarkAsForm(this);
    setWindowTitle("Quantisierung");

    smooth_->setChecked(true);
    smooth_->setEnabled(false);  // smoothing always runs
    kommentar_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Checked on every change, so the comment never stays above the limit.
    connect(kommentar_, &QPlainTextEdit::textChanged, this, &TQuantDlg::LimitComment);

    panel1_->setAlignment(Qt::AlignCenter);
    panel1_->setFrameShape(QFrame::Panel);
    panel1_->setFrameShadow(QFrame::Sunken);
    // The preview is exactly the size of the square that the test detects and paints.
    image_->setFixedSize(FieldSize, FieldSize);
    image_->setFrameShape(QFrame::NoFrame);
    image_->setStyleSheet("background: white");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setTextVisible(false);
    gauge_->hide();

    auto* okButton = Named(new QPushButton("Ok", this), "Button1");
    auto* cancelButton = Named(new QPushButton("Abbruch", this), "Button2");
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TQuantDlg::Button1Click);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(testButton_, &QPushButton::clicked, this, &TQuantDlg::TestButtonClick);

    auto* parameters = new QGridLayout;
    parameters->addWidget(Named(new QLabel("Trennparameter", this), "TrennLabel"), 0, 0);
    parameters->addWidget(trennung_, 0, 1);
    parameters->addWidget(Named(new QLabel("Flächenparameter", this), "FlaechenLabel"), 1, 0);
    parameters->addWidget(flaechen_, 1, 1);
    parameters->addWidget(Named(new QLabel("Durchgänge:", this), "DurchgaengeLabel"), 2, 0, 1, 2);
    parameters->addWidget(streak_, 3, 0);
    parameters->addWidget(smooth_, 3, 1);
    parameters->addWidget(Named(new QLabel("Pixelgröße  :", this), "PixelLabel"), 4, 0);
    parameters->addWidget(pixelgroesse_, 4, 1);
    parameters->addWidget(Named(new QLabel("Kommentar", this), "KommentarLabel"), 5, 0, 1, 2);
    parameters->addWidget(kommentar_, 6, 0, 1, 2);

    auto* testField = new QVBoxLayout;
    testField->addWidget(panel1_);
    testField->addWidget(image_, 0, Qt::AlignHCenter);
    testField->addWidget(gauge_);
    testField->addWidget(testButton_);
    testField->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(parameters, 1);
    columns->addLayout(testField);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

// Refreshed on every show, so the pixel area and caption follow the current document and language.
void TQuantDlg::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TQuantDlg::FormShow() {
    const float pixelArea = document_ != nullptr ? document_->Geometry[PixelArea] : 0.0f;
    // Uses the locale's decimal separator with three decimals. Example: 0.0123 shows as "0.012",
    // or "0,012" in a German locale.
    pixelgroesse_->setText(QLocale().toString(static_cast<double>(pixelArea), 'f', 3));
    // The caption changes only when the language table has a text for "QuantDlg".
    const std::string caption = language_.Lookup("QuantDlg");
    if (!caption.empty()) {
        setWindowTitle(QString::fromStdString(caption));
    }
}

// The fields are checked in order. The first bad one gets the error and the focus, and the second
// is then not checked.
bool TQuantDlg::Ok() {
    int value = 0;
    const struct {
        QLineEdit* edit;
        const char* key;
    } edits[] = {{trennung_, "ZahlImFeldTrennungsparameterAngeben"},
                 {flaechen_, "ZahlImFeldFlächgenparameterAngeben"}};
    for (const auto& edit : edits) {
        if (!ParameterOf(edit.edit->text(), value)) {
            if (ui_ != nullptr) {
                ui_->Ask(Message::Text("Gelmira"), Message::Key(edit.key), Buttons::Ok,
                         Icon::Error);
            }
            edit.edit->setFocus();
            return false;
        }
    }
    return true;
}

// A field that does not parse leaves the DetectionSettings default in place. The Smooth box is not
// read. Values in 1..1000 fit into int16_t.
DetectionSettings TQuantDlg::Settings() const {
    DetectionSettings settings;
    int value = 0;
    if (ParameterOf(trennung_->text(), value)) {
        settings.SeparationParam = static_cast<int16_t>(value);
    }
    if (ParameterOf(flaechen_->text(), value)) {
        settings.AreaParam = static_cast<int16_t>(value);
    }
    settings.Streak = streak_->isChecked();
    return settings;
}

void TQuantDlg::Button1Click() {
    if (Ok()) {
        accept();
    }
}

void TQuantDlg::SetComment(const CommentBytes& comment) {
    ShowComment(*kommentar_, comment);
}

CommentBytes TQuantDlg::Comment() const {
    return MemoComment(*kommentar_);
}

// The blocker keeps setPlainText from firing textChanged and calling this again. Moving the cursor
// to the end undoes setPlainText putting it at the start. Example: pasting 250 characters keeps
// the first 199.
void TQuantDlg::LimitComment() {
    const QString text = kommentar_->toPlainText();
    if (text.size() > MaxCommentCharacters) {
        QSignalBlocker blocker(kommentar_);
        kommentar_->setPlainText(text.left(MaxCommentCharacters));
        kommentar_->moveCursor(QTextCursor::End);
    }
}

// The test needs valid parameters, a document, and an image at least FieldSize wide and high.
void TQuantDlg::TestButtonClick() {
    if (!Ok() || document_ == nullptr) {
        return;
    }
    if (document_->ImgWidth() < FieldSize || document_->ImgHeight() < FieldSize) {
        if (ui_ != nullptr) {
            ui_->Ask(Message::Text("Gelmira"), Message::Key("BildZuKlein"), Buttons::Ok,
                     Icon::Error);
        }
        return;
    }
    // Status text and gauge go to the test field's own label and bar.
    StatusProgress progress(*panel1_, *gauge_, language_);
    progress.SetGauge(0);
    const TestFieldDetection field =
        DetectTestField(document_->ImageData, FieldSize, FieldSize, Settings(), progress);
    // On this result the gauge is hidden and the previous preview stays.
    if (field.Result == DetectionResult::RegionTooSmall) {
        progress.HideGauge();
        return;
    }

    progress.SetStatus(Message::Key("ErmittleSpotgrenzen"));
    // The field through the gel's contrast and brightness, with the outlines in red.
    const GelView normal;
    // Without a view, the contrast and brightness of a default-constructed GelView are used.
    const GelView& shown = view_ != nullptr ? *view_ : normal;
    QImage picture(FieldSize, FieldSize, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        PaintGel(painter, field.Unsmoothed, {&field.Labels, {}}, shown.Contrast, shown.Brightness,
                 {0, 0, FieldSize - 1, FieldSize - 1}, 1.0, progress);
    }
    image_->setPixmap(QPixmap::fromImage(picture));

    // The caption key of panel1_ is shown again once the test has finished.
    progress.SetStatus(Message::Key("QuantDlg.Panel1"));
    progress.HideGauge();
}

}  // namespace gelmira
