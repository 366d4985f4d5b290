// The zoom ladder, the size limit of a gel view, the zoom text and scrolling.

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "AppTestSupport.h"
#include "app/GelImage.h"
#include "app/SpotWin.h"
#include "app/ZoomLadder.h"

using namespace gelmira;
using namespace gelmira::testing;

// Each test builds its own window through NewWindow, and all of them share dataDir_ and ui_, so a
// check that counts questions must clear ui_.Asked first.
class ZoomTest : public QObject {
    Q_OBJECT

private:
    TempDir dataDir_;
    ScriptedUserInterface ui_;

    std::unique_ptr<TMainWin> NewWindow() {
        return StartedMainWindow(dataDir_, ui_, "Vergrößerung = Zoom");
    }

private slots:
    // Steps are 0.25 below 1, 0.5 from 1 to 2 and 1 from 2 upward; 0.25 and 10 are the ends of the
    // ladder, where a step gives no value.
    void ladder_data() {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("in");   // 0: stays
        QTest::addColumn<float>("out");  // 0: stays
        QTest::newRow("0.25") << 0.25f << 0.5f << 0.0f;
        QTest::newRow("0.5") << 0.5f << 0.75f << 0.25f;
        QTest::newRow("0.75") << 0.75f << 1.0f << 0.5f;
        QTest::newRow("1") << 1.0f << 1.5f << 0.75f;
        QTest::newRow("1.5") << 1.5f << 2.0f << 1.0f;
        QTest::newRow("2") << 2.0f << 3.0f << 1.5f;
        QTest::newRow("3") << 3.0f << 4.0f << 2.0f;
        QTest::newRow("9") << 9.0f << 10.0f << 8.0f;
        QTest::newRow("10") << 10.0f << 0.0f << 9.0f;
    }

    void ladder() {
        QFETCH(float, zoom);
        QFETCH(float, in);
        QFETCH(float, out);
        // value_or(0.0f) turns an empty step at either end into the 0 that the "stays" rows
        // expect.
        QCOMPARE(ZoomInStep(zoom).value_or(0.0f), in);
        QCOMPARE(ZoomOutStep(zoom).value_or(0.0f), out);
    }

    // 0.125 gives 12.5, which rounds to the even 12, and 0.375 gives 37.5, which rounds to the
    // even 38; the other rows are exact products.
    void percentRoundsHalfToEven() {
        QCOMPARE(ZoomPercent(0.75f), 75);
        QCOMPARE(ZoomPercent(1.5f), 150);
        QCOMPARE(ZoomPercent(10.0f), 1000);
        QCOMPARE(ZoomPercent(0.125f), 12);
        QCOMPARE(ZoomPercent(0.375f), 38);
    }

