// The quantification dialog: parameter checks, the comment, and the test field.

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include <cmath>
#include <cstring>

#include "AppTestSupport.h"
#include "app/QuantDlg.h"
#include "app/SpotWin.h"
#include "core/StringHashtable.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// A light gel with dark discs on a 40-pixel grid.
void MakeGel(GelDocument& doc, int width, int height) {
    // Pixel is indexed from 1, hence the loops over 1..width and 1..height. The distance r is
    // measured from (20, 20) in each 40-pixel cell. Inside radius 7 the grey rises from 60 at the
    // centre (r = 0) to 160 at r = 5. Everywhere else it is 230.
    doc.ImageData.Init(width, height);
    doc.Labels.Init(width, height);
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            const double r = std::hypot((x % 40) - 20, (y % 40) - 20);
            doc.ImageData.Pixel(x, y) = static_cast<uint8_t>(r < 7 ? 60 + 20 * r : 230);
        }
    }
}

}  // namespace

class QuantDlgTest : public QObject {
    Q_OBJECT

private:
    // The same string table is handed to every dialog. It is cleared in init so that keys added by
    // one test, such as QuantDlg.Panel1, do not reach the next.
    TStringHashtable language_;
    ScriptedUserInterface ui_;

private slots:
    void init() {
        language_.Clear();
        ui_.Asked.clear();
    }

