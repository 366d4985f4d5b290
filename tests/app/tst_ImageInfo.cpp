// The text of the image information box and how dates are shown.

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <map>

#include "AppTestSupport.h"
#include "app/ImageInfo.h"
#include "app/QtUserInterface.h"
#include "app/SpotWin.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// Stands in for the language table so the expected texts can be written out in full. The labels
// have different widths on purpose, for example "DatumScan" gives "Datum Scan", which tests the
// padding before each tab.
QString Lookup(const char* key) {
    static const std::map<std::string, QString> texts = {
        {"Bilddaten", "Bilddaten"},
        {"Breite", "Breite"},
        {"Höhe", "Höhe"},
        {"Farben", "Farben"},
        {"Graustufen", "Graustufen"},
        {"DatumScan", "Datum Scan"},
        {"DatumÄnderung", "Datum Änderung"},
        {"Segmentiert", "Segmentiert"},
        {"Ja", "Ja"},
        {"Nein", "Nein"},
        {"GefundeneSpots", "Gefundene Spots"},
        {"SpotMitHöchsterNummer", "Höchste Nummer"},
        {"Trennparameter", "Trennung"},
        {"Flächenparameter", "Fläche"},
    };
    const auto found = texts.find(key);
    // An unknown key yields an empty QString rather than the key itself, so a key the info text
    // asks for that is not in the map shows up as a missing label in the comparisons.
    return found == texts.end() ? QString() : found->second;
}

// Date formatter passed to ImageInfoText in place of the real one. It only prefixes "D" to the raw
// number, so the expected text shows which field fed which line without depending on a locale;
// 45001.5 becomes "D45001.5".
QString Date(double date) {
    return "D" + QString::number(date);
}

// Shared start of every expected German info text: the heading, a line of 59 hyphens, the size and
// colour lines, an empty line and both dates. Lines are separated by '\r' alone, and each label
// ends in padding, a tab and ": ". The 101 and 10 come from MakeGel(101, 10), and the dates come
// from the values each test sets.
const QString Head = "Bilddaten\r" + QString(59, '-') +
                     "\r    Breite\t: 101 Pixel\r    Höhe\t: 10 Pixel\r    Farben\t: 256 "
                     "Graustufen\r\rDatum Scan      \t: D45000\rDatum Änderung  \t: D45001.5";

// Builds a gel that counts as analysed, since RegionSet = 1 makes ImageInfoText print
// "Segmentiert: Ja" and the spot lines. SpotCount is 7, but only spots 2, 5 and 7 get a non-zero
// SpotX, and the expected text shows "Gefundene Spots 3" beside "Höchste Nummer 7". So the found
// count comes from the spots with a position, while the highest number is SpotCount.
std::unique_ptr<GelDocument> AnalysedGel() {
    auto gel = MakeGel(101, 10);
    gel->CreationDate = 45000.0;
    gel->LastChange = 45001.5;
    gel->QuantParams[RegionSet] = 1;
    gel->QuantParams[SeparationParam] = 12;
    gel->QuantParams[AreaParam] = 30;
    gel->SpotCount = 7;
    for (int spot : {2, 5, 7}) {
        gel->Spots.SpotX[spot] = 4;
    }
    return gel;
}

// The table the message box shows for a text with tabs.
QTextTable* OnlyTable(const QTextDocument& document) {
    // The message box is expected to turn the tabbed text into exactly one table frame under the
    // root. Any other frame count, or a frame that is not a table, gives nullptr, so the caller's
    // QVERIFY fails instead of dereferencing it.
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    return frames.size() == 1 ? qobject_cast<QTextTable*>(frames.first()) : nullptr;
}

QString CellText(const QTextTable& table, int row, int column) {
    const QTextTableCell cell = table.cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    // Selects from the cell's first to its last cursor position, which is all its text. Trimming
    // drops the padding that aligned the labels, so cells compare against the bare words.
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().trimmed();
}

}  // namespace

