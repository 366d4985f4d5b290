// Opening, showing, saving and closing gel windows.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/FileDialog.h"
#include "app/GelImage.h"
#include "app/GelPlacement.h"
#include "app/SpotWin.h"
#include "document/DemoGel.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// Whether the gel window shows its whole picture, without scroll bars.
bool ShowsWholePicture(const TSpotWin& gel) {
    // All three checks must hold: the scroll area's viewport exactly matches the image widget's
    // size, and neither scroll bar is showing. A picture larger than the room it gets fails the
    // check.
    return gel.ScrollBox()->viewport()->size() == gel.Image()->size() &&
           !gel.ScrollBox()->horizontalScrollBar()->isVisible() &&
           !gel.ScrollBox()->verticalScrollBar()->isVisible();
}

// This is the MDI area's viewport rectangle in its own coordinates, so it starts at (0, 0).
// Sub-window geometries are relative to that same viewport, so contains() compares like with like.
QRect VisibleWorkspace(const TMainWin& win) {
    return win.Workspace()->viewport()->rect();
}

// Resolves each asked message's title against an empty string table, so the closing test sees the
// titles as they were given: the gels' file paths.
std::vector<std::string> Titles(const ScriptedUserInterface& ui) {
    std::vector<std::string> titles;
    const TStringHashtable noTexts;
    for (const AskedMessage& asked : ui.Asked) {
        titles.push_back(asked.Title.Resolve(noTexts));
    }
    return titles;
}

}  // namespace

// Each test builds its own main window through NewWindow. All of them share one scripted user
// interface, which records every question and answers from a prepared script.
class GelWindowsTest : public QObject {
    Q_OBJECT

private:
    // The main window is constructed with this temporary directory as its data directory.
    TempDir dataDir_;
    // Shared by every window; NewWindow empties it before each test.
    ScriptedUserInterface ui_;
    // A 321 x 256 demo gel written once for the tests that open a file.
    TempDir gelDir_;
    // Filled by initTestCase; tests that open a real file read this path.
    QString smallGel_;

    // Clears the recorded questions and any leftover answers, so one test's script cannot answer
    // another test's question. It then routes the window's questions to the scripted interface
    // instead of real dialogs.
    std::unique_ptr<TMainWin> NewWindow() {
        ui_.Asked.clear();
        ui_.Script.clear();
        auto win = std::make_unique<TMainWin>(QString::fromStdString(dataDir_.Path().string()));
        win->SetUserInterface(&ui_);
        return win;
    }

private slots:
    // Runs once before all tests. It writes the demo bitmap that several tests open; a failed
    // write stops the whole run here.
    void initTestCase() {
        smallGel_ = QString::fromStdString(gelDir_.File("gel_small.bmp"));
        QVERIFY(SaveBmp(smallGel_.toStdString(), MakeDemoGel(321, 256)));
    }

    // The checked values fit a grey ramp of twice the index below 128 (127 gives 254). From 128
    // they fit a red-to-white ramp of four per step (191 gives 252). Single marker colours sit at
    // 192 to 209, and white fills 210 to 255.
    void palette() {
        const QList<QRgb> colours = GelPalette();
        QCOMPARE(colours.size(), 256);
        QCOMPARE(colours[0], qRgb(0, 0, 0));
        QCOMPARE(colours[127], qRgb(254, 254, 254));
        QCOMPARE(colours[128], qRgb(255, 0, 0));
        QCOMPARE(colours[191], qRgb(255, 252, 252));
        QCOMPARE(colours[192], qRgb(0, 255, 255));
        QCOMPARE(colours[193], qRgb(0, 0, 0));
        QCOMPARE(colours[205], qRgb(255, 0, 0));
        QCOMPARE(colours[209], qRgb(255, 255, 0));
        for (int i = 210; i < 256; ++i) {
            QCOMPARE(colours[i], qRgb(255, 255, 255));
        }
    }