    void parameterChecks_data() {
        // An empty key means the dialog accepts. The rows place the valid range at 1..1000 for
        // both fields and reject letters and empty text. In "separation first" both fields are
        // bad, but only the separation message is expected, so checking stops at the first
        // failure.
        QTest::addColumn<QString>("separation");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("key");
        const QString separationKey = "ZahlImFeldTrennungsparameterAngeben";
        const QString areaKey = "ZahlImFeldFlächgenparameterAngeben";
        QTest::newRow("both fine") << "12"
                                   << "12"
                                   << "";
        QTest::newRow("lowest and highest") << "1"
                                            << "1000"
                                            << "";
        QTest::newRow("zero") << "0"
                              << "12" << separationKey;
        QTest::newRow("too large") << "12"
                                   << "1001" << areaKey;
        QTest::newRow("letters") << "12a"
                                 << "12" << separationKey;
        QTest::newRow("empty") << "12"
                               << "" << areaKey;
        QTest::newRow("separation first") << "x"
                                          << "y" << separationKey;
    }
    void parameterChecks() {
        QFETCH(QString, separation);
        QFETCH(QString, area);
        QFETCH(QString, key);
        TQuantDlg dialog(language_);
        dialog.SetUserInterface(&ui_);
        dialog.Trennung()->setText(separation);
        dialog.Flaechen()->setText(area);
        // Ok must be true exactly when no message is expected.
        QCOMPARE(dialog.Ok(), key.isEmpty());
        if (key.isEmpty()) {
            QVERIFY(ui_.Asked.empty());
            QCOMPARE(dialog.Settings().SeparationParam, separation.toShort());
            QCOMPARE(dialog.Settings().AreaParam, area.toShort());
        } else {
            // Exactly one message is expected, shown with the error icon.
            QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{key.toStdString()});
            QCOMPARE(ui_.Asked[0].IconKind, Icon::Error);
        }
    }

    void commentRoundTrip() {
        TQuantDlg dialog(language_);
        CommentBytes comment{};
        // The array is zero-initialised, so the copied text stays terminated.
        std::strcpy(comment.data(), "first\r\nsecond\r\nnot shown");
        dialog.SetComment(comment);
        // Only the first two lines reach the editor, with CRLF turned into LF.
        QCOMPARE(dialog.Kommentar()->toPlainText(), QString("first\nsecond"));
        dialog.Kommentar()->setPlainText("a\nb");
        // Every line, the last included, comes back ending in CRLF.
        QCOMPARE(std::string(dialog.Comment().data()), std::string("a\r\nb\r\n"));
        dialog.Kommentar()->setPlainText(QString(250, 'x'));
        // 250 characters are cut to 199 by the editor.
        QCOMPARE(dialog.Kommentar()->toPlainText().size(), 199);
    }

    void testFieldShowsOutlinesAndLeavesTheGelAlone() {
        language_.Add("QuantDlg.Panel1", "Test field");
        GelDocument doc;
        MakeGel(doc, 500, 400);
        // This label is a marker for checking that the test field does not change the gel's
        // labels.
        doc.Labels.Item(250, 200) = 7;
        TQuantDlg dialog(language_);
        dialog.SetUserInterface(&ui_);
        dialog.SetDocument(&doc);
        dialog.TestButtonClick();

        QVERIFY(ui_.Asked.empty());
        QCOMPARE(dialog.Panel1()->text(), QString("Test field"));
        // The progress gauge must be hidden again once the field is done.
        QVERIFY(dialog.Gauge()->isHidden());
        const QImage shown = dialog.Image()->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(TQuantDlg::FieldSize, TQuantDlg::FieldSize));
        int red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                red += shown.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
            }
        }
        // Red pixels are the outlines the test detection draws; more than 20 are required.
        QVERIFY(red > 20);
        // The field starts at column 189, row 139: its top left pixel is the gel's.
        const int grey = doc.ImageData.Pixel0(189, 139);
        QCOMPARE(shown.pixel(0, 0), qRgb(grey, grey, grey));
        QCOMPARE(doc.Labels.Item(250, 200), 7);
        // The test field leaves the gel's quantification parameters as they were, with RegionSet
        // still 0.
        QCOMPARE(doc.QuantParams[RegionSet], int16_t{0});
    }

    // The command on a gel window: the dialog's parameters and comment go into the gel, the
    // spots are found and outlined at once, the gel is modified.
    void quantificationCommand_data() {
        QTest::addColumn<int>("dialogResult");
        QTest::addColumn<int>("width");
        QTest::addColumn<std::string>("key");
        QTest::newRow("ok") << int(QDialog::Accepted) << 200 << std::string();
        QTest::newRow("cancel") << int(QDialog::Rejected) << 200 << std::string();
        // Eight columns is too narrow for the detection, which refuses the gel with this message.
        QTest::newRow("too narrow")
            << int(QDialog::Accepted) << 8 << std::string("BildZuKleinFürAnalyse");
    }
    void quantificationCommand() {
        QFETCH(int, dialogResult);
        QFETCH(int, width);
        QFETCH(std::string, key);
        TempDir dataDir;
        TMainWin win(QString::fromStdString(dataDir.Path().string()));
        win.SetUserInterface(&ui_);
        RecordingProgress status;
        win.SetStatusLine(&status);
        auto document = std::make_unique<GelDocument>();
        MakeGel(*document, width, 160);
        document->Caption = "/tmp/quantified.bmp";
        // The region covers the whole gel: columns 0..width-1 and rows 0..159.
        document->Geometry[RegionX1] = static_cast<float>(width - 1);
        document->Geometry[RegionY1] = 159;
        // Clearing the flag lets the test see whether the command marks the gel as modified.
        document->Modified = false;
        TSpotWin* gel = win.AddGelWindow(std::move(document));
        win.UpDateSpeed(true, Tool::AnalyseZeigen);
        // The runner stands in for running the dialog. It fills in separation 15 and a comment,
        // then returns the scripted result without showing anything.
        win.SetDialogRunner([dialogResult](QDialog& dialog) {
            auto& quant = static_cast<TQuantDlg&>(dialog);
            quant.Trennung()->setText("15");
            quant.Kommentar()->setPlainText("first run");
            return dialogResult;
        });
        win.Action("Quantisierung")->trigger();

        const GelDocument& doc = gel->Document();
        const bool ran = dialogResult == QDialog::Accepted && key.empty();
        // The comment has changed even when the detection refuses the gel.
        QCOMPARE(doc.Modified, dialogResult == QDialog::Accepted);
        QCOMPARE(doc.ExistingSpots() > 0, ran);
        QCOMPARE(std::string(doc.Comment.data()),
                 std::string(dialogResult == QDialog::Accepted ? "first run\r\n" : ""));
        if (ran) {
            QCOMPARE(doc.QuantParams[SeparationParam], int16_t{15});
            // The reference pixel is the centre of each spot's bounding box, and the spot
            // is outlined in the window.
            for (int spot = 1; spot <= doc.SpotCount; ++spot) {
                // Table entries whose SpotX is 0 are skipped.
                if (doc.Spots.SpotX[spot] > 0) {
                    // The label is read as a signed 16-bit value before it is compared with the
                    // spot number.
                    QCOMPARE(static_cast<int>(static_cast<int16_t>(
                                 doc.Labels.Item(doc.Spots.SpotX[spot], doc.Spots.SpotY[spot]))),
                             spot);
                }
            }
            // After a run the last status line is empty.
            QVERIFY(status.Statuses.back().Empty());
        }
        QCOMPARE(ui_.AskedKeys(),
                 key.empty() ? std::vector<std::string>{} : std::vector<std::string>{key});
    }

    void testFieldNeedsAGelAtLeastAsLargeAsTheField() {
        GelDocument doc;
        // 121 columns is too narrow for the test field, so the dialog asks BildZuKlein and leaves
        // the image without a pixmap.
        MakeGel(doc, 121, 300);
        TQuantDlg dialog(language_);
        dialog.SetUserInterface(&ui_);
        dialog.SetDocument(&doc);
        dialog.TestButtonClick();
        QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{"BildZuKlein"});
        QVERIFY(dialog.Image()->pixmap().isNull());
    }
};

QTEST_MAIN(QuantDlgTest)
#include "tst_QuantDlg.moc"
