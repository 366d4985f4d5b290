// The gel window with a host of its own instead of the main window: everything it tells or
// asks its surroundings goes through the host interface, so a window works wherever a host
// is given.

#include <QCloseEvent>
#include <QTest>

#include <memory>

#include "AppTestSupport.h"
#include "app/GelImage.h"
#include "app/GelWindowHost.h"
#include "app/HistoWin.h"
#include "app/SpotWin.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

class RecordingHost final : public TGelWindowHost {
public:
    UserInterface& Ui() const override { return ui; }
    Progress& StatusLine() const override { return progress; }
    QString Lookup(const char* key) const override {
        return QString::fromUtf8(key) == "Vergrößerung" ? "Zoom"
               : QString::fromUtf8(key) == "Grauwert"   ? "Grey"
                                                        : QString();
    }
    Tool ToolMode() const override { return mode; }
    std::optional<QCursor> ToolModeCursor() const override { return QCursor(Qt::CrossCursor); }
    void ShowPointerText(const QString& text) override { pointerTexts.append(text); }
    void ShowZoomText(const QString& text) override { zoomTexts.append(text); }
    bool InOpenMatchset(const GelDocument&) const override { return inMatchset; }
    MatchsetEdits* MatchsetLink(const GelDocument&) override { return nullptr; }
    int MatchStatus(const GelDocument&, int32_t) const override { return 2; }
    void ShowAnalysis() override { ++analysisShown; }
    void ShowSpotInfo(const GelDocument&, int32_t spot) override { shownSpots.append(spot); }
    bool AskMarkerValues(float& pi, float& mw) override {
        pi = 6.5f;
        mw = 30000.0f;
        return true;
    }
    void GelWindowDestroyed(TSpotWin* gel) override { destroyed.append(gel); }

    mutable ScriptedUserInterface ui;
    mutable RecordingProgress progress;
    Tool mode = Tool::AnalyseZeigen;
    bool inMatchset = false;
    QStringList pointerTexts;
    QStringList zoomTexts;
    int analysisShown = 0;
    QList<int32_t> shownSpots;
    QList<TSpotWin*> destroyed;
};

}  // namespace

class GelWindowHostTest : public QObject {
    Q_OBJECT

private slots:
    void zoomAndPointerReadOutGoToTheHost() {
        RecordingHost host;
        const auto document = MakeGel(40, 30);
        document->Labels.Item0(5, 3) = 7;
        TSpotWin gel(host, *document);
        QVERIFY(gel.NewZoom(200));
        QCOMPARE(host.zoomTexts.last(), QString(" Zoom: 200%"));
        QCOMPARE(gel.View().Zoom, 2.0f);

        gel.ImageMouseMove(Qt::NoButton, 11, 7);
        QCOMPARE(host.pointerTexts,
                 QStringList{PointerReadout(5, 3, 7, document->ImageData.Pixel0(5, 3), "Grey")});

        gel.FormActivate();
        QCOMPARE(host.zoomTexts.last(), QString(" Zoom: 200%"));
        QCOMPARE(gel.Image()->cursor().shape(), Qt::CrossCursor);
    }

    // A click draws the profile line only in the host's profile mode; closing the profile
    // window asks the host to go back to showing spot data.
    void profileFollowsTheHostsToolMode() {
        RecordingHost host;
        const auto document = MakeGel(200, 40);
        TSpotWin gel(host, *document);
        QVERIFY(gel.NewZoom(100));
        gel.ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 80, 10);
        QCOMPARE(gel.ProfileWin(), nullptr);

        host.mode = Tool::Intensitaetsprofil;
        gel.ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 80, 10);
        QVERIFY(gel.ProfileWin() != nullptr);
        QCOMPARE(gel.View().ProfileX, 80);
        QCOMPARE(gel.View().ProfileY, 10);
        QCOMPARE(host.analysisShown, 0);
        gel.ProfileWin()->close();
        QCOMPARE(host.analysisShown, 1);
    }

    // The spot data window and the pI and molecular-weight dialog are the host's: the
    // window hands it the spot to show and asks it for a marker's values.
    void spotDataAndMarkerValuesGoThroughTheHost() {
        RecordingHost host;
        const auto document = MakeGel(40, 30);
        document->Labels.Item0(5, 3) = 7;
        document->Spots.SpotX[7] = 6;
        document->Spots.SpotY[7] = 4;
        document->SpotCount = 7;
        TSpotWin gel(host, *document);
        QVERIFY(gel.NewZoom(100));
        gel.ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 5, 3);
        QCOMPARE(host.shownSpots, QList<int32_t>{7});
        QCOMPARE(gel.View().ShownSpot, 7);
        QCOMPARE(gel.Image()->Tags(), QList<QPoint>{QPoint(5, 3)});

        host.mode = Tool::MarkPiMol;
        gel.ImageMouseDown(Qt::LeftButton, Qt::LeftButton, 5, 3);
        QCOMPARE(document->Spots.SpotPI[7], 6.5f);
        QCOMPARE(document->Spots.SpotMW[7], 30000.0f);
        QCOMPARE(host.shownSpots.size(), 1);
    }

    // Inside the host's matchset an unsaved gel is not asked about and its window stays.
    void closingAsksOnlyOutsideTheMatchset() {
        RecordingHost host;
        const auto document = MakeGel(20, 20);
        document->Modified = true;
        TSpotWin gel(host, *document);
        host.inMatchset = true;
        QCloseEvent inside;
        QCoreApplication::sendEvent(&gel, &inside);
        QVERIFY(!inside.isAccepted());
        QVERIFY(host.ui.Asked.empty());
        QVERIFY(!gel.IsClosing());

        host.inMatchset = false;
        host.ui.Script.push_back(Answer::No);
        QCloseEvent outside;
        QCoreApplication::sendEvent(&gel, &outside);
        QVERIFY(outside.isAccepted());
        QCOMPARE(host.ui.AskedKeys(), std::vector<std::string>{"SollÄnderungenSpeichern"});
        QVERIFY(gel.IsClosing());
    }

    void theHostHearsOfTheWindowsEnd() {
        RecordingHost host;
        const auto document = MakeGel(20, 20);
        auto gel = std::make_unique<TSpotWin>(host, *document);
        TSpotWin* freed = gel.get();
        gel.reset();
        QCOMPARE(host.destroyed, QList<TSpotWin*>{freed});
    }
};

QTEST_MAIN(GelWindowHostTest)
#include "tst_GelWindowHost.moc"