    // The rows sit on both sides of one limit: 2000 x 2000 at 100% and 200 x 200 at 1000% both
    // scale to 2000 x 2000 and are shown, while one more column or a larger zoom is refused; 2001
    // at 75% scales to 1500 and passes.
    void sizeLimit_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("shown");
        QTest::newRow("2000 x 2000 at 100") << 2000 << 2000 << 100 << true;
        QTest::newRow("2000 x 2000 at 150") << 2000 << 2000 << 150 << false;
        QTest::newRow("2001 x 2000 at 100") << 2001 << 2000 << 100 << false;
        QTest::newRow("2001 x 2000 at 75") << 2001 << 2000 << 75 << true;
        QTest::newRow("200 x 200 at 1000") << 200 << 200 << 1000 << true;
        QTest::newRow("201 x 200 at 1000") << 201 << 200 << 1000 << false;
    }

    void sizeLimit() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, percent);
        QFETCH(bool, shown);
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(MakeGel(10, 10));
        // Starting at 50% shows that a refused zoom keeps the old 0.5 and the 5 x 5 picture of the
        // 10 x 10 gel.
        gel->NewZoom(50);
        // The size is checked against the document's size, whatever the picture holds.
        gel->Document().ImageData.Init(width, height);
        // Clears questions left over from starting the window, so that only the limit message is
        // counted.
        ui_.Asked.clear();

        QCOMPARE(gel->NewZoom(percent), shown);
        if (shown) {
            QVERIFY(ui_.Asked.empty());
            QCOMPARE(gel->View().Zoom, percent / 100.0f);
            // The expected size uses integer division, for example 2001 * 75 / 100 = 1500.
            QCOMPARE(gel->Image()->size(), QSize(width * percent / 100, height * percent / 100));
            QCOMPARE(win->Panel3()->text(), QString(" Zoom: %1%").arg(percent));
        } else {
            QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{"BildZuGroß"});
            QCOMPARE(ui_.Asked[0].Title.Resolve(win->Lang()), std::string("Info"));
            QCOMPARE(gel->View().Zoom, 0.5f);
            QCOMPARE(gel->Image()->size(), QSize(5, 5));
            QCOMPARE(win->Panel3()->text(), QString(" Zoom: 50%"));
        }
    }

    // The zoom actions change only the active gel, which is the one added last, so first stays at
    // 1.0 throughout.
    void zoomCommandsStepTheActiveGel() {
        auto win = NewWindow();
        TSpotWin* first = win->AddGelWindow(MakeGel(40, 30));
        TSpotWin* second = win->AddGelWindow(MakeGel(40, 30));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        QCOMPARE(win->ActiveGel(), second);
        win->Action("ZoomOut")->trigger();
        QCOMPARE(second->View().Zoom, 0.75f);
        QCOMPARE(first->View().Zoom, 1.0f);
        // 40 x 30 at 0.75 gives 30 x 22.5, and the height is cut down to 22.
        QCOMPARE(second->Image()->size(), QSize(30, 22));
        QCOMPARE(win->Panel3()->text(), QString(" Zoom: 75%"));
        win->Action("ZoomIn")->trigger();
        // Two steps up from 0.75 pass 1.0 and land on 1.5.
        win->Action("ZoomIn")->trigger();
        QCOMPARE(second->View().Zoom, 1.5f);
        win->Action("ZoomNormal")->trigger();
        QCOMPARE(second->View().Zoom, 1.0f);
        QCOMPARE(first->View().Zoom, 1.0f);
    }

    // While ZoomInAll is checked and the matchset is open, one step reaches every gel; once the
    // matchset is closed, only the active second gel moves, from 1.5 to 2.0.
    void zoomInAllImagesOnlyInsideAMatchset() {
        auto win = NewWindow();
        TSpotWin* first = win->AddGelWindow(MakeGel(40, 30));
        TSpotWin* second = win->AddGelWindow(MakeGel(40, 30));
        win->Documents().Matchset.IsOpen = true;
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        win->Action("ZoomInAll")->trigger();
        QVERIFY(win->Action("ZoomInAll")->isChecked());
        win->Action("ZoomIn")->trigger();
        QCOMPARE(first->View().Zoom, 1.5f);
        QCOMPARE(second->View().Zoom, 1.5f);

        win->Documents().Matchset.IsOpen = false;
        win->Action("ZoomIn")->trigger();
        QCOMPARE(second->View().Zoom, 2.0f);
        QCOMPARE(first->View().Zoom, 1.5f);
    }

    // A 400 x 300 gel at 300% overflows the 220 x 180 sub-window, so both bars have a range; the
    // centre, read back in image pixels, must survive a zoom change, and the far corner must pin
    // each bar at its maximum.
    void zoomKeepsTheCentreAndStopsAtTheEdge() {
        auto win = NewWindow();
        win->resize(800, 600);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        TSpotWin* gel = win->AddGelWindow(MakeGel(400, 300));
        gel->SubWindow()->resize(220, 180);
        // Lets pending events run so that the resize has taken effect before the zoom.
        QTest::qWait(1);
        QVERIFY(gel->NewZoom(300));
        QScrollBar* horizontal = gel->ScrollBox()->horizontalScrollBar();
        QScrollBar* vertical = gel->ScrollBox()->verticalScrollBar();
        QVERIFY(horizontal->maximum() > 0);

        gel->ScrollToXY(200, 150);
        int32_t x = 0;
        int32_t y = 0;
        gel->GetScrollXY(x, y);
        // One pixel of slack allows for rounding between image positions and scroll bar values.
        QVERIFY(std::abs(x - 200) <= 1 && std::abs(y - 150) <= 1);
        QVERIFY(gel->NewZoom(200));
        gel->GetScrollXY(x, y);
        QVERIFY(std::abs(x - 200) <= 1 && std::abs(y - 150) <= 1);

        gel->ScrollToXY(399, 299);
        QCOMPARE(horizontal->value(), horizontal->maximum());
        QCOMPARE(vertical->value(), vertical->maximum());
        gel->ScrollToXY(0, 0);
        QCOMPARE(horizontal->value(), 0);
        QCOMPARE(vertical->value(), 0);
    }

    // The viewport matches the 300 x 200 picture at 100% and keeps that size after the sub-window
    // grows to 600 x 500; QTRY_COMPARE retries while the layout settles.
    void windowIsNarrowedToThePicture() {
        auto win = NewWindow();
        win->resize(900, 700);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        TSpotWin* gel = win->AddGelWindow(MakeGel(300, 200));
        QTRY_COMPARE(gel->ScrollBox()->viewport()->size(), QSize(300, 200));
        gel->SubWindow()->resize(600, 500);
        QTest::qWait(1);
        QTRY_COMPARE(gel->ScrollBox()->viewport()->size(), QSize(300, 200));
    }
};

// QTEST_MAIN supplies main and creates the application object that the widget tests need.
QTEST_MAIN(ZoomTest)
#include "tst_Zoom.moc"
