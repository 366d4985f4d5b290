// The image attributes dialog: what it shows of a gel, what its "Ok" refuses, and what
// DateiAttr gives the gel. The dialog is driven through DateiAttr's runner, so no modal loop
// waits for a user.

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AttrForm.h"
#include "core/Dates.h"
#include "core/StringHashtable.h"
#include "document/GelDocument.h"
#include "matching/Workspace.h"
#include "support/TestSupport.h"

using namespace gelmira;
using namespace gelmira::testing;

// Lets QTest data columns hold lists of file names, as the existing-files test needs.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale British(QLocale::English, QLocale::UnitedKingdom);

// strncpy writes at most size - 1 bytes into a zeroed array, so the last byte stays 0; longer text
// is cut there.
CommentBytes CommentOf(const char* text) {
    CommentBytes comment{};
    std::strncpy(comment.data(), text, comment.size() - 1);
    return comment;
}

// The test's way through the dialog: it is shown, the fields are changed, "Ok" is clicked;
// what the dialog does then is the test's to check, and "Abbruch" closes a dialog that
// stayed open. The result is the dialog's.
AttrDialogRunner Entering(std::function<void(TAttrForm&)> enter,
                          std::function<void(TAttrForm&)> afterOk = {}) {
    return [enter = std::move(enter), afterOk = std::move(afterOk)](QDialog& dialog) {
        // The cast relies on DateiAttr handing the runner the TAttrForm it was given.
        auto& form = static_cast<TAttrForm&>(dialog);
        form.show();
        enter(form);
        form.OkButton()->click();
        if (afterOk) {
            afterOk(form);
        }
        // A dialog still visible after Ok refused the input; Abbruch closes it, so the runner
        // never leaves a dialog open.
        if (form.isVisible()) {
            form.AbbruchButton()->click();
        }
        return form.result();
    };
}

void SetName(TAttrForm& form, const std::string& name) {
    form.NameEdit()->setText(QString::fromStdString(name));
}

}  // namespace

// One workspace serves every test; init empties it and puts back a single 600 x 400 gel, so a gel
// a test adds does not reach the next test.
class AttrFormTest : public QObject {
    Q_OBJECT

private:
    TStringHashtable language_;
    ScriptedUserInterface ui_;
    Workspace gels_;
    GelDocument* gel_ = nullptr;

private slots:
    void init() {
        // Runs that pass QLocale() get this German default.
        QLocale::setDefault(German);
        language_.Clear();
        ui_.Asked.clear();
        ui_.Script.clear();
        // The loop walks a copy, because Close removes entries from the vector Gels() returns.
        for (GelDocument* gel : std::vector<GelDocument*>(gels_.Gels())) {
            gels_.Close(*gel);
        }
        gel_ = &gels_.Add(MakeGel(600, 400, "/gels/g1.bmp"));
        gel_->CreationDate = DateFromCivil({1999, 5, 12});
        gel_->LastChange = DateFromCivil({2001, 12, 3});
        // A comment that ends with CR LF, so its last line end is kept and nothing follows it.
        gel_->Comment = CommentOf("first line\r\nzweite Zeile\r\n");
    }

