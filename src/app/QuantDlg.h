#pragma once

// The quantification dialog: the two detection parameters, streak removal, the comment, and
// a test field in the middle of the gel on which the parameters can be tried before the
// whole gel is analysed. Created once at start-up and reused; its edits keep the values
// last entered.

#include <QDialog>

#include "detection/Detection.h"
#include "document/Comment.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace gelmira {

class GelDocument;
struct GelView;
class TStringHashtable;
class UserInterface;

class TQuantDlg : public QDialog {
    Q_OBJECT
public:
    // The size of the test field and of the image box that shows it.
    static constexpr int FieldSize = 122;

    TQuantDlg(const TStringHashtable& language, QWidget* parent = nullptr);

    // The gel the dialog is shown for and where its messages go; set before showing.
    // The gel the preview is taken from, shown through the grey map of `view`; without a
    // view, at normal contrast and brightness.
    void SetDocument(const GelDocument* document, const GelView* view = nullptr) {
        document_ = document;
        view_ = view;
    }
    void SetUserInterface(UserInterface* ui) { ui_ = ui; }

    // Checks both parameter edits, the separation parameter first, and tells the user
    // about the first one that is not a whole number in 1..1000.
    bool Ok();
    DetectionSettings Settings() const;

    void SetComment(const CommentBytes& comment);
    CommentBytes Comment() const;

    // Runs the detection on the test field and shows its outlines; changes nothing in the
    // document.
    void TestButtonClick();

    QLineEdit* Trennung() const { return trennung_; }
    QLineEdit* Flaechen() const { return flaechen_; }
    QCheckBox* Streak() const { return streak_; }
    QPlainTextEdit* Kommentar() const { return kommentar_; }
    QLabel* Pixelgroesse() const { return pixelgroesse_; }
    QLabel* Panel1() const { return panel1_; }
    QLabel* Image() const { return image_; }
    QProgressBar* Gauge() const { return gauge_; }
    QPushButton* TestButton() const { return testButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();
    void LimitComment();

    const TStringHashtable& language_;
    const GelDocument* document_ = nullptr;
    const GelView* view_ = nullptr;
    UserInterface* ui_ = nullptr;

    QLineEdit* trennung_;
    QLineEdit* flaechen_;
    QCheckBox* streak_;
    QCheckBox* smooth_;
    QLabel* pixelgroesse_;
    QPlainTextEdit* kommentar_;
    QLabel* panel1_;
    QLabel* image_;
    QProgressBar* gauge_;
    QPushButton* testButton_;
};

}  // namespace gelmira
