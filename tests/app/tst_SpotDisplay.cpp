// Showing single spots: the show tool tags the clicked spot and fills the spot data window,
// the spot search window finds a spot by its number and scrolls to it, and the tag of the
// shown spot goes when another spot is shown, the window is hidden or the gel is left.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "SpotToolsSupport.h"
#include "app/GelImage.h"
#include "app/SpotInfoWin.h"
#include "app/SpotWin.h"
#include "app/SuchenWin.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// An 80 x 60 gel: rectangular spots 1 at columns and rows 10..19 (reference pixel
// (14, 14)) and 2 at columns 26..35 (reference (30, 14)), both with a pI marker value,
// 3 at columns 50..59, rows 35..44 with a molecular weight, and the one-pixel spot 4 at
// (40, 50) with measurements of its own.
std::unique_ptr<GelDocument> GelWithKnownSpots(const std::string& caption) {
    auto document = MakeGel(80, 60, caption);
    AddRectSpot(*document, 1, 10, 10, 19, 19);
    AddRectSpot(*document, 2, 26, 10, 35, 19);
    AddRectSpot(*document, 3, 50, 35, 59, 44);
    AddRectSpot(*document, 4, 40, 50, 40, 50);
    TSpotTable& spots = document->Spots;
    spots.SpotPI[2] = 4.0f;
    spots.SpotPI[3] = 8.0f;
    spots.SpotMW[3] = 45000.5f;
    spots.SpotFlag[4] = 1;
    spots.SpotArea[4] = 12.345f;
    spots.SpotInten[4] = 1234567.891f;
    spots.SpotMaxOD[4] = 3.03828125f;
    return document;
}

const QPoint Reference1(14, 14);
const QPoint Reference2(30, 14);

// A 600 x 500 gel, larger than its window: spot 1 near the top left, 3 near the bottom
// right, 2 deleted from the table while its pixels are still labelled, 5 with its
// reference pixel moved off it, 6 in the top right corner with its reference pixel in the
// middle of the gel.
std::unique_ptr<GelDocument> LargeGel() {
    auto document = MakeGel(600, 500, "/tmp/large.bmp");
    AddRectSpot(*document, 1, 20, 20, 29, 29);
    AddRectSpot(*document, 2, 100, 20, 109, 29);
    document->Spots.SpotX[2] = 0;
    AddRectSpot(*document, 3, 500, 400, 509, 409);
    AddRectSpot(*document, 5, 300, 250, 309, 259);
    AddRectSpot(*document, 6, 597, 0, 599, 2);
    document->Spots.SpotX[5] = 101;
    document->Spots.SpotY[5] = 101;
    document->Spots.SpotX[6] = 300;
    document->Spots.SpotY[6] = 300;
    return document;
}

QString ValueOf(TMainWin& win, const char* label) {
    return win.SpotInfoWin()->Value(label)->text();
}

}  // namespace

class SpotDisplayTest : public QObject {
    Q_OBJECT

private:
    TempDir dataDir_;
    ScriptedUserInterface ui_;
    std::unique_ptr<TMainWin> win_;

    TSpotWin* ShowGel(std::unique_ptr<GelDocument> document, int percent = 200) {
        TSpotWin* gel = win_->AddGelWindow(std::move(document));
        win_->UpDateSpeed(true, Tool::AnalyseZeigen);
        gel->NewZoom(percent);
        gel->SubWindow()->resize(500, 400);
        return gel;
    }

    void Search(const QString& text) {
        win_->SuchenWin()->Edit()->setText(text);
        QTest::mouseClick(win_->SuchenWin()->OkButton(), Qt::LeftButton);
    }

private slots:
    void init() {
        WriteLanguageFile(dataDir_.File("Gelmira-DE.txt"), "KeinMatchset = Kein Matchset");
        win_ = StartedMainWindow(dataDir_, ui_, "Vergrößerung = Zoom\nKeinMatchset = No matchset");
        win_->resize(900, 700);
        win_->show();
        QVERIFY(QTest::qWaitForWindowExposed(win_.get()));
    }

