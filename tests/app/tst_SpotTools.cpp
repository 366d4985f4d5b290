// The spot tools driven with the mouse in a gel window: what the clicks do to the label map
// and the spot table, the polygon drawn over the picture while it is being drawn, the
// double-click that closes it, and the picture on the screen after every edit.

#include <QAction>
#include <QDialog>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "SpotToolsSupport.h"
#include "app/GelImage.h"
#include "app/SpotWin.h"
#include "document/DemoGel.h"
#include "document/SegFile.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// An 80 x 60 gel with three rectangular spots: 1 and 2 side by side with a gap of six
// columns, 3 alone below them.
std::unique_ptr<GelDocument> GelWithThreeSpots() {
    auto document = MakeGel(80, 60);
    AddRectSpot(*document, 1, 10, 10, 19, 19);
    AddRectSpot(*document, 2, 26, 10, 35, 19);
    AddRectSpot(*document, 3, 50, 35, 59, 44);
    return document;
}

std::vector<uint16_t> LabelsOf(const GelDocument& document) {
    return {document.Labels.Data.get(), document.Labels.Data.get() + document.Labels.Count()};
}

int PixelsOf(const GelDocument& document, uint16_t spot) {
    int count = 0;
    for (std::ptrdiff_t i = 0; i < document.Labels.Count(); ++i) {
        count += document.Labels.Data[i] == spot ? 1 : 0;
    }
    return count;
}

// Writes the 120 x 100 demo gel as `path` with an analysis of five rectangular spots: 1 and
// 2 on rows 10..19, six columns apart; 3 and 4 on rows 35..44, two columns apart; 5 at
// columns 70..79, rows 70..79. The result is the darkest pixel of the background.
QPoint SaveGelWithFiveSpots(const std::string& path) {
    SaveBmp(path, MakeDemoGel(120, 100));
    ScriptedUserInterface ui;
    NoProgress progress;
    GelDocument document;
    document.Open(path, ui, progress);
    AddRectSpot(document, 1, 10, 10, 19, 19);
    AddRectSpot(document, 2, 26, 10, 35, 19);
    AddRectSpot(document, 3, 50, 35, 59, 44);
    AddRectSpot(document, 4, 62, 35, 71, 44);
    AddRectSpot(document, 5, 70, 70, 79, 79);
    document.SpotsValid = false;
    document.Save(ui, progress);
    QPoint darkest(0, 0);  // background
    const TByteArray& raster = document.ImageData;
    for (int y = 0; y < raster.Height; ++y) {
        for (int x = 0; x < raster.Width; ++x) {
            if (document.Labels.Item0(x, y) == 0 &&
                raster.Pixel0(x, y) < raster.Pixel0(darkest.x(), darkest.y())) {
                darkest = QPoint(x, y);
            }
        }
    }
    return darkest;
}

// Image, analysis and spot list of a saved gel; the analysis without its dates (bytes 8
// to 23), which every save renews.
std::string SavedFiles(const std::string& image) {
    std::string seg = ReadFileBytes(SegFileName(image));
    if (seg.size() >= 24) {
        std::fill(seg.begin() + 8, seg.begin() + 24, '\0');
    }
    return ReadFileBytes(image) + "|" + seg + "|" + ReadFileBytes(SpotListFileName(image));
}

// The clicks of a polygon without moves in between, as an edit list gives them: a click on
// every point, the last one a double-click.
void ClickPolygon(TSpotWin* gel, const std::vector<QPoint>& points) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        ClickPixel(gel, points[i].x(), points[i].y());
    }
    DoubleClickPixel(gel, points.back().x(), points.back().y());
}