    // Each pixel holds 10 * y + x, so its value names its own position; (4, 2) must read back 24.
    // Padding that leaked into the picture, or rows taken bottom-up, would change these values.
    void pictureShowsTheTopRowFirst() {
        // 5 columns: each stored row has 3 pad bytes, which must not shift the picture.
        TByteArray raster;
        raster.Init(5, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                raster.Pixel0(x, y) = static_cast<uint8_t>(10 * y + x);
            }
        }
        // The picture must keep the raster's size and stay indexed, so pixelIndex returns the raw
        // stored value.
        const QImage picture = RasterImage(raster);
        QCOMPARE(picture.size(), QSize(5, 3));
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                QCOMPARE(picture.pixelIndex(x, y), 10 * y + x);
            }
        }
    }

    // Opening a real file must give exactly one window, captioned with the absolute path, in the
    // display tool mode with saving enabled. The picture must show at 100 % with the file's size
    // and the document's pixel values.
    void openingAGel() {
        auto win = NewWindow();
        QVERIFY(win->OpenImage(smallGel_));
        QCOMPARE(win->GelWindows().size(), 1);
        TSpotWin* gel = win->GelWindows().first();
        const QString fullPath = QFileInfo(smallGel_).absoluteFilePath();
        QCOMPARE(gel->windowTitle(), fullPath);
        QCOMPARE(gel->SubWindow()->windowTitle(), fullPath);
        QCOMPARE(int(win->ToolMode()), int(Tool::AnalyseZeigen));
        QVERIFY(win->Action("DateiSichern")->isEnabled());
        QVERIFY(win->findChild<QToolButton*>("SpeedZeigen")->isChecked());
        QCOMPARE(gel->View().Zoom, 1.0f);
        QCOMPARE(gel->Image()->size(), QSize(321, 256));
        QCOMPARE(gel->Image()->Picture().pixelIndex(0, 0), gel->Document().ImageData.Pixel0(0, 0));
        // The open dialog remembers the folder of the file just opened.
        QCOMPARE(win->OpenDialog()->InitialDir, QFileInfo(smallGel_).absolutePath());
        // The gel has no analysis beside it yet, which the document may mention; the image
        // itself is accepted and shown.
        for (const std::string& key : ui_.AskedKeys()) {
            // Only the two refusal messages are ruled out; other messages about the gel may still
            // be asked.
            QVERIFY2(key != "BildNichtLesbar" && key != "BildZuGroß", key.c_str());
        }
    }

    // The view is the window's: a gel opened again shows at normal contrast and brightness
    // and 100 %, whatever its last window showed; the closed window's document is gone.
    void reopenedGelStartsWithAFreshView() {
        // Contrast, brightness and zoom are changed on the first window so the reopened one can
        // prove that it starts again from the defaults.
        auto win = NewWindow();
        QVERIFY(win->OpenImage(smallGel_));
        TSpotWin* first = win->GelWindows().first();
        win->Action("KontrastErhoehen")->trigger();
        win->Action("HellVerringern")->trigger();
        win->Action("ZoomIn")->trigger();
        // One contrast step above the neutral 128.
        QCOMPARE(first->View().Contrast, 128 + ContrastStep);
        // The unmodified gel closes without a question, and after FlushDeletes its document must
        // be gone from the main window's list.
        QVERIFY(first->SubWindow()->close());
        FlushDeletes();
        QVERIFY(win->Documents().Gels().empty());

        QVERIFY(win->OpenImage(smallGel_));
        TSpotWin* second = win->GelWindows().first();
        QCOMPARE(second->View().Contrast, 128);
        QCOMPARE(second->View().Brightness, 128);
        QCOMPARE(second->View().Zoom, 1.0f);
        // The list holds exactly one document, and it is the new window's own.
        QVERIFY(win->Documents().Gels() == std::vector<GelDocument*>{&second->Document()});
    }

    // The current directory is restored before QVERIFY, because a failing QVERIFY returns at once
    // and would leave the process in the gel's folder for the following tests.
    void relativePathGivesAFullCaption() {
        auto win = NewWindow();
        const QString current = QDir::currentPath();
        QDir::setCurrent(QFileInfo(smallGel_).absolutePath());
        const bool opened = win->OpenImage("gel_small.bmp");
        QDir::setCurrent(current);
        QVERIFY(opened);
        QCOMPARE(win->ActiveGel()->windowTitle(), QFileInfo(smallGel_).absoluteFilePath());
    }

    void openCommandRunsTheOpenDialog() {
        auto win = NewWindow();
        QStringList titles;
        QString answer;
        // Captures by reference, so the path assigned to answer later is what the second request
        // returns.
        win->SetFileChooser([&](const TFileDialog& dialog) {
            titles << dialog.Title << dialog.Filter;
            return answer;
        });
        win->Action("Oeffnen")->trigger();
        QCOMPARE(titles, QStringList({"Öffnen", "Bitmap (*.bmp)"}));
        QVERIFY(win->GelWindows().isEmpty());
        QCOMPARE(int(win->ToolMode()), int(Tool::None));

        answer = smallGel_;
        // The tool button reaches the same open command as the menu action.
        win->findChild<QToolButton*>("SpeedOeffnen")->click();
        QCOMPARE(win->GelWindows().size(), 1);
        QCOMPARE(int(win->ToolMode()), int(Tool::AnalyseZeigen));
    }

    // Two unreadable inputs: a file with a foreign signature, and 62 bytes made of the bitmap
    // signature followed by zeros.
    void refusedFileOpensNoWindow_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a bitmap") << QByteArray("GIF89a not a gel at all");
        QTest::newRow("headers only") << QByteArray("BM").append(60, '\0');
    }

    // Either input must raise exactly one message, BildNichtLesbar, and leave no window,
    // sub-window or document behind.
    void refusedFileOpensNoWindow() {
        QFETCH(QByteArray, bytes);
        auto win = NewWindow();
        TempDir files;
        const std::string path = files.File("broken.bmp");
        WriteFileBytes(path, bytes.toStdString());
        QVERIFY(!win->OpenImage(QString::fromStdString(path)));
        QVERIFY(win->GelWindows().isEmpty());
        QVERIFY(win->Workspace()->subWindowList().isEmpty());
        QVERIFY(win->Documents().Gels().empty());
        QCOMPARE(ui_.Asked.size(), std::size_t{1});
        QCOMPARE(ui_.AskedKeys().front(), std::string("BildNichtLesbar"));
        // A refused first file leaves the document commands disabled.
        QCOMPARE(int(win->ToolMode()), int(Tool::None));
        QVERIFY(!win->Action("DateiSichern")->isEnabled());
    }

    // Cancel refuses the close, so the window stays and saving remains enabled. Answering No then
    // closes the window without saving it.
    void cancelKeepsAModifiedGel() {
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(MakeGel(20, 20, "/nowhere/gel.bmp"));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        gel->Document().Modified = true;
        ui_.Script = {Answer::Cancel};
        QVERIFY(!gel->SubWindow()->close());
        FlushDeletes();
        QCOMPARE(win->GelWindows().size(), 1);
        QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{"SollÄnderungenSpeichern"});
        QVERIFY(win->Action("DateiSichern")->isEnabled());

        ui_.Script = {Answer::No};
        QVERIFY(gel->SubWindow()->close());
        FlushDeletes();
        QVERIFY(win->GelWindows().isEmpty());
        QVERIFY(win->Workspace()->subWindowList().isEmpty());
    }

    // A tool chosen while two gels are open survives closing one of them. Closing the last gel
    // turns the tool mode back to None and disables every document command, while Oeffnen stays
    // available. The gels are unmodified, so nothing is asked.
    void closingTheLastGelDisablesTheDocumentCommands() {
        auto win = NewWindow();
        TSpotWin* first = win->AddGelWindow(MakeGel(20, 20));
        TSpotWin* second = win->AddGelWindow(MakeGel(20, 20));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        win->Action("EditLoeschen")->trigger();

        QVERIFY(first->SubWindow()->close());
        FlushDeletes();
        QCOMPARE(win->GelWindows(), QList<TSpotWin*>{second});
        QVERIFY(win->Action("ZoomIn")->isEnabled());
        QCOMPARE(int(win->ToolMode()), int(Tool::EditLoeschen));

        // After the first close only the second window is left, so this closes it.
        win->Action("WindowClose")->trigger();
        FlushDeletes();
        QVERIFY(win->GelWindows().isEmpty());
        QCOMPARE(int(win->ToolMode()), int(Tool::None));
        for (const char* command : {"ZoomIn", "DateiSichern", "BildInfo", "EditLoeschen"}) {
            QVERIFY2(!win->Action(command)->isEnabled(), command);
        }
        QVERIFY(win->Action("Oeffnen")->isEnabled());
        QVERIFY(ui_.Asked.empty());
    }

    // With a matchset open, closing a modified gel asks nothing. The window is minimised instead
    // of closed and stays in the list.
    void aMatchsetGelOnlyMinimises() {
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(MakeGel(20, 20));
        win->Documents().Matchset.IsOpen = true;
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        gel->Document().Modified = true;
        QVERIFY(!gel->SubWindow()->close());
        FlushDeletes();
        QVERIFY(ui_.Asked.empty());
        QCOMPARE(win->GelWindows(), QList<TSpotWin*>{gel});
        QVERIFY(gel->SubWindow()->isMinimized());
    }

    // The windows are added in the order b, a, c, so the reports must follow window order, not
    // name order.
    void saveAllGoesInWindowOrder() {
        auto win = NewWindow();
        // The directory does not exist, so every save reports its file.
        for (const char* name : {"/nowhere/b.bmp", "/nowhere/a.bmp", "/nowhere/c.bmp"}) {
            win->AddGelWindow(MakeGel(8, 8, name));
        }
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        // subWindowList() defaults to creation order, so this activates the b window, the first
        // one added.
        win->Workspace()->setActiveSubWindow(win->Workspace()->subWindowList().first());
        win->Action("DateiAlleSichern")->trigger();
        std::vector<std::string> texts;
        for (const AskedMessage& asked : ui_.Asked) {
            texts.push_back(asked.Text.Resolve(TStringHashtable()));
        }
        QCOMPARE(texts.size(), std::size_t{3});
        QVERIFY(texts[0].find("b.bmp") != std::string::npos);
        QVERIFY(texts[1].find("a.bmp") != std::string::npos);
        QVERIFY(texts[2].find("c.bmp") != std::string::npos);
    }

    // Only the active window's gel may be written, and no message may appear.
    void saveWritesTheActiveGel() {
        auto win = NewWindow();
        TempDir files;
        const std::string path = files.File("saved.bmp");
        win->AddGelWindow(MakeGel(101, 10, path));
        win->AddGelWindow(MakeGel(8, 8, files.File("other.bmp")));
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        win->Workspace()->setActiveSubWindow(win->Workspace()->subWindowList().first());
        win->Action("DateiSichern")->trigger();
        QVERIFY(ui_.Asked.empty());
        // 1078 bytes of headers and 256-entry palette (14 + 40 + 1024). Each 101-pixel row is
        // padded to 104 bytes, and there are 10 rows.
        QCOMPARE(ReadFileBytes(path).size(), std::size_t{1078 + 104 * 10});
        QVERIFY(!QFileInfo::exists(QString::fromStdString(files.File("other.bmp"))));
        // A successful save clears the modified flag.
        QVERIFY(!win->ActiveGel()->Document().Modified);
    }

    // Three modified gels are asked in turn. No closes the first without saving, and Cancel keeps
    // the second, so the program stays open and the third is never asked. A second close answered
    // No twice closes the remaining two.
    void closingTheProgramAsksEveryGelUntilOneIsKept() {
        auto win = NewWindow();
        QList<TSpotWin*> gels;
        for (const char* name : {"/nowhere/one.bmp", "/nowhere/two.bmp", "/nowhere/three.bmp"}) {
            gels << win->AddGelWindow(MakeGel(8, 8, name));
            gels.back()->Document().Modified = true;
        }
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        // Cancel keeps the program open: the gels after it are not asked.
        ui_.Script = {Answer::No, Answer::Cancel};
        QVERIFY(!win->close());
        FlushDeletes();
        QCOMPARE(win->GelWindows(), gels.mid(1));
        // Each question's title is the path of the gel it concerns.
        QCOMPARE(Titles(ui_), (std::vector<std::string>{"/nowhere/one.bmp", "/nowhere/two.bmp"}));

        ui_.Script = {Answer::No, Answer::No};
        QVERIFY(win->close());
        FlushDeletes();
        QVERIFY(win->GelWindows().isEmpty());
    }

    // Places step 30 pixels down the diagonal while the window still fits whole. 700 x 500 fits at
    // (90, 90), because 90 + 700 = 790 ≤ 800, but not at (120, 120), so four places cycle: slot 4
    // returns to the corner and slot 9 lands on 9 mod 4 = 1, at (30, 30).
    void cascadeGeometry_data() {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRect>("geometry");
        // Workspace 800 x 600 at (0, 0), positions 30 pixels apart.
        QTest::newRow("fits, first") << QSize(300, 200) << 0 << QRect(0, 0, 300, 200);
        QTest::newRow("fits, third") << QSize(300, 200) << 2 << QRect(60, 60, 300, 200);
        QTest::newRow("fits, last place it fits whole")
            << QSize(700, 500) << 3 << QRect(90, 90, 700, 500);
        QTest::newRow("fits, wraps to the corner") << QSize(700, 500) << 4 << QRect(0, 0, 700, 500);
        QTest::newRow("fits, wraps round again") << QSize(700, 500) << 9 << QRect(30, 30, 700, 500);
        QTest::newRow("exactly the workspace") << QSize(800, 600) << 1 << QRect(0, 0, 800, 600);
        // A window larger than the workspace is cut to whatever remains from its place. At (30,
        // 30) that is 800 − 30 by 600 − 30.
        QTest::newRow("larger, fills the workspace")
            << QSize(2000, 1500) << 0 << QRect(0, 0, 800, 600);
        QTest::newRow("larger, the rest from its place")
            << QSize(2000, 1500) << 1 << QRect(30, 30, 770, 570);
        // Half of the 600 rows stays with the window: ten places, then the corner again.
        QTest::newRow("larger, last place") << QSize(2000, 1500) << 10 << QRect(300, 300, 500, 300);
        // Slots 0 to 10 use the eleven places, so slot 11 starts again at the corner.
        QTest::newRow("larger, wraps") << QSize(2000, 1500) << 11 << QRect(0, 0, 800, 600);
        // Width and height are treated separately: the 500 columns fit whole, while the 900 rows
        // are cut to 600 − 30.
        QTest::newRow("narrow but tall") << QSize(500, 900) << 1 << QRect(30, 30, 500, 570);
    }

    // Every row is checked twice: once at the workspace origin and once with the origin moved to
    // (5, 7).
    void cascadeGeometry() {
        QFETCH(QSize, wanted);
        QFETCH(int, slot);
        QFETCH(QRect, geometry);
        QCOMPARE(CascadeGeometry(QRect(0, 0, 800, 600), wanted, slot, 30), geometry);
        // The workspace's origin moves every window with it.
        QCOMPARE(CascadeGeometry(QRect(5, 7, 800, 600), wanted, slot, 30),
                 geometry.translated(5, 7));
    }

    // Three small gels in a roomy main window must each show their whole picture inside the
    // visible workspace. Each must sit further right and further down than the one before it.
    void newGelWindowsShowTheirWholePictureInsideTheWorkspace() {
        auto win = NewWindow();
        win->resize(1000, 800);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        QList<QMdiSubWindow*> windows;
        for (int i = 0; i < 3; ++i) {
            windows << win->AddGelWindow(MakeGel(300, 200))->SubWindow();
        }
        for (int i = 0; i < 3; ++i) {
            auto* gel = qobject_cast<TSpotWin*>(windows[i]->widget());
            // QTRY_VERIFY polls while events are processed, since the window's final size is only
            // settled after pending layout events run.
            QTRY_VERIFY(ShowsWholePicture(*gel));
            QVERIFY(VisibleWorkspace(*win).contains(windows[i]->geometry()));
            if (i > 0) {
                QVERIFY(windows[i]->x() > windows[i - 1]->x());
                QVERIFY(windows[i]->y() > windows[i - 1]->y());
            }
        }
    }

    // A gel larger than the workspace takes exactly the visible workspace and scrolls inside its
    // own window.
    void aLargerGelFillsTheVisibleWorkspace() {
        auto win = NewWindow();
        win->resize(900, 700);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        TSpotWin* gel = win->AddGelWindow(MakeGel(1500, 1200));
        QCOMPARE(gel->SubWindow()->geometry(), VisibleWorkspace(*win));
        // The picture is scrolled, not the workspace.
        QVERIFY(!win->Workspace()->horizontalScrollBar()->isVisible());
        QVERIFY(!win->Workspace()->verticalScrollBar()->isVisible());
    }

    // Twelve 400 x 300 gels in a small workspace run out of diagonal places. Each window must
    // still lie wholly inside the workspace and show its whole picture.
    void cascadingWrapsInsideTheWorkspace() {
        auto win = NewWindow();
        win->resize(700, 600);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        QList<QPoint> corners;
        for (int i = 0; i < 12; ++i) {
            QMdiSubWindow* window = win->AddGelWindow(MakeGel(400, 300))->SubWindow();
            QVERIFY2(VisibleWorkspace(*win).contains(window->geometry()),
                     qPrintable(QString::number(i)));
            QTRY_VERIFY(ShowsWholePicture(*qobject_cast<TSpotWin*>(window->widget())));
            corners << window->pos();
        }
        // A corner taken more than once shows that the placement wrapped instead of running off
        // the workspace.
        QVERIFY(corners.count(corners.first()) > 1);
    }

    // A new gel follows the maximised state of the one already open and covers the whole visible
    // workspace.
    void aGelOpenedBesideAMaximisedOneIsMaximisedToo() {
        auto win = NewWindow();
        win->resize(900, 700);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        TSpotWin* first = win->AddGelWindow(MakeGel(300, 200));
        first->SubWindow()->showMaximized();
        TSpotWin* second = win->AddGelWindow(MakeGel(300, 200));
        QVERIFY(second->SubWindow()->isMaximized());
        QCOMPARE(second->SubWindow()->geometry(), VisibleWorkspace(*win));
    }

    // At start-up the first gels are placed before the window system has given the main
    // window its size; they grow with the workspace until the user moves or sizes them.
    void gelWindowsFollowTheWorkspaceUntilTheUserPlacesThem() {
        auto win = NewWindow();
        win->resize(500, 400);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        TSpotWin* first = win->AddGelWindow(MakeGel(600, 450));
        TSpotWin* second = win->AddGelWindow(MakeGel(600, 450));
        QVERIFY(!ShowsWholePicture(*first));
        // A user move takes this window out of the automatic resizing.
        second->SubWindow()->move(10, 10);

        win->resize(1200, 1000);
        QTRY_VERIFY(ShowsWholePicture(*first));
        QVERIFY(VisibleWorkspace(*win).contains(first->SubWindow()->geometry()));
        QCOMPARE(second->SubWindow()->pos(), QPoint(10, 10));
        // The placed window keeps both its position and its cut-down size.
        QVERIFY(!ShowsWholePicture(*second));
    }

    // Three large gels are tiled both ways. Horizontal tiling gives full-width bands stacked at
    // area.height * i / 3. Vertical tiling gives full-height columns at area.width * i / 3.
    // Minimised windows are then lined up along the bottom edge.
    void tilingPutsWindowsAboveEachOtherOrSideBySide() {
        auto win = NewWindow();
        win->resize(900, 700);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        for (int i = 0; i < 3; ++i) {
            win->AddGelWindow(MakeGel(1000, 800));
        }
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        const QList<QMdiSubWindow*> windows =
            win->Workspace()->subWindowList(QMdiArea::CreationOrder);
        const QSize area = win->Workspace()->viewport()->size();

        win->Action("WindowTileHorizontal")->trigger();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(windows[i]->geometry().left(), 0);
            QCOMPARE(windows[i]->width(), area.width());
            QCOMPARE(windows[i]->geometry().top(), area.height() * i / 3);
        }

        win->Action("WindowTileVertical")->trigger();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(windows[i]->geometry().top(), 0);
            QCOMPARE(windows[i]->height(), area.height());
            QCOMPARE(windows[i]->geometry().left(), area.width() * i / 3);
        }

        win->Action("WindowMinimizeAll")->trigger();
        for (QMdiSubWindow* window : windows) {
            QVERIFY(window->isMinimized());
        }
        win->Action("WindowArrange")->trigger();
        // QRect::bottom() is top + height − 1, so the first icon rests on the viewport's bottom
        // row, and the second starts right after the first one's right edge.
        QCOMPARE(windows[0]->geometry().bottom(), area.height() - 1);
        QCOMPARE(windows[0]->geometry().left(), 0);
        QCOMPARE(windows[1]->geometry().left(), windows[0]->geometry().right() + 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(GelWindowsTest)
#include "tst_GelWindows.moc"