class ImageInfoTest : public QObject {
    Q_OBJECT

private slots:
    // A gel with no RegionSet: after "Segmentiert: Nein" the text ends with two line breaks and
    // has no spot or parameter lines.
    void neverAnalysedGel() {
        auto gel = MakeGel(101, 10);
        gel->CreationDate = 45000.0;
        gel->LastChange = 45001.5;
        QCOMPARE(ImageInfoText(*gel, Lookup, Date), Head + "\rSegmentiert\t\t: Nein\r\r");
    }

    // Each added line keeps its own padding before the tab and ends in '\r', including the last
    // one.
    void analysedGel() {
        QCOMPARE(ImageInfoText(*AnalysedGel(), Lookup, Date),
                 Head +
                     "\rSegmentiert\t\t: Ja\rGefundene Spots          \t: 3\r"
                     "Höchste Nummer \t: 7\rTrennung           \t: 12\rFläche         \t: 30\r");
    }

    // Dates in the German short format with the full year; the time only when there is one.
    void dates_data() {
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("shown");
        // 0.0 is the origin of the day count and shows as a date alone; whole numbers never show a
        // time.
        QTest::newRow("day zero") << 0.0 << "30.12.1899";
        QTest::newRow("noon") << 45000.5 << "15.03.2023 12:00";
        // A negative value still shows a forward time: -1.25 gives day -1 (29.12.1899) plus a
        // quarter day, 06:00, rather than going back from 30.12.1899.
        QTest::newRow("before day zero") << -1.25 << "29.12.1899 06:00";
        QTest::newRow("a whole day") << 36292.0 << "12.05.1999";
    }

    void dates() {
        QFETCH(double, date);
        QFETCH(QString, shown);
        // The previous default locale is saved and restored before QCOMPARE. A failing comparison
        // returns from the function, so the restore could not be skipped and later tests keep
        // their locale.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = DateTimeText(date);
        QLocale::setDefault(previous);
        QCOMPARE(text, shown);
    }

    // Whatever the labels' widths in the language, the values stand in one column.
    void englishInformationLinesUp() {
        TStringHashtable english;
        // Uses the shipped English file so the labels have their real widths, unlike the fixed
        // German ones of Lookup.
        LoadLanguage(english, std::string(GELMIRA_RUNTIME_DIR) + "/Gelmira-EN.txt");
        const auto lookup = [&english](const char* key) {
            return QString::fromStdString(english.Lookup(key));
        };
        const QString text = ImageInfoText(*AnalysedGel(), lookup, Date);
        QTextDocument document;
        // Follows the same route as the message box: DisplayText, then TabbedTextAsHtml, laid out
        // by a QTextDocument so that cell positions can be measured.
        document.setHtml(TabbedTextAsHtml(DisplayText(text.toStdString())));
        const QTextTable* table = OnlyTable(document);
        QVERIFY(table != nullptr);
        QCOMPARE(table->columns(), 3);

        QStringList labels;
        QMap<QString, QString> values;
        QSet<qreal> valueLefts;
        for (int row = 0; row < table->rows(); ++row) {
            // Only rows whose middle cell holds the colon are label and value lines. The heading,
            // the rule and the empty lines are skipped.
            if (CellText(*table, row, 1) != ":") {
                continue;
            }
            const QString label = CellText(*table, row, 0);
            labels << label;
            values[label] = CellText(*table, row, 2);
            const QTextBlock value = table->cellAt(row, 2).firstCursorPosition().block();
            // Records the left edge of each value's first block. The set merges equal edges, so
            // one entry means one column.
            valueLefts << document.documentLayout()->blockBoundingRect(value).left();
        }
        QCOMPARE(labels, QStringList({"Width", "Height", "Colours", "Created", "Changed",
                                      "Segmented", "Spots found", "Highest spot number",
                                      "Separation parameter", "Area parameter"}));
        QCOMPARE(values["Separation parameter"], QString("12"));
        QCOMPARE(values["Width"], QString("101 Pixel"));
        QCOMPARE(values["Colours"], QString("256 grey levels"));
        QCOMPARE(values["Changed"], QString("D45001.5"));
        QCOMPARE(values["Spots found"], QString("3"));
        QCOMPARE(valueLefts.size(), 1);
        // No tab may survive into the laid-out text.
        QVERIFY(!document.toPlainText().contains('\t'));
    }