// Whether the screen shows red outline pixels on the widget pixels of image pixels
// left..right x top..bottom.
bool ShowsOutlineIn(const TSpotWin* gel, int left, int top, int right, int bottom) {
    const QImage screen = OnScreen(gel);
    const QPoint from = WidgetPoint(gel, left, top);
    const QPoint to = WidgetPoint(gel, right, bottom);
    for (int y = from.y(); y <= to.y(); ++y) {
        for (int x = from.x(); x <= to.x(); ++x) {
            if (screen.pixel(x, y) == qRgb(255, 0, 0)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class SpotToolsTest : public QObject {
    Q_OBJECT

private:
    TempDir dataDir_;
    ScriptedUserInterface ui_;
    std::unique_ptr<TMainWin> win_;
    TSpotWin* gel_ = nullptr;

    GelDocument& Document() { return gel_->Document(); }

    // The gel shown at 200 %, so that every image pixel is two widget pixels wide, with the
    // tool of `command`.
    void ShowGel(const char* command) {
        QVERIFY(QTest::qWaitForWindowExposed(win_.get()));
        gel_ = win_->AddGelWindow(GelWithThreeSpots());
        QVERIFY(gel_ != nullptr);
        // As opening a gel does: the commands of an open gel are enabled.
        win_->UpDateSpeed(true, Tool::AnalyseZeigen);
        QVERIFY(gel_->NewZoom(200));
        // Larger than the picture: the window narrows itself to show all of it.
        gel_->SubWindow()->resize(500, 400);
        QCOMPARE(gel_->Image()->visibleRegion().boundingRect(), gel_->Image()->rect());
        win_->Action(command)->trigger();
        ui_.Asked.clear();
    }

    // The screen shows the same picture as a repaint of the whole gel would: every change
    // was repainted, and nothing of the polygon is left over.
    void VerifyScreenUpToDate() {
        const QImage screen = OnScreen(gel_);
        QCOMPARE(screen, Rendered(gel_));
    }

private slots:
    void init() {
        win_ = StartedMainWindow(dataDir_, ui_, "Vergrößerung = Zoom\nGrauwert = Grey");
        win_->resize(900, 700);
        win_->show();
    }

    void cleanup() {
        gel_ = nullptr;
        win_.reset();
        ui_.Asked.clear();
        ui_.Script.clear();
    }

    // A click deletes the spot under it, all of it, and frees its number, which the next
    // polygon drawn with the add tool takes.
    void clickDeletesSpotAndAddReusesItsNumber() {
        ShowGel("EditLoeschen");
        QVERIFY(ShowsOutlineIn(gel_, 26, 10, 35, 19));
        ClickPixel(gel_, 30, 15);
        QCOMPARE(PixelsOf(Document(), 2), 0);
        QCOMPARE(PixelsOf(Document(), 1), 100);
        QCOMPARE(PixelsOf(Document(), 3), 100);
        QCOMPARE(Document().Spots.SpotX[2], int16_t{0});
        QVERIFY(!Document().SpotsValid);
        QVERIFY(Document().UndoValid);
        QVERIFY(!ShowsOutlineIn(gel_, 26, 10, 35, 19));
        VerifyScreenUpToDate();

        win_->Action("EditNeu")->trigger();
        DrawPolygon(gel_, {{40, 25}, {46, 25}, {46, 31}, {40, 31}});
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
        // Pixels inside the polygon take the freed number; the outline is not inside.
        QCOMPARE(Document().Labels.Item0(43, 28), uint16_t{2});
        QCOMPARE(Document().Labels.Item0(41, 26), uint16_t{2});
        QCOMPARE(Document().Labels.Item0(40, 28), uint16_t{0});
        QCOMPARE(Document().Labels.Item0(46, 31), uint16_t{0});
        QCOMPARE(PixelsOf(Document(), 2), 25);
        QVERIFY(Document().Spots.SpotX[2] > 0);
        QCOMPARE(Document().SpotCount, 3);
        QVERIFY(ShowsOutlineIn(gel_, 40, 25, 46, 31));
        VerifyScreenUpToDate();
    }

    // A polygon over parts of two spots and the gap between them joins them: the gap inside
    // the polygon and all of the second spot take the first spot's number.
    void polygonJoinsTwoSpots() {
        ShowGel("EditVerbind");
        DrawPolygon(gel_, {{15, 12}, {30, 12}, {30, 17}, {15, 17}});
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
        QCOMPARE(PixelsOf(Document(), 2), 0);
        QCOMPARE(Document().Spots.SpotX[2], int16_t{0});
        for (const QPoint pixel : {QPoint(22, 14), QPoint(35, 10), QPoint(26, 19)}) {
            QCOMPARE(Document().Labels.Item0(pixel.x(), pixel.y()), uint16_t{1});
        }
        // The gap outside the polygon stays background.
        QCOMPARE(Document().Labels.Item0(22, 11), uint16_t{0});
        QCOMPARE(PixelsOf(Document(), 3), 100);
        QVERIFY(!Document().SpotsValid);
        VerifyScreenUpToDate();
    }

    // A line across a spot splits it in two.
    void lineSplitsSpot() {
        ShowGel("EditTrennen");
        DrawPolygon(gel_, {{55, 32}, {55, 47}});
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
        const uint16_t left = Document().Labels.Item0(52, 40);
        const uint16_t right = Document().Labels.Item0(58, 40);
        QVERIFY(left != 0 && right != 0 && left != right);
        QVERIFY(left == 3 || right == 3);
        QCOMPARE(Document().Labels.Item0(55, 40), uint16_t{0});
        QCOMPARE(Document().SpotCount, 4);
        VerifyScreenUpToDate();
    }

    // An area polygon deletes every spot it touches, all of it.
    void areaDeletesTouchedSpots() {
        ShowGel("BereichLoeschen");
        DrawPolygon(gel_, {{5, 5}, {28, 5}, {28, 11}, {5, 11}});
        QCOMPARE(PixelsOf(Document(), 1), 0);
        QCOMPARE(PixelsOf(Document(), 2), 0);
        QCOMPARE(PixelsOf(Document(), 3), 100);
        VerifyScreenUpToDate();
    }

    // A refused polygon is answered through the user interface and changes nothing; the
    // polygon still goes from the screen.
    void refusalChangesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QPoint>>("polygon");
        QTest::addColumn<QString>("message");
        QTest::newRow("join with one spot")
            << "EditVerbind" << QList<QPoint>{{12, 12}, {22, 12}, {22, 16}} << "ZweiSpotsVerbinden";
        QTest::newRow("join with three spots")
            << "EditVerbind" << QList<QPoint>{{12, 12}, {55, 12}, {55, 40}}
            << "NurZweiSpotsVerbinden";
        QTest::newRow("split across two spots")
            << "EditTrennen" << QList<QPoint>{{12, 15}, {30, 15}} << "NurEinenSpotTrennen";
        QTest::newRow("add over a spot")
            << "EditNeu" << QList<QPoint>{{15, 15}, {25, 15}, {25, 25}} << "SpotsNichtÜberschneiden";
    }

    void refusalChangesNothing() {
        QFETCH(QString, command);
        QFETCH(QList<QPoint>, polygon);
        QFETCH(QString, message);
        ShowGel(qPrintable(command));
        const std::vector<uint16_t> before = LabelsOf(Document());
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            MovePointer(gel_, polygon[i].x(), polygon[i].y());
            ClickPixel(gel_, polygon[i].x(), polygon[i].y());
        }
        MovePointer(gel_, polygon.last().x(), polygon.last().y());
        DoubleClickPixel(gel_, polygon.last().x(), polygon.last().y());
        QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(ui_.Asked[0].IconKind, Icon::Warning);
        QCOMPARE(LabelsOf(Document()), before);
        QCOMPARE(Document().SpotCount, 3);
        QVERIFY(Document().SpotsValid);
        QVERIFY(!Document().UndoValid);
        QCOMPARE(CountColour(OnScreen(gel_), RubberBandColour), 0);
        VerifyScreenUpToDate();
    }

    // The polygon shows as a cyan line through the pixel centres while it is drawn: a plain
    // move drags the last segment along, a move with the button held leaves a vertex; the
    // double-click takes all of it off the screen.
    void rubberBandFollowsThePointer() {
        ShowGel("EditNeu");
        ClickPixel(gel_, 40, 25);
        QCOMPARE(CountColour(OnScreen(gel_), RubberBandColour), 0);
        MovePointer(gel_, 46, 25);
        QImage screen = OnScreen(gel_);
        const QPoint start = WidgetPoint(gel_, 40, 25);
        const QPoint end = WidgetPoint(gel_, 46, 25);
        for (int x = start.x(); x <= end.x(); ++x) {
            QCOMPARE(screen.pixel(x, start.y()), RubberBandColour);
        }
        QCOMPARE(CountColour(screen, RubberBandColour), end.x() - start.x() + 1);

        // The segment swings down: its old place shows the picture again.
        MovePointer(gel_, 46, 31);
        screen = OnScreen(gel_);
        QVERIFY(screen.pixel(end) != RubberBandColour);
        QCOMPARE(screen.pixel(WidgetPoint(gel_, 46, 31)), RubberBandColour);
        QCOMPARE(screen.pixel(WidgetPoint(gel_, 43, 28)), RubberBandColour);
        VerifyScreenUpToDate();
        QCOMPARE(gel_->View().PolyCount, 2);

        // Freehand: every move with the button held adds a vertex that stays.
        QTest::mousePress(gel_->Image(), Qt::LeftButton, Qt::NoModifier,
                          WidgetPoint(gel_, 46, 31));
        MovePointer(gel_, 44, 34, Qt::LeftButton);
        MovePointer(gel_, 40, 34, Qt::LeftButton);
        QTest::mouseRelease(gel_->Image(), Qt::LeftButton, Qt::NoModifier,
                            WidgetPoint(gel_, 40, 34));
        QCOMPARE(gel_->View().PolyCount, 5);
        screen = OnScreen(gel_);
        QCOMPARE(screen.pixel(WidgetPoint(gel_, 46, 31)), RubberBandColour);
        QCOMPARE(screen.pixel(WidgetPoint(gel_, 42, 34)), RubberBandColour);
        VerifyScreenUpToDate();

        DoubleClickPixel(gel_, 40, 34);
        QCOMPARE(CountColour(OnScreen(gel_), RubberBandColour), 0);
        QCOMPARE(Document().Labels.Item0(42, 30), uint16_t{4});
        VerifyScreenUpToDate();
    }

    // The mouse-down the system sends with the double-click is swallowed, so the first
    // click after a double-click starts a new polygon; a double-click on a polygon of one
    // point does nothing.
    void doubleClickSwallowsItsMouseDown() {
        ShowGel("EditNeu");
        DrawPolygon(gel_, {{40, 25}, {46, 25}, {46, 31}});
        QCOMPARE(gel_->View().PolyCount, 0);

        // A double-click alone makes a polygon of one point, which is not closed.
        const std::vector<uint16_t> before = LabelsOf(Document());
        DoubleClickPixel(gel_, 62, 10);
        QCOMPARE(LabelsOf(Document()), before);
        QCOMPARE(gel_->View().PolyCount, 0);

        ClickPixel(gel_, 64, 12);
        QCOMPARE(gel_->View().PolyCount, 1);
        QCOMPARE(gel_->View().PolyPoints[1].X, 64);
        QCOMPARE(gel_->View().PolyPoints[1].Y, 12);
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
    }

    // An edit list run through gelmira-cli edit saves the same files as the same clicks in
    // the window followed by the save command.
    void editListGivesTheFilesOfTheWindowsClicks() {
        TempDir windowDir;
        TempDir cliDir;
        const std::string windowGel = windowDir.File("gel.bmp");
        const std::string cliGel = cliDir.File("gel.bmp");
        const QPoint dark = SaveGelWithFiveSpots(windowGel);
        SaveGelWithFiveSpots(cliGel);
        QCOMPARE(SavedFiles(cliGel), SavedFiles(windowGel));

        const std::string edits = cliDir.File("edits.txt");
        WriteFileBytes(edits, "# hand corrections\n"
                              "delete 15 15\n"
                              "add 40 25 46 25 46 31 40 31\n"
                              "join 55 38 66 38 66 41 55 41\n"
                              "split 30 5 30 25\n"
                              "undo\n"
                              "wand " + std::to_string(dark.x()) + " " +
                                  std::to_string(dark.y()) + "\n"
                              "area 38 23 48 23 48 33 38 33\n"
                              "rotate cw\n"
                              "delete 84 30\n");
        QProcess cli;
        cli.start(GELMIRA_CLI, {QString::fromStdString("edit"), QString::fromStdString(cliGel),
                                QString::fromStdString(edits)});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(cli.readAllStandardError(), QByteArray());

        QVERIFY(win_->OpenImage(QString::fromStdString(windowGel)));
        gel_ = win_->ActiveGel();
        QVERIFY(gel_ != nullptr);
        const auto changes = [this](const std::vector<uint16_t>& before) {
            return LabelsOf(Document()) != before;
        };
        std::vector<uint16_t> before = LabelsOf(Document());
        win_->Action("EditLoeschen")->trigger();
        ClickPixel(gel_, 15, 15);
        QVERIFY(changes(before));
        before = LabelsOf(Document());
        win_->Action("EditNeu")->trigger();
        ClickPolygon(gel_, {{40, 25}, {46, 25}, {46, 31}, {40, 31}});
        QVERIFY(changes(before));
        before = LabelsOf(Document());
        win_->Action("EditVerbind")->trigger();
        ClickPolygon(gel_, {{55, 38}, {66, 38}, {66, 41}, {55, 41}});
        QVERIFY(changes(before));
        before = LabelsOf(Document());
        win_->Action("EditTrennen")->trigger();
        ClickPolygon(gel_, {{30, 5}, {30, 25}});
        QVERIFY(changes(before));
        win_->Action("Undo")->trigger();
        QCOMPARE(LabelsOf(Document()), before);
        win_->Action("EditZauber")->trigger();
        ClickPixel(gel_, dark.x(), dark.y());
        QVERIFY(changes(before));
        before = LabelsOf(Document());
        win_->Action("BereichLoeschen")->trigger();
        ClickPolygon(gel_, {{38, 23}, {48, 23}, {48, 33}, {38, 33}});
        QVERIFY(changes(before));
        win_->Action("Drehen90imUZS")->trigger();
        before = LabelsOf(Document());
        win_->Action("EditLoeschen")->trigger();
        ClickPixel(gel_, 84, 30);
        QVERIFY(changes(before));
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
        win_->Action("DateiSichern")->trigger();

        QCOMPARE(SavedFiles(windowGel), SavedFiles(cliGel));
    }

    // The tools that do not edit shapes leave the spots' shapes alone: clicks, moves and
    // double-clicks change neither the map nor the spot count, set no undo point, ask
    // nothing and draw no polygon. The pI and molecular-weight dialog of the marker tool is left
    // with "Löschen".
    void inertModesChangeNothing_data() {
        QTest::addColumn<int>("mode");
        for (const Tool mode :
             {Tool::AnalyseZeigen, Tool::MarkGesaettigte, Tool::MarkDruck, Tool::MarkEichspots,
              Tool::MarkPiMol, Tool::LandmarksSetzen, Tool::SpotsAusschliessen,
              Tool::ManuellesMatching, Tool::Spotgraphen}) {
            QTest::newRow(qPrintable(QString("mode %1").arg(int(mode)))) << int(mode);
        }
    }

    void inertModesChangeNothing() {
        QFETCH(int, mode);
        ShowGel("EditNeu");
        win_->SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        win_->UpDateSpeed(true, static_cast<Tool>(mode));
        const std::vector<uint16_t> before = LabelsOf(Document());
        ClickPixel(gel_, 15, 15);
        MovePointer(gel_, 30, 15);
        ClickPixel(gel_, 30, 15);
        MovePointer(gel_, 30, 40);
        DoubleClickPixel(gel_, 55, 40);
        QCOMPARE(LabelsOf(Document()), before);
        QCOMPARE(Document().SpotCount, 3);
        QVERIFY(Document().SpotsValid);
        QVERIFY(!Document().UndoValid);
        QCOMPARE(gel_->View().PolyCount, 0);
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
        QCOMPARE(CountColour(OnScreen(gel_), RubberBandColour), 0);
    }
};

QTEST_MAIN(SpotToolsTest)
#include "tst_SpotTools.moc"