    // The default locale is put back to C once every test has run.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // The dates in the locale's short date format with the full year; the comment line by
    // line, without the characters after its last line end.
    void fillShowsDatesNameCommentAndSize_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("changed");
        QTest::newRow("German") << German << "12.05.1999"
                                << "03.12.2001";
        QTest::newRow("British") << British << "12/05/1999"
                                 << "03/12/2001";
        // The American short format has no leading zeros, unlike the German and British ones.
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates)
                                  << "5/12/1999"
                                  << "12/3/2001";
    }
    void fillShowsDatesNameCommentAndSize() {
        QFETCH(QLocale, locale);
        QFETCH(QString, created);
        QFETCH(QString, changed);
        // The stored bytes must come out as the "Grüße" the compare below expects, and the text
        // after the final lone CR is dropped.
        gel_->Comment = CommentOf("first line\r\nGr\xFC\xDF"
                                  "e\rlost after the last CR");
        TAttrForm form(language_);
        // Fill is given its locale directly here, not the default one.
        form.Fill(*gel_, {}, ui_, locale);
        QCOMPARE(form.ErstelltEdit()->text(), created);
        QCOMPARE(form.GeaendertEdit()->text(), changed);
        QCOMPARE(form.NameEdit()->text(), QString("/gels/g1.bmp"));
        QCOMPARE(form.Kommentar()->toPlainText(), QString("first line\nGrüße"));
        QCOMPARE(form.HorzLabel()->text(), QString(" : 600"));
        QCOMPARE(form.VertLabel()->text(), QString(" : 400"));
        // Without a language entry, the title stays the form's built-in German one.
        QCOMPARE(form.windowTitle(), QString("Bildattribute"));
    }

    void resolutionLabels_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<float>("pixelArea");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("dpi");
        // A pixel area of 0 shows dashes for both the area and the DPI.
        QTest::newRow("no pixel area") << German << 0.0f << " : -"
                                       << " : -";
        // 25.4 / sqrt(0.0064) = 25.4 / 0.08 = 317.5, shown as 318; the area shows three decimals
        // with the locale's separator.
        QTest::newRow("German comma") << German << 0.0064f << " : 0,006"
                                      << " : 318";
        QTest::newRow("British point") << British << 0.0064f << " : 0.006"
                                       << " : 318";
        // 25.4 / 0.1 is 254 exactly; 300 DPI is an area of 0.00716821 mm².
        QTest::newRow("0.01") << British << 0.01f << " : 0.010"
                              << " : 254";
        QTest::newRow("300 DPI") << British << 0.00716821f << " : 0.007"
                                 << " : 300";
        // 25.4 / sqrt(1234.5678) is about 0.72, shown as 1.
        QTest::newRow("large pixels") << British << 1234.5678f << " : 1234.568"
                                      << " : 1";
    }
    void resolutionLabels() {
        QFETCH(QLocale, locale);
        QFETCH(float, pixelArea);
        QFETCH(QString, area);
        QFETCH(QString, dpi);
        // Only the pixel area changes; the rest of the gel is what init left.
        gel_->Geometry[PixelArea] = pixelArea;
        TAttrForm form(language_);
        form.Fill(*gel_, {}, ui_, locale);
        QCOMPARE(form.PixLabel()->text(), area);
        QCOMPARE(form.DPILabel()->text(), dpi);
    }

    void captionFromTheLanguage() {
        // The language entry is read by Fill, not by the constructor, so the title changes only
        // after Fill.
        language_.Add("AttrForm", "Image attributes");
        TAttrForm form(language_);
        QCOMPARE(form.windowTitle(), QString("Bildattribute"));
        form.Fill(*gel_, {}, ui_);
        QCOMPARE(form.windowTitle(), QString("Image attributes"));
    }

    // Under a German locale, dates are day.month.year; a refused date keeps the dialog
    // open with the focus on it, and the gel keeps its dates.
    void datesUnderAGermanLocale_data() {
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("createdRefused");
        QTest::newRow("12.5.1999") << "12.5.1999"
                                   << "03.12.2001" << true << false;
        QTest::newRow("leading zeros and blanks") << " 12.05.1999 "
                                                  << "03.12.2001" << true << false;
        QTest::newRow("31.2.1999") << "31.2.1999"
                                   << "03.12.2001" << false << true;
        // A refused change date puts the focus on GeaendertEdit, so createdRefused is false here.
        QTest::newRow("changed on 31.2.") << "12.5.1999"
                                          << "31.2.1999" << false << false;
        // A month-first date is refused under the German day.month.year order.
        QTest::newRow("month first") << "5/12/1999"
                                     << "03.12.2001" << false << true;
        QTest::newRow("empty") << ""
                               << "03.12.2001" << false << true;
    }
    void datesUnderAGermanLocale() {
        QFETCH(QString, created);
        QFETCH(QString, changed);
        QFETCH(bool, accepted);
        QFETCH(bool, createdRefused);
        // Dates different from both typed values show whether the gel was changed.
        gel_->CreationDate = DateFromCivil({2020, 1, 1});
        gel_->LastChange = DateFromCivil({2020, 1, 2});
        TAttrForm form(language_);
        bool stayedOpen = false;
        QWidget* focused = nullptr;
        // QLocale() is the German default set in init.
        const bool confirmed = DateiAttr(
            form, *gel_, gels_, ui_, QLocale(),
            Entering(
                [&](TAttrForm& f) {
                    f.ErstelltEdit()->setText(created);
                    f.GeaendertEdit()->setText(changed);
                },
                [&](TAttrForm& f) {
                    // Read after Ok and before the runner's Abbruch closes the dialog.
                    stayedOpen = f.isVisible();
                    focused = f.focusWidget();
                }));
        QCOMPARE(confirmed, accepted);
        QCOMPARE(stayedOpen, !accepted);
        if (accepted) {
            QVERIFY(ui_.Asked.empty());
            QCOMPARE(gel_->CreationDate, DateFromCivil({1999, 5, 12}));
            QCOMPARE(gel_->LastChange, DateFromCivil({2001, 12, 3}));
            return;
        }
        // A refused date gives exactly one warning, with this key.
        QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{"DatumAngeben"});
        QVERIFY(ui_.Asked[0].Title == Message::Text("Gelmira"));
        QVERIFY(ui_.Asked[0].IconKind == Icon::Warning);
        QCOMPARE(focused, createdRefused ? static_cast<QWidget*>(form.ErstelltEdit())
                                         : static_cast<QWidget*>(form.GeaendertEdit()));
        QCOMPARE(gel_->CreationDate, DateFromCivil({2020, 1, 1}));
        QCOMPARE(gel_->LastChange, DateFromCivil({2020, 1, 2}));
    }

    // A date left on its day keeps the time of day the file gave it; a changed one has none.
    void aDateLeftAloneKeepsItsTimeOfDay() {
        // The fractional day stands for the time of day the file gave.
        gel_->CreationDate = DateFromCivil({1999, 5, 12}) + 0.5;
        gel_->LastChange = DateFromCivil({2001, 12, 3}) + 0.25;
        TAttrForm form(language_);
        QVERIFY(DateiAttr(form, *gel_, gels_, ui_, QLocale(), Entering([](TAttrForm& f) {
                              f.GeaendertEdit()->setText("4.12.2001");
                          })));
        QCOMPARE(gel_->CreationDate, DateFromCivil({1999, 5, 12}) + 0.5);
        // The edited date comes back without a fraction, while the untouched one keeps its .5.
        QCOMPARE(gel_->LastChange, DateFromCivil({2001, 12, 4}));
    }

    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");  // empty: refused with "FilenamenEingeben"
        QTest::newRow("question mark") << "/gels/g?.bmp"
                                       << "";
        QTest::newRow("asterisk") << "/gels/*.bmp"
                                  << "";
        QTest::newRow("folder only") << "/gels/"
                                     << "";
        QTest::newRow("backslash folder") << "C:\\gels\\"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
        // "/gels/" plus 250 characters is 256 characters and is refused; the 255-character row
        // below is taken.
        QTest::newRow("256 characters") << "/gels/" + QString(250, 'x') << "";
        QTest::newRow("255 characters")
            << "/gels/" + QString(249, 'x') << "/gels/" + QString(249, 'x');
        QTest::newRow("another folder") << "/other/g2.bmp"
                                        << "/other/g2.bmp";
        // A name without a folder stays in the folder of the gel.
        QTest::newRow("name alone") << "g2.bmp"
                                    << "/gels/g2.bmp";
        QTest::newRow("into a subfolder") << "sub/g2.bmp"
                                          << "/gels/sub/g2.bmp";
        QTest::newRow("unchanged") << "/gels/g1.bmp"
                                   << "/gels/g1.bmp";
    }
    void fileNames() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TAttrForm form(language_);
        QWidget* focused = nullptr;
        const bool confirmed = DateiAttr(
            form, *gel_, gels_, ui_, QLocale(),
            Entering([&](TAttrForm& f) { f.NameEdit()->setText(name); },
                     [&](TAttrForm& f) { focused = f.focusWidget(); }));
        if (caption.isEmpty()) {
            // A refused name leaves the caption alone and puts the focus back on NameEdit.
            QVERIFY(!confirmed);
            QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{"FilenamenEingeben"});
            QVERIFY(ui_.Asked[0].Title == Message::Text("Gelmira"));
            QCOMPARE(focused, static_cast<QWidget*>(form.NameEdit()));
            QCOMPARE(gel_->Caption, std::string("/gels/g1.bmp"));
        } else {
            QVERIFY(confirmed);
            QVERIFY(ui_.Asked.empty());
            QCOMPARE(QString::fromStdString(gel_->Caption), caption);
        }
    }

    // The comment goes back as it came, line by line with CR LF; what the memo holds beyond
    // the 199 characters of a comment is cut; a changed comment makes the gel modified, one
    // left as it was leaves Modified alone.
    void commentRoundTrip_data() {
        QTest::addColumn<QString>("typed");  // empty: the gel's comment left alone
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("left alone") << ""
                                    << QByteArray("first line\r\nzweite Zeile\r\n");
        QTest::newRow("umlauts") << "Grüße\n\nend"
                                 << QByteArray("Gr\xFC\xDF"
                                               "e\r\n\r\nend\r\n");
        // The memo adds CR LF after its last line, giving 200 characters, so the cut at 199 leaves
        // a lone CR.
        QTest::newRow("198 characters")
            << QString(198, 'x') << QByteArray(198, 'x') + "\r";
        // 120 a, CR LF and 78 b make 200 characters before the final line end; the cut at 199
        // keeps 77 b and no line end.
        QTest::newRow("two lines beyond 199")
            << QString(120, 'a') + "\n" + QString(78, 'b')
            << QByteArray(120, 'a') + "\r\n" + QByteArray(77, 'b');
    }
    void commentRoundTrip() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        // Each row runs twice: a gel already modified stays modified, and a clean one becomes
        // modified only when the stored text differs.
        for (const bool modified : {false, true}) {
            gel_->Modified = modified;
            // The comment before the dialog, for comparing against what was stored.
            const QByteArray before(gel_->Comment.data());
            TAttrForm form(language_);
            QVERIFY(DateiAttr(form, *gel_, gels_, ui_, QLocale(), Entering([&](TAttrForm& f) {
                                  if (!typed.isEmpty()) {
                                      f.Kommentar()->setPlainText(typed);
                                  }
                              })));
            QCOMPARE(QByteArray(gel_->Comment.data()), stored);
            // Even a full comment keeps its last byte 0.
            QCOMPARE(gel_->Comment[CommentSize - 1], '\0');
            QCOMPARE(gel_->Modified, modified || before != stored);
        }
    }

    void memoHoldsAtMost199Characters() {
        TAttrForm form(language_);
        form.Fill(*gel_, {}, ui_);
        // The memo keeps 150 + 1 + 48 = 199 characters; its CR LF form is longer than that and is
        // cut to 199 bytes.
        form.Kommentar()->setPlainText(QString(150, 'a') + "\n" + QString(100, 'b'));
        QCOMPARE(form.Kommentar()->toPlainText(), QString(150, 'a') + "\n" + QString(48, 'b'));
        const CommentBytes comment = form.Comment();
        QCOMPARE(std::strlen(comment.data()), std::size_t{199});
    }

    void cancelChangesNothing() {
        const double created = gel_->CreationDate;
        const CommentBytes comment = gel_->Comment;
        TAttrForm form(language_);
        const bool confirmed =
            DateiAttr(form, *gel_, gels_, ui_, QLocale(), [](QDialog& dialog) {
                auto& f = static_cast<TAttrForm&>(dialog);
                f.show();
                f.ErstelltEdit()->setText("1.1.2000");
                f.NameEdit()->setText("/gels/other.bmp");
                f.Kommentar()->setPlainText("new");
                f.AbbruchButton()->click();
                return f.result();
            });
        QVERIFY(!confirmed);
        QCOMPARE(gel_->CreationDate, created);
        QCOMPARE(gel_->Caption, std::string("/gels/g1.bmp"));
        QVERIFY(gel_->Comment == comment);
    }

    // The name of another open gel is refused, also when typed without the folder; the gel
    // itself may keep its name.
    void theNameOfAnotherOpenGelIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("full path") << "/gels/g2.bmp" << true;
        QTest::newRow("name alone") << "g2.bmp" << true;
        // The "." and ".." parts are resolved before names are compared, so this still names g2.
        QTest::newRow("written another way") << "/gels/./sub/../g2.bmp" << true;
        QTest::newRow("another folder") << "/other/g2.bmp" << false;
        QTest::newRow("its own name") << "/gels/g1.bmp" << false;
    }
    void theNameOfAnotherOpenGelIsRefused() {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        // The second gel is closed again by the next init.
        gels_.Add(MakeGel(10, 10, "/gels/g2.bmp"));
        TAttrForm form(language_);
        bool stayedOpen = false;
        const bool confirmed = DateiAttr(
            form, *gel_, gels_, ui_, QLocale(),
            Entering([&](TAttrForm& f) { f.NameEdit()->setText(name); },
                     [&](TAttrForm& f) { stayedOpen = f.isVisible(); }));
        QCOMPARE(confirmed, !refused);
        QCOMPARE(stayedOpen, refused);
        if (refused) {
            QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{NameOfOpenGelKey});
            QCOMPARE(gel_->Caption, std::string("/gels/g1.bmp"));
        } else {
            QVERIFY(ui_.Asked.empty());
        }
        // The other gel's caption is never touched, whether the name was refused or not.
        QCOMPARE(gels_.Gels()[1]->Caption, std::string("/gels/g2.bmp"));
    }

    // Files the next save would replace are named in a Yes/No question: No keeps the dialog
    // open with the old name, Yes takes the new one.
    void existingFilesOfTheNewNameAreAskedAbout_data() {
        // A ".seg.bak" file is not named; the named files come in bmp, SEG, TXT order whatever
        // order they were planted in.
        QTest::addColumn<std::vector<std::string>>("planted");  // in the folder of the gel
        QTest::addColumn<std::vector<std::string>>("named");    // in the question
        const std::vector<std::string> none;
        QTest::newRow("no files") << none << none;
        QTest::newRow("image") << std::vector<std::string>{"new.bmp"}
                               << std::vector<std::string>{"new.bmp"};
        QTest::newRow("analysis and list")
            << std::vector<std::string>{"new.SEG", "new.TXT", "new.seg.bak"}
            << std::vector<std::string>{"new.SEG", "new.TXT"};
        QTest::newRow("all three") << std::vector<std::string>{"new.TXT", "new.bmp", "new.SEG"}
                                   << std::vector<std::string>{"new.bmp", "new.SEG", "new.TXT"};
    }
    void existingFilesOfTheNewNameAreAskedAbout() {
        QFETCH(std::vector<std::string>, planted);
        QFETCH(std::vector<std::string>, named);
        TempDir dir;
        // The gel is moved into the temporary folder, so only the planted files lie beside it.
        gel_->Caption = dir.File("g1.bmp");
        for (const std::string& file : planted) {
            WriteFileBytes(dir.File(file), "old");
        }
        // No runs first; it leaves the caption at g1.bmp, so the Yes run starts from the same
        // state.
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            ui_.Asked.clear();
            ui_.Script = {answer};
            bool stayedOpen = false;
            TAttrForm form(language_);
            const bool confirmed = DateiAttr(
                form, *gel_, gels_, ui_, QLocale(),
                Entering([&](TAttrForm& f) { SetName(f, "new.bmp"); },
                         [&](TAttrForm& f) { stayedOpen = f.isVisible(); }));
            // With nothing to ask about, one pass is enough and the test ends here.
            if (named.empty()) {
                QVERIFY(ui_.Asked.empty());
                QVERIFY(confirmed);
                QCOMPARE(gel_->Caption, dir.File("new.bmp"));
                return;
            }
            QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{FilesExistKey});
            const AskedMessage& asked = ui_.Asked[0];
            QVERIFY(asked.ButtonSet == Buttons::YesNo);
            QVERIFY(asked.Title == Message::Text("Gelmira"));
            std::string files;
            for (const std::string& file : named) {
                // Every file goes on a line of its own, each after a CR LF.
                files += "\r\n" + dir.File(file);
            }
            QVERIFY(asked.Text == Message::Key(FilesExistKey).AddText("\r\n" + files));
            QCOMPARE(confirmed, answer == Answer::Yes);
            QCOMPARE(stayedOpen, answer == Answer::No);
            QCOMPARE(gel_->Caption, dir.File(answer == Answer::Yes ? "new.bmp" : "g1.bmp"));
            // The files themselves wait for the next save.
            for (const std::string& file : planted) {
                QCOMPARE(ReadFileBytes(dir.File(file)), std::string("old"));
            }
        }
    }

    // Its own files are no reason to ask, and a folder is no file name.
    void ownFilesAndFolders() {
        TempDir dir;
        gel_->Caption = dir.File("g1.bmp");
        for (const char* file : {"g1.bmp", "g1.SEG", "g1.TXT"}) {
            WriteFileBytes(dir.File(file), "gel");
        }
        // A folder named like an image makes the name refer to something that is not a file.
        std::filesystem::create_directory(dir.Path() / "folder.bmp");
        TAttrForm form(language_);
        QVERIFY(DateiAttr(form, *gel_, gels_, ui_, QLocale(), Entering([](TAttrForm& f) {
                              f.Kommentar()->setPlainText("new comment");
                          })));
        QVERIFY(ui_.Asked.empty());
        // The same form is reused for a second dialog run.
        QVERIFY(!DateiAttr(form, *gel_, gels_, ui_, QLocale(),
                           Entering([](TAttrForm& f) { SetName(f, "folder.bmp"); })));
        QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{"FilenamenEingeben"});
        QCOMPARE(gel_->Caption, dir.File("g1.bmp"));
    }

    void shortDateFormatsOfLocales_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("leadingZeros");
        QTest::newRow("German") << German << static_cast<int>(DateOrder::DayMonthYear) << "."
                                << true;
        QTest::newRow("British") << British << static_cast<int>(DateOrder::DayMonthYear) << "/"
                                 << true;
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates)
                                  << static_cast<int>(DateOrder::MonthDayYear) << "/" << false;
        QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden)
                                 << static_cast<int>(DateOrder::YearMonthDay) << "-" << true;
    }
    void shortDateFormatsOfLocales() {
        QFETCH(QLocale, locale);
        QFETCH(int, order);
        QFETCH(QString, separator);
        QFETCH(bool, leadingZeros);
        // The locale's short date format gives the field order, the separator and whether days and
        // months have leading zeros.
        const ShortDateFormat format = ShortDateFormatOf(locale);
        QCOMPARE(static_cast<int>(format.Order), order);
        QCOMPARE(QString(QChar(format.Separator)), separator);
        QCOMPARE(format.LeadingZeros, leadingZeros);
    }
};

// Builds the test application, which runs every private slot as a test.
QTEST_MAIN(AttrFormTest)
#include "tst_AttrForm.moc"
