// The intensity profile: the plotted points, the profile tool's line on the picture, and
// leaving the tool.

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/GelImage.h"
#include "app/HistoWin.h"
#include "app/SpotWin.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// A gel with one spot across rows 8..12, columns 60..70 (cut off on narrower gels), so that
// a line on row 10 crosses a spot and its outline.
std::unique_ptr<GelDocument> GelWithSpot(int width, int height) {
    auto document = MakeGel(width, height);
    // The `y < height` and `x < width` guards clip the rectangle to the gel. On a gel 60 columns
    // wide no column passes, so no pixel is labelled, although SpotCount is still set to 1.
    for (int y = 8; y <= 12 && y < height; ++y) {
        for (int x = 60; x <= 70 && x < width; ++x) {
            // Item0 is indexed from 0, like the Pixel0 calls below, so (60, 8) is the 61st column
            // and the 9th row.
            document->Labels.Item0(x, y) = 1;
        }
    }
    document->SpotCount = 1;
    return document;
}

// The grab shows what the image widget paints, overlays included. It is converted to RGB32 so its
// pixels compare directly against qRgb values and against other grabs made the same way.
QImage Rendered(TSpotWin* gel) {
    return gel->Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The picture shows `before` except for a red line over columns left..right of `row`.
bool ShowsLine(const QImage& picture, const QImage& before, int left, int right, int row) {
    // Every pixel is checked, not just the line's row. With left greater than right, as in the
    // calls with 0 and -1, no pixel counts as on the line, so the call asserts that the picture is
    // exactly `before`, meaning the line has been erased.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool onLine = y == row && x >= left && x <= right;
            const QRgb expected = onLine ? qRgb(255, 0, 0) : before.pixel(x, y);
            if (picture.pixel(x, y) != expected) {
                // Only the first differing pixel is reported, because the function returns at
                // once.
                qWarning("pixel %d,%d differs", x, y);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class ProfileTest : public QObject {
    Q_OBJECT

private:
    TempDir dataDir_;
    // Records the messages the windows ask, so tests can check which keys were shown.
    ScriptedUserInterface ui_;

    std::unique_ptr<TMainWin> NewWindow() {
        // The language text maps the keys to English. "HistoWin = Intensity" is the caption that
        // plotIsDrawnThroughItsPoints expects on the profile window.
        return StartedMainWindow(dataDir_, ui_,
                                 "Vergrößerung = Zoom\nGrauwert = Grey\nHistoWin = Intensity");
    }

private slots:
    void plotPoints_data() {
        // Each row names the line's centre (profileX, profileY), a signed offset d from that
        // centre, and the plot point expected at that offset. Across the rows, x is 3 plus the
        // point's index, and y is 1 + (255 - grey) / 4 rounded down. Positions off the raster get
        // y 64. For example, "left of the centre" reads column 49, whose grey is 206, giving y 13.
        QTest::addColumn<int>("profileX");
        QTest::addColumn<int>("profileY");
        QTest::addColumn<int>("d");
        QTest::addColumn<QPoint>("point");
        // Raster 120 x 3: row 1 holds 255 - x, the other rows 7.
        QTest::newRow("line at 50 starts with column 0") << 50 << 1 << -50 << QPoint(3, 1);
        QTest::newRow("left of the centre") << 50 << 1 << -1 << QPoint(52, 13);
        QTest::newRow("right end") << 50 << 1 << 50 << QPoint(103, 26);
        // Offset 19 from 100 reaches column 119, the last of the 120 columns. Offset 20 in the
        // next row is column 120, just off the raster.
        QTest::newRow("last column") << 100 << 1 << 19 << QPoint(72, 30);
        QTest::newRow("beyond the last column") << 100 << 1 << 20 << QPoint(73, 64);
        // Offset -11 from 10 is column -1, one before the raster.
        QTest::newRow("before column 0") << 10 << 1 << -11 << QPoint(42, 64);
        QTest::newRow("column 0") << 10 << 1 << -10 << QPoint(43, 1);
        // Row 0 is 7 everywhere, so y is 1 + 248 / 4 = 63.
        QTest::newRow("another row") << 50 << 0 << 0 << QPoint(53, 63);
        QTest::newRow("a row outside the raster") << 50 << 3 << 0 << QPoint(53, 64);
    }

    void plotPoints() {
        QFETCH(int, profileX);
        QFETCH(int, profileY);
        QFETCH(int, d);
        QFETCH(QPoint, point);
        TByteArray raster;
        raster.Init(120, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 120; ++x) {
                raster.Pixel0(x, y) = static_cast<uint8_t>(y == 1 ? 255 - x : 7);
            }
        }
        const auto points = ProfilePlotPoints(raster, profileX, profileY);
        // Adding ProfileHalfLength turns the signed offset into an index into the returned points,
        // so an offset of -ProfileHalfLength is the first point.
        QCOMPARE(points[static_cast<std::size_t>(d + ProfileHalfLength)], point);
    }

    void plotIsDrawnThroughItsPoints() {
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(GelWithSpot(200, 40));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        // Triggering the action switches the tool and creates the gel's profile window.
        win->Action("Intensitaetsprofil")->trigger();
        THistoWin* profile = gel->ProfileWin();
        QVERIFY(profile != nullptr);
        QCOMPARE(profile->size(), QSize(THistoWin::FormWidth, THistoWin::FormHeight));
        QCOMPARE(profile->Caption(), QString("Intensity"));
        QCOMPARE(profile->parentWidget(), gel);
        // Row 10 crosses the spot at columns 60..70, so the plotted curve has a feature.
        gel->ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 80, 10);

        const QImage plot = profile->PlotArea()->grab().toImage();
        const GelDocument& document = gel->Document();
        // The expected points come from the same function, fed the gel's own data and the centre
        // stored in the view. The plot therefore has to be drawn through exactly those points.
        for (const QPoint& point :
             ProfilePlotPoints(document.ImageData, gel->View().ProfileX, gel->View().ProfileY)) {
            QVERIFY2(plot.pixel(point) == qRgb(0, 0, 0),
                     qPrintable(QString("%1,%2").arg(point.x()).arg(point.y())));
        }
        // This pixel must not be black, so a plot that is black everywhere would fail the test.
        QVERIFY(plot.pixel(1, 70) != qRgb(0, 0, 0));
    }

    void lineIsKeptInsideTheImage_data() {
        // Across the rows the centre is kept 50 columns from each edge, and the left bound wins on
        // gels narrower than 101 columns. For example, a press at 199 on 200 columns gives centre
        // 149 and a line over 99..199. The line's right end is also cut at the last column.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pressX");
        QTest::addColumn<int>("profileX");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("near the left edge") << 200 << 30 << 50 << 0 << 100;
        QTest::newRow("in the middle") << 200 << 100 << 100 << 50 << 150;
        QTest::newRow("at the right edge") << 200 << 199 << 149 << 99 << 199;
        QTest::newRow("as wide as the line") << 101 << 70 << 50 << 0 << 100;
        // Narrower images keep the line at 50: it starts at column 0 and is cut off.
        QTest::newRow("narrower than the line") << 60 << 30 << 50 << 0 << 59;
        QTest::newRow("one column") << 1 << 0 << 50 << 0 << 0;
    }

    void lineIsKeptInsideTheImage() {
        QFETCH(int, width);
        QFETCH(int, pressX);
        QFETCH(int, profileX);
        QFETCH(int, left);
        QFETCH(int, right);
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(GelWithSpot(width, 20));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        // `before` is grabbed before the tool is chosen, so it holds no line.
        const QImage before = Rendered(gel);
        win->Action("Intensitaetsprofil")->trigger();
        QCOMPARE(int(win->ToolMode()), int(Tool::Intensitaetsprofil));

        // At the default zoom, widget coordinates equal gel pixels, so the press lands on gel
        // pixel (pressX, 10).
        QTest::mousePress(gel->Image(), Qt::LeftButton, {}, QPoint(pressX, 10));
        QCOMPARE(gel->View().ProfileX, profileX);
        QCOMPARE(gel->View().ProfileY, 10);
        QVERIFY(ShowsLine(Rendered(gel), before, left, right, 10));

        // Choosing the other tool hides the profile window and erases the line.
        win->Action("AnalyseZeigen")->trigger();
        QVERIFY(gel->ProfileWin()->isHidden());
        QVERIFY(ShowsLine(Rendered(gel), before, 0, -1, 10));
    }

    void lineFollowsTheMouseWithTheButtonHeld() {
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(GelWithSpot(200, 40));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        QVERIFY(gel->NewZoom(200));
        const QImage before = Rendered(gel);
        win->Action("Intensitaetsprofil")->trigger();

        // Mouse positions are widget pixels: at 200 % the pixel is half of them.
        gel->ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 161, 21);
        QCOMPARE(gel->View().ProfileX, 80);
        const QImage lineAt10 = Rendered(gel);
        // (240, 41) halves to gel pixel (120, 20).
        gel->ImageMouseMove(Qt::LeftButton, 240, 41);
        QCOMPARE(gel->View().ProfileX, 120);
        QCOMPARE(gel->View().ProfileY, 20);
        const QImage lineAt20 = Rendered(gel);
        // At 200 % each gel row covers two widget rows. Rows 20..21 (gel row 10) must be back to
        // `before`, while rows 40..41 (gel row 20) are red over gel columns 70..170, i.e. 120 ±
        // 50.
        for (int x = 0; x < lineAt20.width(); ++x) {
            for (int y : {20, 21}) {
                QCOMPARE(lineAt20.pixel(x, y), before.pixel(x, y));
            }
            const bool onLine = x >= 2 * 70 && x <= 2 * 170 + 1;
            for (int y : {40, 41}) {
                QCOMPARE(lineAt20.pixel(x, y), onLine ? qRgb(255, 0, 0) : before.pixel(x, y));
            }
        }
        QVERIFY(lineAt10 != lineAt20);

        // Without the button only the read-out follows.
        gel->ImageMouseMove(Qt::NoButton, 20, 61);
        QCOMPARE(gel->View().ProfileX, 120);
        // The read-out shows gel coordinates: (20, 61) halves to (10, 30).
        QCOMPARE(win->Panel1()->text().left(11), QString("x: 10 y: 30"));
        QCOMPARE(Rendered(gel), lineAt20);
    }

    void closingTheProfileWindowShowsSpotData() {
        auto win = NewWindow();
        TSpotWin* first = win->AddGelWindow(GelWithSpot(200, 40));
        TSpotWin* second = win->AddGelWindow(GelWithSpot(150, 30));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        // Another tool makes no profile window.
        first->ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 80, 10);
        QVERIFY(first->ProfileWin() == nullptr);
        const QImage before = Rendered(first);

        win->Action("Intensitaetsprofil")->trigger();
        for (TSpotWin* gel : {first, second}) {
            QVERIFY(gel->ProfileWin() != nullptr && !gel->ProfileWin()->isHidden());
        }
        first->ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 80, 10);
        // A press at 80 gives a line over 80 ± 50.
        QVERIFY(ShowsLine(Rendered(first), before, 30, 130, 10));

        // The button is found by its object name. Closing one profile window leaves the tool,
        // checks the other tool's action and hides the profile windows of every gel.
        first->ProfileWin()->findChild<QToolButton*>("CloseButton")->click();
        QCOMPARE(int(win->ToolMode()), int(Tool::AnalyseZeigen));
        QVERIFY(win->Action("AnalyseZeigen")->isChecked());
        for (TSpotWin* gel : {first, second}) {
            QVERIFY(gel->ProfileWin()->isHidden());
        }
        QVERIFY(ShowsLine(Rendered(first), before, 0, -1, 10));
    }
};

QTEST_MAIN(ProfileTest)
#include "tst_Profile.moc"