    void cleanup() {
        win_.reset();
        ui_.Asked.clear();
        ui_.Script.clear();
    }

    // Every value label of a known spot, with its decimals, in the separator of the
    // language; the match lines say that there is no matchset.
    void spotDataOfAKnownSpot() {
        TSpotWin* gel = ShowGel(GelWithKnownSpots("/tmp/gel.bmp"));
        TSpotInfoWin* info = win_->SpotInfoWin();
        QVERIFY(!info->isVisible());
        ClickPixel(gel, 40, 50);
        QVERIFY(info->isVisible());
        QCOMPARE(gel->View().ShownSpot, 4);
        QCOMPARE(gel->Image()->Tags(), QList<QPoint>{QPoint(40, 50)});

        const struct {
            const char* Label;
            const char* English;
            const char* German;
        } expected[] = {
            {"LabelSpot", "4", "4"},
            {"LabelX", "40", "40"},
            {"LabelY", "50", "50"},
            {"LabelFlag", "1", "1"},
            {"LabelFlaeche", "12.35", "12,35"},
            {"LabelInt", "1234568.00", "1234568,00"},
            {"LabelMaxInt", "3.04", "3,04"},
            {"LabelGuete", "10.0", "10,0"},
            // Between the pI markers 4 at column 31 and 8 at column 55 (1-based).
            {"LabelPI", "5.67", "5,67"},
            // The one molecular-weight marker gives its value everywhere.
            {"LabelMol", "45000.50", "45000,50"},
            {"LabelKalInt", "No matchset", "Kein Matchset"},
            {"LabelMatchSpots", "No matchset", "Kein Matchset"},
            {"LabelStatus", "No matchset", "Kein Matchset"},
        };
        for (const auto& value : expected) {
            QCOMPARE(ValueOf(*win_, value.Label), QString::fromUtf8(value.English));
        }

        win_->Action("Deutsch")->trigger();
        ClickPixel(gel, 40, 50);
        for (const auto& value : expected) {
            QCOMPARE(ValueOf(*win_, value.Label), QString::fromUtf8(value.German));
        }

        // Spot 1 has no area, pI or molecular weight of its own: dashes where 0 means none.
        gel->Document().Spots.SpotPI[2] = 0.0f;
        gel->Document().Spots.SpotPI[3] = 0.0f;
        gel->Document().Spots.SpotMW[3] = 0.0f;
        ClickPixel(gel, 12, 12);
        QCOMPARE(ValueOf(*win_, "LabelSpot"), QString("1"));
        QCOMPARE(ValueOf(*win_, "LabelFlaeche"), QString("-"));
        QCOMPARE(ValueOf(*win_, "LabelInt"), QString("0,00"));
        QCOMPARE(ValueOf(*win_, "LabelPI"), QString("-"));
        QCOMPARE(ValueOf(*win_, "LabelMol"), QString("-"));
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
    }

    // The table is brought up to date before its values are shown.
    void showingRecomputesAStaleTable() {
        TSpotWin* gel = ShowGel(GelWithKnownSpots("/tmp/gel.bmp"));
        // A value the recomputation does not give.
        gel->Document().Spots.SpotInten[1] = 999.0f;
        gel->Document().SpotsValid = false;
        ClickPixel(gel, 15, 15);
        QVERIFY(gel->Document().SpotsValid);
        QVERIFY(gel->Document().Spots.SpotInten[1] != 999.0f);
        QVERIFY(ValueOf(*win_, "LabelInt") != "999.00");
        QCOMPARE(ValueOf(*win_, "LabelSpot"), QString("1"));
        const TSpotTable& spots = gel->Document().Spots;
        QCOMPARE(ValueOf(*win_, "LabelX"), QString::number(spots.SpotX[1] - 1));
        QCOMPARE(ValueOf(*win_, "LabelY"), QString::number(spots.SpotY[1] - 1));
    }