    // Lines without a tab span the table: the heading, the hyphen line as a rule and the
    // empty line; the empty lines at the end are left out.
    void linesWithoutTabsSpanTheTable() {
        // The nine rows are the heading, the rule, width, height, colours, the empty line, both
        // dates and "Segmentiert". The two empty lines after "Nein" produce no rows.
        const QString text = ImageInfoText(*MakeGel(101, 10), Lookup, Date);
        QTextDocument document;
        document.setHtml(TabbedTextAsHtml(DisplayText(text.toStdString())));
        const QTextTable* table = OnlyTable(document);
        QVERIFY(table != nullptr);
        QCOMPARE(table->rows(), 9);
        // Rows 0, 1 and 5 are the heading, the rule and the empty line, each a single cell
        // spanning all three columns.
        for (const int row : {0, 1, 5}) {
            QCOMPARE(table->cellAt(row, 0).columnSpan(), 3);
        }
        QCOMPARE(CellText(*table, 0, 0), QString("Bilddaten"));
        QVERIFY(!CellText(*table, 1, 0).contains('-'));
        QCOMPARE(CellText(*table, 2, 0), QString("Breite"));
        QCOMPARE(CellText(*table, 8, 0), QString("Segmentiert"));
        QCOMPARE(CellText(*table, 8, 2), QString("Nein"));
    }

    // The box writes dates in the short format of the chosen language.
    void datesFollowTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("created");
        // Both rows use the same 45000.5. Only the separator differs: dots in German, slashes in
        // English.
        QTest::newRow("German") << int(Language::German) << "15.03.2023 12:00";
        QTest::newRow("English") << int(Language::English) << "15/03/2023 12:00";
    }

    void datesFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, created);
        // The scripted interface records each message box in Asked instead of showing it.
        ScriptedUserInterface ui;
        TMainWin win(GELMIRA_RUNTIME_DIR);
        win.SetUserInterface(&ui);
        win.LoadStartLanguage(Language(language));
        auto gel = MakeGel(101, 10);
        gel->CreationDate = 45000.5;
        win.AddGelWindow(std::move(gel));
        win.UpDateSpeed(true, Tool::AnalyseZeigen);
        win.Action("BildInfo")->trigger();
        QCOMPARE(ui.Asked.size(), std::size_t{1});
        // The text is resolved with the window's own language table and must hold the date between
        // ": " and '\r', which rules out a longer date or time.
        const QString text = QString::fromStdString(ui.Asked[0].Text.Resolve(win.Lang()));
        QVERIFY2(text.contains(": " + created + "\r"), qPrintable(text));
    }

    void boxIsTitledWithTheCaption() {
        TempDir dataDir;
        ScriptedUserInterface ui;
        TMainWin win(QString::fromStdString(dataDir.Path().string()));
        win.SetUserInterface(&ui);
        // With no gel window, BildInfoExecute asks nothing.
        win.BildInfoExecute();
        QVERIFY(ui.Asked.empty());

        auto gel = MakeGel(101, 10, "/data/gels/a.bmp");
        gel->CreationDate = 45000.0;
        win.AddGelWindow(std::move(gel));
        win.UpDateSpeed(true, Tool::AnalyseZeigen);
        win.Action("BildInfo")->trigger();
        QCOMPARE(ui.Asked.size(), std::size_t{1});
        // An empty table resolves the message untranslated, so the title must be exactly the gel's
        // file name.
        const TStringHashtable noTexts;
        QCOMPARE(ui.Asked[0].Title.Resolve(noTexts), std::string("/data/gels/a.bmp"));
        QCOMPARE(ui.Asked[0].IconKind, Icon::Information);
        QCOMPARE(ui.Asked[0].ButtonSet, Buttons::Ok);
        const std::string text = ui.Asked[0].Text.Resolve(noTexts);
        QVERIFY(text.find("\t: 101 Pixel\r") != std::string::npos);
        // The box text separates its lines with '\r' only.
        QVERIFY(text.find('\n') == std::string::npos);
    }
};

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(ImageInfoTest)
#include "tst_ImageInfo.moc"
