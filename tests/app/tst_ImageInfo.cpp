// The text of the image information box and how dates are shown.

#include <QDateTime>
#include <QLocale>
#include <QTest>

#include <map>

#include "AppTestSupport.h"
#include "app/ImageInfo.h"
#include "app/SpotWin.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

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
    return found == texts.end() ? QString() : found->second;
}

QString Date(double date) {
    return "D" + QString::number(date);
}

const QString Head = "Bilddaten\r" + QString(59, '-') +
                     "\r    Breite\t: 101 Pixel\r    Höhe\t: 10 Pixel\r    Farben\t: 256 "
                     "Graustufen\r\rDatum Scan      \t: D45000\rDatum Änderung  \t: D45001.5";

}  // namespace

class ImageInfoTest : public QObject {
    Q_OBJECT

private slots:
    void neverAnalysedGel() {
        auto gel = MakeGel(101, 10);
        gel->CreationDate = 45000.0;
        gel->LastChange = 45001.5;
        QCOMPARE(ImageInfoText(*gel, Lookup, Date), Head + "\rSegmentiert\t\t: Nein\r\r");
    }

    void analysedGel() {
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
        QCOMPARE(ImageInfoText(*gel, Lookup, Date),
                 Head +
                     "\rSegmentiert\t\t: Ja\rGefundene Spots          \t: 3\r"
                     "Höchste Nummer \t: 7\rTrennung           \t: 12\rFläche         \t: 30\r");
    }

    // Dates in the German short format with the full year; the time only when there is one.
    void dates_data() {
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day zero") << 0.0 << "30.12.1899";
        QTest::newRow("noon") << 45000.5 << "15.03.2023 12:00";
        QTest::newRow("before day zero") << -1.25 << "29.12.1899 06:00";
        QTest::newRow("a whole day") << 36292.0 << "12.05.1999";
    }

    void dates() {
        QFETCH(double, date);
        QFETCH(QString, shown);
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = DateTimeText(date);
        QLocale::setDefault(previous);
        QCOMPARE(text, shown);
    }

    void boxIsTitledWithTheCaption() {
        TempDir dataDir;
        ScriptedUserInterface ui;
        TMainWin win(QString::fromStdString(dataDir.Path().string()));
        win.SetUserInterface(&ui);
        win.BildInfoExecute();
        QVERIFY(ui.Asked.empty());

        auto gel = MakeGel(101, 10, "/data/gels/a.bmp");
        gel->CreationDate = 45000.0;
        win.AddGelWindow(std::move(gel));
        win.UpDateSpeed(true, 1);
        win.Action("BildInfo")->trigger();
        QCOMPARE(ui.Asked.size(), std::size_t{1});
        const TStringHashtable noTexts;
        QCOMPARE(ui.Asked[0].Title.Resolve(noTexts), std::string("/data/gels/a.bmp"));
        QCOMPARE(ui.Asked[0].IconKind, Icon::Information);
        QCOMPARE(ui.Asked[0].ButtonSet, Buttons::Ok);
        const std::string text = ui.Asked[0].Text.Resolve(noTexts);
        QVERIFY(text.find("\t: 101 Pixel\r") != std::string::npos);
        QVERIFY(text.find('\n') == std::string::npos);
    }
};

QTEST_MAIN(ImageInfoTest)
#include "tst_ImageInfo.moc"