    // Showing another spot takes the tag of the one before; background shows nothing and
    // leaves the spot shown before.
    void showingASecondSpotErasesTheFirstTag() {
        TSpotWin* gel = ShowGel(GelWithKnownSpots("/tmp/gel.bmp"));
        ClickPixel(gel, 12, 18);
        QCOMPARE(gel->View().ShownSpot, 1);
        QCOMPARE(gel->Image()->Tags(), QList<QPoint>{Reference1});
        QCOMPARE(OnScreen(gel).pixel(WidgetPoint(gel, 14, 14)), TagColour);

        ClickPixel(gel, 5, 5);
        QCOMPARE(gel->View().ShownSpot, 1);
        QCOMPARE(gel->Image()->Tags(), QList<QPoint>{Reference1});
        QCOMPARE(ValueOf(*win_, "LabelSpot"), QString("1"));

        ClickPixel(gel, 27, 11);
        QCOMPARE(gel->View().ShownSpot, 2);
        QCOMPARE(gel->Image()->Tags(), QList<QPoint>{Reference2});
        QCOMPARE(ValueOf(*win_, "LabelSpot"), QString("2"));
        QCOMPARE(OnScreen(gel), Rendered(gel));
        QVERIFY(OnScreen(gel).pixel(WidgetPoint(gel, 14, 14)) != TagColour);
    }

    // Hiding the spot data window, with its button or by leaving the show tool, takes the
    // shown spot of every gel away; so does leaving a gel for another one.
    void shownSpotsGoWithTheWindowAndTheGel() {
        TSpotWin* first = ShowGel(GelWithKnownSpots("/tmp/a.bmp"));
        TSpotWin* second = ShowGel(GelWithKnownSpots("/tmp/b.bmp"));
        ClickPixel(second, 15, 15);
        // The first gel shows a spot too, without being activated.
        first->SpotZeigen(30, 15);
        QCOMPARE(first->View().ShownSpot, 2);
        QCOMPARE(second->View().ShownSpot, 1);

        QTest::mouseClick(win_->SpotInfoWin()->ButtonClose(), Qt::LeftButton);
        QVERIFY(!win_->SpotInfoWin()->isVisible());
        for (TSpotWin* gel : {first, second}) {
            QCOMPARE(gel->View().ShownSpot, 0);
            QVERIFY(gel->Image()->Tags().isEmpty());
        }
        QCOMPARE(OnScreen(second), Rendered(second));

        // Leaving the show tool hides the spot data and search windows.
        win_->Action("SpotSuchen")->trigger();
        ClickPixel(second, 15, 15);
        QVERIFY(win_->SpotInfoWin()->isVisible());
        QVERIFY(win_->SuchenWin()->isVisible());
        win_->Action("EditLoeschen")->trigger();
        QVERIFY(!win_->SpotInfoWin()->isVisible());
        QVERIFY(!win_->SuchenWin()->isVisible());
        QCOMPARE(second->View().ShownSpot, 0);
        QVERIFY(second->Image()->Tags().isEmpty());

        // Another gel becoming the active one takes the shown spot of the one left.
        win_->Action("AnalyseZeigen")->trigger();
        ClickPixel(second, 15, 15);
        QCOMPARE(second->View().ShownSpot, 1);
        win_->Workspace()->setActiveSubWindow(first->SubWindow());
        QCOMPARE(second->View().ShownSpot, 0);
        QVERIFY(second->Image()->Tags().isEmpty());
        QVERIFY(win_->SpotInfoWin()->isVisible());
    }

    // The search command chooses the show tool and shows the search window, a tool window
    // that stays on top without a close box.
    void searchWindow() {
        ShowGel(GelWithKnownSpots("/tmp/gel.bmp"));
        win_->Action("EditLoeschen")->trigger();
        win_->Action("SpotSuchen")->trigger();
        QCOMPARE(win_->ToolMode(), Tool::AnalyseZeigen);
        TSuchenWin* search = win_->SuchenWin();
        QVERIFY(search->isVisible());
        const Qt::WindowFlags flags = search->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(search->windowTitle(), QString("Spot suchen"));
        QVERIFY(search->OkButton()->isDefault());
        QTest::mouseClick(search->AbbruchButton(), Qt::LeftButton);
        QVERIFY(!search->isVisible());
        QCOMPARE(win_->ToolMode(), Tool::AnalyseZeigen);
    }

    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spot");  // 0: not found
        QTest::addColumn<QPoint>("shown");
        QTest::addColumn<QString>("key");
        QTest::newRow("spot") << " 1 " << 1 << QPoint(24, 24) << "";
        QTest::newRow("far away") << "3" << 3 << QPoint(504, 404) << "";
        QTest::newRow("reference pixel moved off") << "5" << 5 << QPoint(300, 250) << "";
        QTest::newRow("along the border") << "6" << 6 << QPoint(597, 0) << "";
        QTest::newRow("zero") << "0" << 0 << QPoint() << "SpotNichtVorhanden";
        QTest::newRow("beyond the table") << "1501" << 0 << QPoint() << "SpotNichtVorhanden";
        QTest::newRow("deleted") << "2" << 0 << QPoint() << "SpotNichtVorhanden";
        QTest::newRow("never used") << "7" << 0 << QPoint() << "SpotNichtVorhanden";
        QTest::newRow("not a number") << "abc" << 0 << QPoint() << "SpotNummerAngeben";
        QTest::newRow("empty") << "" << 0 << QPoint() << "SpotNummerAngeben";
        QTest::newRow("fraction") << "1.5" << 0 << QPoint() << "SpotNummerAngeben";
    }

    // A found spot is scrolled into view and shown; what is not found is told, and the
    // window stays for the next search.
    void search() {
        QFETCH(QString, text);
        QFETCH(int, spot);
        QFETCH(QPoint, shown);
        QFETCH(QString, key);
        TSpotWin* gel = ShowGel(LargeGel(), 100);
        win_->Action("SpotSuchen")->trigger();
        Search(text);
        QVERIFY(win_->SuchenWin()->isVisible());
        if (spot == 0) {
            QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{key.toStdString()});
            const AskedMessage& asked = ui_.Asked[0];
            if (key == "SpotNichtVorhanden") {
                QCOMPARE(asked.Title, Message::Key("SpotSuchen"));
                QCOMPARE(asked.IconKind, Icon::Information);
            } else {
                QCOMPARE(asked.Title, Message::Text("Spot suchen"));
                QCOMPARE(asked.IconKind, Icon::Warning);
            }
            QCOMPARE(gel->View().ShownSpot, 0);
            QVERIFY(!win_->SpotInfoWin()->isVisible());
            return;
        }
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
        QCOMPARE(gel->View().ShownSpot, spot);
        QCOMPARE(ValueOf(*win_, "LabelSpot"), QString::number(spot));
        const QRect visible = gel->Image()->visibleRegion().boundingRect();
        QVERIFY(visible.width() < gel->Image()->width());
        QVERIFY2(visible.contains(WidgetPoint(gel, shown.x(), shown.y())),
                 qPrintable(QString("(%1, %2) not in view").arg(shown.x()).arg(shown.y())));
        // The tag stands at the reference pixel, wherever that lies.
        const TSpotTable& spots = gel->Document().Spots;
        QCOMPARE(gel->Image()->Tags(), QList<QPoint>{QPoint(spots.SpotX[spot] - 1,
                                                            spots.SpotY[spot] - 1)});
    }
};

QTEST_MAIN(SpotDisplayTest)
#include "tst_SpotDisplay.moc"
