// What each command of the command table does when it is chosen: one row per command with
// the check that proves it. A command whose feature is not built yet is listed in
// PendingCommands instead; a command of the table in neither place fails
// everyCommandIsProvedOrPending, so a new command comes with its proof.

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "AppTestSupport.h"
#include "MatchsetSupport.h"
#include "SpotToolsSupport.h"
#include "app/AttrForm.h"
#include "app/CommandTable.h"
#include "app/GelImage.h"
#include "app/HistoWin.h"
#include "app/MatchDlg.h"
#include "app/MatchForm.h"
#include "app/PiForm.h"
#include "app/SpotInfoWin.h"
#include "app/SpotWin.h"
#include "app/SuchenWin.h"
#include "core/Rounding.h"
#include "document/Comment.h"
#include "document/DemoGel.h"
#include "document/Painting.h"
#include "document/SegFile.h"
#include "editing/Marks.h"
#include "matching/MatchFile.h"
#include "matching/MatchTable.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// Commands whose feature is not built yet: choosing one does nothing, or, for a tool, sets
// the tool mode while a click in a gel still does nothing. A command leaves this list for a
// row in Proofs() when its feature lands; when the last feature is built, the list is empty.
const QStringList PendingCommands = {
    // saving under a new name and the exports
    "BMPSichern",
    "MAPSichern",
    "WMFSichern",
    // the matching tools
    "LandmarksSetzen",
    "SpotsAusschliessen",
    "ManuellesMatching",
    "Spotgraphen",
    "MatchingLoeschen",
    // scanning
    "Scannen",
    "QuelleWaehlen",
    // printing
    "ListeDrucken",
    "ListeVonMarkierten",
    "BildDrucken",
    "GraphenDrucken",
    "DruckerEinrichten",
    // background removal, shrink and grow
};

// A shown main window in English with gels opened from files of a temporary folder.
class Session {
public:
    // Each proof gets a fresh Session, so no window, gel, answer or language choice carries over
    // from one command's check to the next. All members are built before this body runs, so both
    // temporary folders already exist here.
    Session() {
        // The German file maps the key to itself, so a lookup that returns the key unchanged shows
        // the German file is in use; the Deutsch and Englisch rows rely on this.
        WriteLanguageFile(dataDir_.File("Gelmira-DE.txt"), "Vergrößerung = Vergrößerung");
        // The English text, given at start, maps the same key to "Zoom", which lets a lookup tell
        // the two languages apart.
        win = StartedMainWindow(dataDir_, ui, "Vergrößerung = Zoom");
        // 900 x 700 is the size TwoGelWindows measures against: its 1000 x 800 gels are larger
        // than the workspace, so tiling and cascading are not narrowed to a picture.
        win->resize(900, 700);
        // The window must be shown: ProveBar and the Beenden row read isVisible, which is false
        // for any widget of a window never shown.
        win->show();
    }

    // Writes a demo gel of the given size and opens it; the new window is the active one.
    TSpotWin* OpenGel(const std::string& name, int width = 120, int height = 100) {
        // Each name gets a file in the session's own gel folder, so the analysis files written
        // next to it are the only ones the checks find.
        const std::string path = GelPath(name);
        SaveBmp(path, MakeDemoGel(width, height));
        // A failed open returns null, and every caller checks for null before it touches the gel.
        if (!win->OpenImage(QString::fromStdString(path))) {
            return nullptr;
        }
        // The new gel has no analysis file yet, which opening may mention.
        ui.Asked.clear();
        // The window just opened is the active one, so the new gel is returned through ActiveGel
        // rather than looked up by path.
        return win->ActiveGel();
    }

    std::string GelPath(const std::string& name) const { return gelDir_.File(name); }
    // A command is chosen through its action, just as a menu entry or tool bar button would choose
    // it, so all checks go through the same path as the user.
    void Trigger(const char* command) { win->Action(command)->trigger(); }

    // Scripts the answers to questions and records each one asked; checks read Asked and AskedKeys
    // to count the questions a command put and to see which ones.
    ScriptedUserInterface ui;
    std::unique_ptr<TMainWin> win;

private:
    TempDir dataDir_;
    TempDir gelDir_;
};

// One row of the proof table: the command's name as listed in the command table, a sentence
// printed when the check fails, and the check itself, run on a fresh Session.
struct CommandProof {
    const char* Command;
    const char* Shows;  // what the check shows
    // A failed QVERIFY or QCOMPARE inside it returns from the check only; commandDoesWhatItSays
    // then reads the failure from currentTestFailed.
    std::function<void(Session&)> Check;
};

void ProveZoom(Session& session, const char* command, int startPercent, float expected) {
    TSpotWin* gel = session.OpenGel("gel.bmp");
    QVERIFY(gel != nullptr);
    // NewZoom takes a percentage while View().Zoom is a factor: starting at 100 %, ZoomIn is
    // expected to give 1.5, ZoomOut 0.75, and ZoomNormal from 300 % gives 1.0.
    QVERIFY(gel->NewZoom(startPercent));
    session.Trigger(command);
    QCOMPARE(gel->View().Zoom, expected);
}

// `step` 0: the command sets the normal value.
void ProveView(Session& session, const char* command, int32_t GelView::*setting,
               int32_t GelView::*normal, int32_t step) {
    TSpotWin* gel = session.OpenGel("gel.bmp");
    QVERIFY(gel != nullptr);
    GelView& view = gel->View();
    // The setting is first pushed 7 away from normal, so that the normal value and one step up or
    // down can each be told apart from the start. With a normal of 100 the setting is 107; a step
    // of s expects 107 + s, and step 0 expects 100.
    view.*setting = view.*normal + 7;
    const int32_t expected = step == 0 ? view.*normal : view.*setting + step;
    session.Trigger(command);
    QCOMPARE(view.*setting, expected);
}

void ProveBar(Session& session, const char* command, const char* bar) {
    // The bar is found by its object name; it must be visible before the command, or hiding it
    // would prove nothing.
    auto* widget = session.win->findChild<QWidget*>(bar);
    QVERIFY(widget != nullptr && widget->isVisible());
    session.Trigger(command);
    QVERIFY(!widget->isVisible());
}

void ProveToggle(Session& session, const char* command) {
    // Compares with the state before the command instead of a fixed value, so the check holds
    // whichever way the option starts.
    const bool before = session.win->Action(command)->isChecked();
    session.Trigger(command);
    QCOMPARE(session.win->Action(command)->isChecked(), !before);
}

// The command turns or mirrors the active 120 x 100 gel: old pixel (x, y) lands on
// `moved`(x, y), raster and labels alike, and the picture widget takes the new size.
void ProveTransform(Session& session, const char* command,
                    const std::function<QPoint(int x, int y)>& moved) {
    TSpotWin* gel = session.OpenGel("gel.bmp", 120, 100);
    QVERIFY(gel != nullptr);
    GelDocument& document = gel->Document();
    // Labels are set by hand at (3, 5) and the grey value there is read, so both the label raster
    // and the image raster can be followed to where the command moves that pixel.
    document.Labels.Item0(3, 5) = 7;
    const uint8_t grey = document.ImageData.Pixel0(3, 5);
    // Only the 90-degree turns swap width and height; Drehen180 and the two mirrors keep 120 x
    // 100.
    const bool turned = std::string_view(command).starts_with("Drehen90");
    session.Trigger(command);
    QCOMPARE(document.ImgWidth(), turned ? 100 : 120);
    QCOMPARE(document.ImgHeight(), turned ? 120 : 100);
    // Traced for (3, 5): Drehen180 gives (116, 94), Drehen90imUZS (94, 3), Drehen90gegenUZS (5,
    // 116), HorizontalSpiegeln (116, 5), VertikalSpiegeln (3, 94).
    const QPoint to = moved(3, 5);
    QCOMPARE(document.Labels.Item0(to.x(), to.y()), uint16_t{7});
    QCOMPARE(document.ImageData.Pixel0(to.x(), to.y()), grey);
    // Spot data is expected to be marked out of date after the raster moves.
    QVERIFY(!document.SpotsValid);
    // The picture widget must match the new raster times the zoom, truncated; at zoom 1.0 after a
    // 90-degree turn that is 100 x 120.
    QCOMPARE(gel->Image()->size(), QSize(Trunc(gel->View().Zoom * document.ImgWidth()),
                                         Trunc(gel->View().Zoom * document.ImgHeight())));
}

// The active 120 x 100 gel with two rectangular spots a gap of six columns apart: 1 at
// columns 20..29, 2 at 36..45, both on rows 20..29; the tool of `command` is chosen.
TSpotWin* GelForTool(Session& session, const char* command) {
    TSpotWin* gel = session.OpenGel("gel.bmp", 120, 100);
    if (gel != nullptr) {
        // The six empty columns 30..35 between the spots let the join, area-delete and split
        // checks tell which spot a pixel belongs to.
        AddRectSpot(gel->Document(), 1, 20, 20, 29, 29);
        AddRectSpot(gel->Document(), 2, 36, 20, 45, 29);
        // The tool is chosen only after the spots exist, so the first click or polygon of the
        // check already goes to the chosen tool.
        session.Trigger(command);
    }
    return gel;
}

// A click with the marking tool of `command` on spot 2 of the active gel marks it, and tags
// it at its reference pixel (40, 24).
void ProveMarkTool(Session& session, const char* command,
                   const std::function<bool(const GelDocument&)>& marked) {
    TSpotWin* gel = GelForTool(session, command);
    QVERIFY(gel != nullptr);
    // The spot must start unmarked, or a click that does nothing would pass.
    QVERIFY(!marked(gel->Document()));
    // (40, 25) lies inside spot 2, columns 36..45 and rows 20..29; the tag at (40, 24) differs
    // from it, which shows the tag goes to the spot's reference pixel rather than to the click.
    ClickPixel(gel, 40, 25);
    QVERIFY(marked(gel->Document()));
    QCOMPARE(gel->Image()->Tags(), QList<QPoint>{QPoint(40, 24)});
}

// The clear-all command of a kind of mark, confirmed, clears that mark of every spot of the
// active gel.
void ProveClearAll(Session& session, const char* command, MarkKind kind) {
    // The tool only sets up the two spots; the marks are then set directly on the document, so the
    // command's clearing is the only thing under test.
    TSpotWin* gel = GelForTool(session, "AnalyseZeigen");
    QVERIFY(gel != nullptr);
    GelDocument& document = gel->Document();
    for (int32_t spot = 1; spot <= 2; ++spot) {
        // Marker marks carry values, a pI and a molecular weight, instead of a flag, so they are
        // set with values rather than toggled.
        if (kind == MarkKind::Marker) {
            SetMarkerValues(document, spot, 5.0f, 20000.0f);
        } else {
            ToggleMark(document, kind, spot);
        }
    }
    session.Trigger(command);
    // Exactly one question must be put: the confirmation before clearing.
    QCOMPARE(session.ui.Asked.size(), std::size_t{1});
    // Both spots are checked, since the command clears the mark for the whole gel and not only for
    // a chosen spot.
    QVERIFY(!HasMark(document, kind, 1));
    QVERIFY(!HasMark(document, kind, 2));
}

// Gels larger than the workspace, so that no window is narrowed to its picture.
QList<QMdiSubWindow*> TwoGelWindows(Session& session) {
    session.OpenGel("a.bmp", 1000, 800);
    session.OpenGel("b.bmp", 1000, 800);
    // Creation order keeps index 0 as a.bmp and index 1 as b.bmp, which the layout checks compare.
    return session.win->Workspace()->subWindowList(QMdiArea::CreationOrder);
}

// A matchset of new demo gels, made with the commands; the file dialogs take their answers
// from `files`.
bool StartMatchset(Session& session, FileAnswers& files,
                   std::initializer_list<const char*> names) {
    // The first gel starts the matchset through NeuesMatchset; each further name is added through
    // BildHinzufuegen.
    bool first = true;
    for (const char* name : names) {
        const std::string path = session.GelPath(name);
        SaveBmp(path, MakeDemoGel(120, 100));
        // The path is queued before the command, so the file dialog that command shows takes it as
        // its answer.
        files.Add(path);
        session.Trigger(first ? "NeuesMatchset" : "BildHinzufuegen");
        first = false;
    }
    // Questions asked while the matchset is built are dropped, so a check counts only those of the
    // command it proves.
    session.ui.Asked.clear();
    // True when every name became a gel of the matchset, e.g. 2 for {"a.bmp", "b.bmp"}.
    return session.win->Documents().Matchset.ImageCount == static_cast<int32_t>(names.size());
}

// Built anew on each call; a CommandProof pointer from FindProof stays valid only while the vector
// that holds it lives.
std::vector<CommandProof> Proofs() {
    return {
        {"Oeffnen", "the chosen file opens in a new gel window",
         [](Session& session) {
             const std::string path = session.GelPath("chosen.bmp");
             SaveBmp(path, MakeDemoGel(80, 60));
             // The chooser returns the path whatever dialog is asked for, so no real file dialog
             // opens.
             session.win->SetFileChooser(
                 [&path](const TFileDialog&) { return QString::fromStdString(path); });
             session.Trigger("Oeffnen");
             QCOMPARE(session.win->GelWindows().size(), 1);
             // The demo gel is 80 wide, while OpenGel's default is 120, so the width shows the
             // chosen file is the one that opened.
             QCOMPARE(session.win->ActiveGel()->Document().ImgWidth(), 80);
         }},
        {"DateiSichern", "the active gel's analysis file is written",
         [](Session& session) {
             session.OpenGel("gel.bmp");
             const QString seg = QString::fromStdString(SegFileName(session.GelPath("gel.bmp")));
             // The analysis file must not exist before the command, or the check after it would
             // prove nothing.
             QVERIFY(!QFileInfo::exists(seg));
             session.Trigger("DateiSichern");
             QVERIFY(QFileInfo::exists(seg));
         }},
        {"DateiAlleSichern", "every gel's analysis file is written",
         [](Session& session) {
             session.OpenGel("a.bmp");
             session.OpenGel("b.bmp");
             session.Trigger("DateiAlleSichern");
             for (const char* name : {"a.bmp", "b.bmp"}) {
                 QVERIFY(
                     QFileInfo::exists(QString::fromStdString(SegFileName(session.GelPath(name)))));
             }
         }},
        {"BildInfo", "an information box about the active gel",
         [](Session& session) {
             session.OpenGel("gel.bmp");
             session.Trigger("BildInfo");
             QCOMPARE(session.ui.Asked.size(), std::size_t{1});
             // One box, and it is an information box rather than a question or a warning.
             QCOMPARE(session.ui.Asked[0].IconKind, Icon::Information);
         }},
        {"BildAttribute", "the attributes dialog of the active gel; a new comment is kept",
         [](Session& session) {
             TSpotWin* gel = session.OpenGel("gel.bmp");
             session.win->SetDialogRunner([](QDialog& dialog) {
                 auto* form = qobject_cast<TAttrForm*>(&dialog);
                 // Any dialog other than the attributes form is rejected, so an unexpected dialog
                 // cannot change the gel.
                 if (form == nullptr) {
                     return int(QDialog::Rejected);
                 }
                 form->Kommentar()->setPlainText("stained twice");
                 return int(QDialog::Accepted);
             });
             session.Trigger("BildAttribute");
             QCOMPARE(CommentLines(gel->Document().Comment),
                      std::vector<std::string>{"stained twice"});
             // The comment change must flag the document as modified, so it will be saved.
             QVERIFY(gel->Document().Modified);
         }},
        {"NeuesMatchset", "a matchset of the chosen gel, with the landmark tool and its window",
         [](Session& session) {
             FileAnswers files(*session.win);
             QVERIFY(StartMatchset(session, files, {"a.bmp"}));
             // Exactly one file dialog was shown, the open dialog.
             QCOMPARE(files.Shown, QStringList{"OpenDialog"});
             const MatchType& matchset = session.win->Documents().Matchset;
             QVERIFY(matchset.IsOpen);
             // The matchset's Images entry 1 must be the document of the gel window just opened,
             // not a copy.
             QCOMPARE(matchset.Images[1], &session.win->ActiveGel()->Document());
             // Starting a matchset chooses the landmark tool, as the row's text says.
             QCOMPARE(session.win->ToolMode(), Tool::LandmarksSetzen);
             QVERIFY(session.win->MatchForm()->isVisible());
         }},
        {"BildHinzufuegen", "the chosen gel joins the matchset as its gel 2",
         [](Session& session) {
             FileAnswers files(*session.win);
             QVERIFY(StartMatchset(session, files, {"a.bmp", "b.bmp"}));
             QCOMPARE(session.win->GelWindows().size(), 2);
             // The gel added second holds match index 2.
             QCOMPARE(session.win->Documents().MatchIndex(session.win->ActiveGel()->Document()),
                      2);
         }},
        {"MatchsetSichern", "a new matchset is saved as the file chosen, with its table",
         [](Session& session) {
             FileAnswers files(*session.win);
             QVERIFY(StartMatchset(session, files, {"a.bmp"}));
             const std::string matchFile = session.GelPath("set.mat");
             files.Add(matchFile);
             session.Trigger("MatchsetSichern");
             // The saved file has the fixed size MatchFileSize, and a table file is written beside
             // it.
             QCOMPARE(std::filesystem::file_size(matchFile), std::uintmax_t(MatchFileSize));
             QVERIFY(std::filesystem::exists(MatchTableFileName(matchFile)));
             // Saving clears the matchset's Changed flag.
             QVERIFY(!session.win->Documents().Matchset.Changed);
         }},
        {"MatchsetSichernUnter", "the matchset and its gels go into the chosen file's folder",
         [](Session& session) {
             FileAnswers files(*session.win);
             QVERIFY(StartMatchset(session, files, {"a.bmp"}));
             const TempDir target;
             files.Add(target.File("set.mat"));
             session.Trigger("MatchsetSichernUnter");
             QVERIFY(std::filesystem::exists(target.File("set.mat")));
             // The gel is saved into the target folder as well, since its analysis file is found
             // there.
             QVERIFY(std::filesystem::exists(SegFileName(target.File("a.bmp"))));
             // The gel window's title follows the gel to its new path in the target folder.
             QCOMPARE(session.win->ActiveGel()->windowTitle(),
                      QString::fromStdString(target.File("a.bmp")));
         }},
        {"MatchsetSchliessen", "answered No, the matchset closes with its gel windows",
         [](Session& session) {
             FileAnswers files(*session.win);
             QVERIFY(StartMatchset(session, files, {"a.bmp", "b.bmp"}));
             // No is the answer to the save question, so closing goes ahead without saving.
             session.ui.Script.push_back(Answer::No);
             session.Trigger("MatchsetSchliessen");
             // The save question is the only question closing asks.
             QCOMPARE(session.ui.AskedKeys(), std::vector<std::string>{"SollMatchsetSichern"});
             QVERIFY(!session.win->Documents().Matchset.IsOpen);
             QVERIFY(session.win->GelWindows().isEmpty());
             QVERIFY(!session.win->MatchForm()->isVisible());
         }},
        {"MatchsetOeffnen", "a saved matchset opens with a window for each of its gels",
         [](Session& session) {
             FileAnswers files(*session.win);
             QVERIFY(StartMatchset(session, files, {"a.bmp", "b.bmp"}));
             const std::string matchFile = session.GelPath("set.mat");
             files.Add(matchFile);
             session.Trigger("MatchsetSichern");
             // The matchset is saved and closed first, so opening has to rebuild every gel window
             // from the file.
             session.Trigger("MatchsetSchliessen");
             QVERIFY(session.win->GelWindows().isEmpty());
             // The same file is queued again, for the open dialog.
             files.Add(matchFile);
             session.Trigger("MatchsetOeffnen");
             // The last dialog shown must be the matchset open dialog, not the gel open dialog.
             QCOMPARE(files.Shown.last(), QString("OpenMatch"));
             QVERIFY(session.win->Documents().Matchset.IsOpen);
             QCOMPARE(session.win->GelWindows().size(), 2);
             QVERIFY(session.win->MatchForm()->isVisible());
         }},
        {"AutomatischesMatching", "with three landmarks and the dialog's OK, the gels are matched",
         [](Session& session) {
             FileAnswers files(*session.win);
             QVERIFY(StartMatchset(session, files, {"a.bmp", "b.bmp"}));
             for (TSpotWin* gel : session.win->GelWindows()) {
                 // Each gel gets four test spots, enough for three landmarks and at least one spot
                 // left to match.
                 AddTestSpots(gel->Document(), 4);
             }
             MatchType& matchset = session.win->Documents().Matchset;
             QVERIFY(ConfirmTestLandmarks(matchset, 3, session.ui));
             // The runner presses OK in the match dialog and returns its result, as if the user
             // had confirmed it.
             session.win->SetDialogRunner([](QDialog& dialog) {
                 auto* form = qobject_cast<TMatchDlg*>(&dialog);
                 form->OkButtonClick();
                 return form->result();
             });
             session.Trigger("AutomatischesMatching");
             // Spot 4 of gel 1 must have a row beyond row 3 that pairs it with spot 4 of gel 2.
             const int32_t row = FindRow(matchset, 1, 4);
             QVERIFY(row > 3);
             QCOMPARE(matchset.Table.Item(row, 2), uint16_t{4});
         }},
        {"HintergrundEntfernen", "after a Yes, the active gel's background is flattened",
         [](Session& session) {
             TSpotWin* gel = session.OpenGel("gel.bmp");
             // A copy of the raster is kept, to compare byte for byte before and after.
             TByteArray before;
             before.CopyFrom(gel->Document().ImageData);
             // The first run is answered No: the raster must stay exactly as it was.
             session.ui.Script = {Answer::No};
             session.Trigger("HintergrundEntfernen");
             QVERIFY(std::equal(before.Data.get(), before.Data.get() + before.Size(),
                                gel->Document().ImageData.Data.get()));
             // The second run is answered Yes: now the raster must differ and the gel must be
             // flagged as modified.
             session.ui.Script = {Answer::Yes};
             session.Trigger("HintergrundEntfernen");
             QVERIFY(!std::equal(before.Data.get(), before.Data.get() + before.Size(),
                                 gel->Document().ImageData.Data.get()));
             QVERIFY(gel->Document().Modified);
             // Asked is not cleared between the two runs, so the first key recorded is the
             // question of the run answered No.
             QCOMPARE(session.ui.AskedKeys().front(), std::string("HintergrundEntfernenFrage"));
         }},
        {"ShrinkAndGrow", "the active gel's spots are found anew, and Undo brings back the old",
         [](Session& session) {
             TSpotWin* gel = session.OpenGel("gel.bmp");
             // A freshly opened demo gel has no spots, so any spot found afterwards comes from the
             // command.
             QCOMPARE(gel->Document().ExistingSpots(), 0);
             session.Trigger("ShrinkAndGrow");
             QVERIFY(gel->Document().ExistingSpots() > 0);
             // The gel must no longer be busy once the command returns, so the work has finished
             // before Undo is chosen.
             QVERIFY(!gel->IsBusy());
             // Undo has to restore the empty state of before, not just remove some of the spots.
             session.Trigger("Undo");
             QCOMPARE(gel->Document().ExistingSpots(), 0);
         }},
        {"Kalibrieren", "nothing, by design: no menu entry, disabled without a scanner",
         [](Session& session) {
             session.OpenGel("gel.bmp");
             // Disabled without a scanner, and the loop below shows it has no menu entry either.
             QVERIFY(!session.win->Action("Kalibrieren")->isEnabled());
             for (QAction* item : session.win->menuBar()->findChildren<QAction*>()) {
                 QVERIFY(!item->text().startsWith("Kalibrieren"));
             }
         }},
        {"Beenden", "the main window closes",
         [](Session& session) {
             session.OpenGel("gel.bmp");
             session.Trigger("Beenden");
             // Choosing Beenden hides the main window; the Session still holds it.
             QVERIFY(!session.win->isVisible());
         }},
        {"ZoomIn", "zoom 100 % goes to 150 %",
         [](Session& session) { ProveZoom(session, "ZoomIn", 100, 1.5f); }},
        {"ZoomNormal", "zoom 300 % goes to 100 %",
         [](Session& session) { ProveZoom(session, "ZoomNormal", 300, 1.0f); }},
        {"ZoomOut", "zoom 100 % goes to 75 %",
         [](Session& session) { ProveZoom(session, "ZoomOut", 100, 0.75f); }},
        {"KontrastErhoehen", "contrast one step up",
         [](Session& session) {
             ProveView(session, "KontrastErhoehen", &GelView::Contrast, &GelView::ContrastNorm,
                       ContrastStep);
         }},
        {"KontrastNormal", "contrast back to normal",
         [](Session& session) {
             ProveView(session, "KontrastNormal", &GelView::Contrast, &GelView::ContrastNorm, 0);
         }},
        {"KontrastVerringern", "contrast one step down",
         [](Session& session) {
             ProveView(session, "KontrastVerringern", &GelView::Contrast, &GelView::ContrastNorm,
                       -ContrastStep);
         }},
        {"HellErhoehen", "brightness one step up",
         [](Session& session) {
             ProveView(session, "HellErhoehen", &GelView::Brightness, &GelView::BrightnessNorm,
                       BrightnessStep);
         }},
        {"HellNormal", "brightness back to normal",
         [](Session& session) {
             ProveView(session, "HellNormal", &GelView::Brightness, &GelView::BrightnessNorm, 0);
         }},
        {"HellVerringern", "brightness one step down",
         [](Session& session) {
             ProveView(session, "HellVerringern", &GelView::Brightness, &GelView::BrightnessNorm,
                       -BrightnessStep);
         }},
        {"Quantisierung", "the confirmed dialog finds the spots of the active gel",
         [](Session& session) {
             // A larger gel than the default, 200 x 160, for the spot finding.
             TSpotWin* gel = session.OpenGel("gel.bmp", 200, 160);
             QVERIFY(gel != nullptr);
             int shown = 0;
             // Counts how often a dialog is shown and accepts each one; the check needs exactly
             // one dialog.
             session.win->SetDialogRunner([&shown](QDialog&) {
                 ++shown;
                 return int(QDialog::Accepted);
             });
             session.Trigger("Quantisierung");
             QCOMPARE(shown, 1);
             // The confirmed dialog must store its parameters in the gel and find spots.
             QVERIFY(gel->Document().QuantParams[RegionSet] != 0);
             QVERIFY(gel->Document().ExistingSpots() > 0);
         }},
        {"Intensitaetsprofil", "every gel shows its profile window",
         [](Session& session) {
             session.OpenGel("a.bmp");
             session.OpenGel("b.bmp");
             session.Trigger("Intensitaetsprofil");
             for (TSpotWin* gel : session.win->GelWindows()) {
                 QVERIFY(gel->ProfileWin() != nullptr && gel->ProfileWin()->isVisible());
             }
         }},
        {"ZoomInAll", "checked inside a matchset, zooming zooms every gel",
         [](Session& session) {
             TSpotWin* first = session.OpenGel("a.bmp");
             TSpotWin* second = session.OpenGel("b.bmp");
             // The matchset flag is set directly, without building a matchset through the
             // commands, and UpDateSpeed is then called before ZoomInAll is chosen.
             session.win->Documents().Matchset.IsOpen = true;
             session.win->UpDateSpeed(true, Tool::AnalyseZeigen);
             session.Trigger("ZoomInAll");
             QVERIFY(session.win->Action("ZoomInAll")->isChecked());
             // With ZoomInAll checked, one ZoomIn takes both gels from 1.0 to 1.5.
             session.Trigger("ZoomIn");
             QCOMPARE(first->View().Zoom, 1.5f);
             QCOMPARE(second->View().Zoom, 1.5f);
         }},
        {"SymbolleisteDatei", "the file tool bar hides",
         [](Session& session) { ProveBar(session, "SymbolleisteDatei", "ToolBarDatei"); }},
        {"SymbolleisteEdit", "the edit tool bar hides",
         [](Session& session) { ProveBar(session, "SymbolleisteEdit", "ToolBarEdit"); }},
        {"SymbolleisteZoom", "the zoom tool bar hides",
         [](Session& session) { ProveBar(session, "SymbolleisteZoom", "ToolBarZoom"); }},
        {"SymbolleisteAnsicht", "the view tool bar hides",
         [](Session& session) { ProveBar(session, "SymbolleisteAnsicht", "ToolBarAnsicht"); }},
        {"Statuszeile", "the status line hides",
         [](Session& session) { ProveBar(session, "Statuszeile", "BottomPanel"); }},
        // The three scanner options are preferences only: their check mark is what is kept.
        {"Durchlicht", "its check mark toggles",
         [](Session& session) { ProveToggle(session, "Durchlicht"); }},
        {"AutoContrast", "its check mark toggles",
         [](Session& session) { ProveToggle(session, "AutoContrast"); }},
        {"AutoBright", "its check mark toggles",
         [](Session& session) { ProveToggle(session, "AutoBright"); }},
        {"WindowCascade", "side-by-side windows overlap, each lower than the one before",
         [](Session& session) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(session);
             // Tiled side by side, both windows share a top edge, so any difference after
             // cascading comes from the cascade.
             session.Trigger("WindowTileVertical");
             QCOMPARE(windows[0]->y(), windows[1]->y());
             session.Trigger("WindowCascade");
             // Cascaded windows start at different heights yet still overlap.
             QVERIFY(windows[0]->y() != windows[1]->y());
             QVERIFY(windows[0]->geometry().intersects(windows[1]->geometry()));
         }},
        {"WindowTileHorizontal", "the windows stand above each other, as wide as the workspace",
         [](Session& session) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(session);
             session.Trigger("WindowTileHorizontal");
             const int width = session.win->Workspace()->viewport()->width();
             QCOMPARE(windows[0]->width(), width);
             QCOMPARE(windows[1]->width(), width);
             // geometry().bottom() is the last row inside a window, so the next window starts one
             // row lower.
             QCOMPARE(windows[1]->y(), windows[0]->geometry().bottom() + 1);
         }},
        {"WindowTileVertical", "the windows stand side by side, as high as the workspace",
         [](Session& session) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(session);
             session.Trigger("WindowTileVertical");
             const int height = session.win->Workspace()->viewport()->height();
             QCOMPARE(windows[0]->height(), height);
             QCOMPARE(windows[1]->height(), height);
             // As for rows, geometry().right() is the last column inside, so the second window
             // starts one column to the right.
             QCOMPARE(windows[1]->x(), windows[0]->geometry().right() + 1);
         }},
        {"WindowArrange", "minimised windows line up along the bottom",
         [](Session& session) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(session);
             // The windows are minimised first; arranging then lines them up along the bottom of
             // the viewport, the first at x 0.
             session.Trigger("WindowMinimizeAll");
             session.Trigger("WindowArrange");
             const int bottom = session.win->Workspace()->viewport()->rect().bottom();
             QCOMPARE(windows[0]->geometry().bottom(), bottom);
             QCOMPARE(windows[1]->geometry().bottom(), bottom);
             QCOMPARE(windows[0]->x(), 0);
         }},
        {"WindowClose", "the active gel window closes",
         [](Session& session) {
             TSpotWin* first = session.OpenGel("a.bmp");
             session.OpenGel("b.bmp");
             session.Trigger("WindowClose");
             // Pending deletions are handled before the window list is read, so only the first
             // window is expected to remain.
             FlushDeletes();
             QCOMPARE(session.win->GelWindows(), QList<TSpotWin*>{first});
         }},
        {"WindowMinimizeAll", "every gel window is minimised",
         [](Session& session) {
             // Neither window starts minimised, so the state checked afterwards comes from the
             // command.
             for (QMdiSubWindow* window : TwoGelWindows(session)) {
                 QVERIFY(!window->isMinimized());
             }
             session.Trigger("WindowMinimizeAll");
             for (QMdiSubWindow* window : session.win->Workspace()->subWindowList()) {
                 QVERIFY(window->isMinimized());
             }
         }},
        {"Undo", "refused right after opening, then takes back an edit once",
         [](Session& session) {
             TSpotWin* gel = session.OpenGel("gel.bmp");
             QVERIFY(gel != nullptr);
             session.Trigger("Undo");
             // Right after opening there is nothing to undo, and Undo says so through a question.
             QCOMPARE(session.ui.AskedKeys(), std::vector<std::string>{"RückgängigUnmöglich"});
             // A shape edit inside the rectangle {2, 2, 4, 3} sets label (3, 2) to 5, which gives
             // Undo exactly one step.
             gel->Edits().ShapeEdit({2, 2, 4, 3},
                                    [](TWordArray& labels) { labels.Item0(3, 2) = 5; });
             session.Trigger("Undo");
             QCOMPARE(gel->Document().Labels.Item0(3, 2), uint16_t{0});
             // Undoing the edit asks no question: the count stays at the one from before.
             QCOMPARE(session.ui.Asked.size(), std::size_t{1});
             session.Trigger("Undo");
             // The second Undo finds nothing left and asks again, so the count reaches 2.
             QCOMPARE(session.ui.Asked.size(), std::size_t{2});
         }},
        {"Kopieren", "the displayed picture at image resolution is on the clipboard",
         [](Session& session) {
             TSpotWin* gel = session.OpenGel("gel.bmp", 90, 70);
             QVERIFY(gel != nullptr);
             // Contrast one step up and zoom 200 % make the displayed picture differ from the raw
             // raster and from the window size.
             gel->View().Contrast = gel->View().ContrastNorm + ContrastStep;
             QVERIFY(gel->NewZoom(200));
             // The clipboard is emptied first, so an image left from earlier cannot pass the
             // check.
             QGuiApplication::clipboard()->clear();
             session.Trigger("Kopieren");
             const QImage copied = QGuiApplication::clipboard()->image();
             // 90 x 70 is the raster size and not the zoomed 180 x 140, so the copy is at image
             // resolution.
             QCOMPARE(copied.size(), QSize(90, 70));
             QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), gel->DisplayedPicture());
             // Through the grey map of the raised contrast, not the raw raster.
             const auto map = GreyMapTable(gel->View().Contrast, gel->View().Brightness);
             const uint8_t raw = gel->Document().ImageData.Pixel0(10, 10);
             // For pixel (10, 10), the copied grey is the raw value sent through the map for the
             // current contrast and brightness.
             QCOMPARE(qGray(copied.pixel(10, 10)), int(map[raw]));
         }},
        {"Drehen180", "the gel turns by 180 degrees",
         [](Session& session) {
             ProveTransform(session, "Drehen180",
                            [](int x, int y) { return QPoint(119 - x, 99 - y); });
         }},
        {"Drehen90imUZS", "the gel turns clockwise and the picture is 100 x 120",
         [](Session& session) {
             ProveTransform(session, "Drehen90imUZS",
                            [](int x, int y) { return QPoint(99 - y, x); });
         }},
        {"Drehen90gegenUZS", "the gel turns counter-clockwise and the picture is 100 x 120",
         [](Session& session) {
             ProveTransform(session, "Drehen90gegenUZS",
                            [](int x, int y) { return QPoint(y, 119 - x); });
         }},
        {"HorizontalSpiegeln", "left and right of the gel are exchanged",
         [](Session& session) {
             ProveTransform(session, "HorizontalSpiegeln",
                            [](int x, int y) { return QPoint(119 - x, y); });
         }},
        {"VertikalSpiegeln", "top and bottom of the gel are exchanged",
         [](Session& session) {
             ProveTransform(session, "VertikalSpiegeln",
                            [](int x, int y) { return QPoint(x, 99 - y); });
         }},
        {"EditLoeschen", "a click deletes the spot under it",
         [](Session& session) {
             TSpotWin* gel = GelForTool(session, "EditLoeschen");
             QVERIFY(gel != nullptr);
             // (25, 25) lies in spot 1; the check then reads spot 1's corner (20, 20) for
             // background and spot 2 at (40, 25) for its label, unchanged.
             ClickPixel(gel, 25, 25);
             QCOMPARE(gel->Document().Labels.Item0(20, 20), uint16_t{0});
             // Spot 1's SpotX entry is expected to be zero once the spot is deleted.
             QCOMPARE(gel->Document().Spots.SpotX[1], int16_t{0});
             QCOMPARE(gel->Document().Labels.Item0(40, 25), uint16_t{2});
         }},
        {"BereichLoeschen", "a polygon deletes every spot it touches",
         [](Session& session) {
             TSpotWin* gel = GelForTool(session, "BereichLoeschen");
             QVERIFY(gel != nullptr);
             // The polygon spans columns 25..40 and rows 10..22, touching both spots; corners (20,
             // 29) and (45, 29) lie outside it, so their clearing shows whole spots go, not only
             // the part touched.
             DrawPolygon(gel, {{25, 10}, {40, 10}, {40, 22}, {25, 22}});
             QCOMPARE(gel->Document().Labels.Item0(20, 29), uint16_t{0});
             QCOMPARE(gel->Document().Labels.Item0(45, 29), uint16_t{0});
             QCOMPARE(gel->Document().ExistingSpots(), 0);
         }},
        {"EditVerbind", "a polygon over two spots joins them",
         [](Session& session) {
             TSpotWin* gel = GelForTool(session, "EditVerbind");
             QVERIFY(gel != nullptr);
             // The polygon covers columns 25..40 of rows 22..27, across the empty columns 30..35;
             // (33, 25) in that gap and spot 2's far corner (45, 29) must both take label 1.
             DrawPolygon(gel, {{25, 22}, {40, 22}, {40, 27}, {25, 27}});
             QCOMPARE(gel->Document().Labels.Item0(33, 25), uint16_t{1});
             QCOMPARE(gel->Document().Labels.Item0(45, 29), uint16_t{1});
             // Spot 2's SpotX entry is expected to be zero once spot 2 is merged into spot 1.
             QCOMPARE(gel->Document().Spots.SpotX[2], int16_t{0});
         }},
        {"EditTrennen", "a line across a spot splits it in two",
         [](Session& session) {
             TSpotWin* gel = GelForTool(session, "EditTrennen");
             QVERIFY(gel != nullptr);
             // A vertical line at column 24 from row 15 to row 35 crosses spot 1 from top to
             // bottom.
             DrawPolygon(gel, {{24, 15}, {24, 35}});
             const GelDocument& document = gel->Document();
             // The line itself becomes background, and the pixels left and right of it, at columns
             // 21 and 27, carry two different labels.
             QCOMPARE(document.Labels.Item0(24, 25), uint16_t{0});
             QVERIFY(document.Labels.Item0(21, 25) != 0);
             QVERIFY(document.Labels.Item0(27, 25) != 0);
             QVERIFY(document.Labels.Item0(21, 25) != document.Labels.Item0(27, 25));
             // Spots 1 and 2 plus the piece split off make 3.
             QCOMPARE(document.SpotCount, 3);
         }},
        {"EditNeu", "a polygon on the background becomes a new spot",
         [](Session& session) {
             TSpotWin* gel = GelForTool(session, "EditNeu");
             QVERIFY(gel != nullptr);
             DrawPolygon(gel, {{60, 60}, {70, 60}, {70, 70}, {60, 70}});
             // With spots 1 and 2 present, the new spot takes label 3.
             QCOMPARE(gel->Document().Labels.Item0(65, 65), uint16_t{3});
             QCOMPARE(gel->Document().SpotCount, 3);
         }},
        {"EditZauber", "a click on the darkest pixel of the gel makes a spot there",
         [](Session& session) {
             TSpotWin* gel = session.OpenGel("gel.bmp", 120, 100);
             QVERIFY(gel != nullptr);
             const TByteArray& raster = gel->Document().ImageData;
             QPoint darkest(0, 0);
             for (int y = 0; y < raster.Height; ++y) {
                 for (int x = 0; x < raster.Width; ++x) {
                     // The strict less-than keeps the first darkest pixel in row order when
                     // several share the lowest value.
                     if (raster.Pixel0(x, y) < raster.Pixel0(darkest.x(), darkest.y())) {
                         darkest = QPoint(x, y);
                     }
                 }
             }
             session.Trigger("EditZauber");
             ClickPixel(gel, darkest.x(), darkest.y());
             // The gel has no spots before the click, so the spot made there is spot 1 and the
             // only one.
             QCOMPARE(gel->Document().Labels.Item0(darkest.x(), darkest.y()), uint16_t{1});
             QCOMPARE(gel->Document().SpotCount, 1);
         }},
        {"AnalyseZeigen", "a click shows the spot's data and tags it",
         [](Session& session) {
             // Another tool is chosen first, so the click below follows the switch to
             // AnalyseZeigen.
             TSpotWin* gel = GelForTool(session, "EditLoeschen");
             QVERIFY(gel != nullptr);
             session.Trigger("AnalyseZeigen");
             ClickPixel(gel, 22, 28);
             QCOMPARE(gel->View().ShownSpot, 1);
             QVERIFY(session.win->SpotInfoWin()->isVisible());
             QCOMPARE(session.win->SpotInfoWin()->Value("LabelSpot")->text(), QString("1"));
             // The click is at (22, 28), but the tag is at (24, 24), so the tag goes to spot 1's
             // reference pixel rather than to where the click landed.
             QCOMPARE(gel->Image()->Tags(), QList<QPoint>{QPoint(24, 24)});
         }},
        {"SpotSuchen", "the search window finds spot 2 and shows it",
         [](Session& session) {
             TSpotWin* gel = GelForTool(session, "SpotSuchen");
             QVERIFY(gel != nullptr);
             QVERIFY(session.win->SuchenWin()->isVisible());
             // The number is typed into the search field and OK is pressed in code, as a user
             // would do.
             session.win->SuchenWin()->Edit()->setText("2");
             session.win->SuchenWin()->OkButtonClick();
             QCOMPARE(gel->View().ShownSpot, 2);
             QCOMPARE(session.win->SpotInfoWin()->Value("LabelSpot")->text(), QString("2"));
         }},
        {"MarkGesaettigte", "a click marks a spot as saturated",
         [](Session& session) {
             ProveMarkTool(session, "MarkGesaettigte", [](const GelDocument& document) {
                 return document.Spots.SpotFlag[2] == 1;
             });
         }},
        {"MarkDruck", "a click marks a spot for printing",
         [](Session& session) {
             ProveMarkTool(session, "MarkDruck", [](const GelDocument& document) {
                 return document.Spots.SpotPrint[2] == 1;
             });
         }},
        {"MarkEichspots", "a click marks a calibration spot",
         [](Session& session) {
             ProveMarkTool(session, "MarkEichspots", [](const GelDocument& document) {
                 return document.Spots.SpotCalib[2] == 1;
             });
         }},
        {"MarkPiMol", "a click takes the pI and molecular weight entered in the dialog",
         [](Session& session) {
             // The runner fills the pI and molecular weight fields with 6.25 and 52000 and presses
             // OK; the mark check then wants exactly these values on spot 2.
             session.win->SetDialogRunner([](QDialog& dialog) {
                 auto* form = qobject_cast<TPiForm*>(&dialog);
                 form->PIEdit()->setText("6.25");
                 form->MolEdit()->setText("52000");
                 form->OkButtonClick();
                 return form->result();
             });
             ProveMarkTool(session, "MarkPiMol", [](const GelDocument& document) {
                 return document.Spots.SpotPI[2] == 6.25f && document.Spots.SpotMW[2] == 52000.0f;
             });
         }},
        {"DelGesaettigte", "confirmed, every saturated mark of the gel is cleared",
         [](Session& session) {
             ProveClearAll(session, "DelGesaettigte", MarkKind::Saturated);
         }},
        {"DelDruck", "confirmed, every print mark of the gel is cleared",
         [](Session& session) { ProveClearAll(session, "DelDruck", MarkKind::Print); }},
        {"DelEichspots", "confirmed, every calibration mark of the gel is cleared",
         [](Session& session) { ProveClearAll(session, "DelEichspots", MarkKind::Calibration); }},
        {"DelPiMol", "confirmed, every pI and molecular weight of the gel is cleared",
         [](Session& session) { ProveClearAll(session, "DelPiMol", MarkKind::Marker); }},
        {"Deutsch", "the texts come from the German file",
         [](Session& session) {
             session.Trigger("Deutsch");
             QCOMPARE(session.win->Lookup("Vergrößerung"), QString("Vergrößerung"));
         }},
        {"Englisch", "the texts come from the English file again",
         [](Session& session) {
             // German is switched on first, so switching back to English can be observed.
             session.win->DeutschExecute();
             session.Trigger("Englisch");
             QCOMPARE(session.win->Lookup("Vergrößerung"), QString("Zoom"));
         }},
    };
}

// Finds a proof by command name with a linear scan and returns the first match, or null when the
// name has no proof.
const CommandProof* FindProof(const std::vector<CommandProof>& proofs, const QString& command) {
    for (const CommandProof& proof : proofs) {
        if (command == proof.Command) {
            return &proof;
        }
    }
    return nullptr;
}

}  // namespace

class CommandEffectsTest : public QObject {
    Q_OBJECT

private slots:
    // Adds one row per proof and then one per pending command, with an empty text for the pending
    // ones; a name in both lists would give two rows of the same name.
    void commandDoesWhatItSays_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shows");
        for (const CommandProof& proof : Proofs()) {
            QTest::newRow(proof.Command) << QString(proof.Command) << QString(proof.Shows);
        }
        for (const QString& command : PendingCommands) {
            QTest::newRow(qPrintable(command)) << command << QString();
        }
    }

    void commandDoesWhatItSays() {
        QFETCH(QString, command);
        QFETCH(QString, shows);
        // The vector is kept in a local, since the pointer FindProof returns points into it.
        const std::vector<CommandProof> proofs = Proofs();
        const CommandProof* proof = FindProof(proofs, command);
        // A pending command has no proof, so its row is skipped and not failed.
        if (proof == nullptr) {
            QSKIP("pending: its feature is not built yet");
        }
        Session session;
        proof->Check(session);
        // When the check has failed, the row's text is printed, saying what the command should
        // have shown.
        if (QTest::currentTestFailed()) {
            qWarning("%s should show: %s", qPrintable(command), qPrintable(shows));
        }
    }

    // A command of the table needs a proof or a place in PendingCommands, never both.
    void everyCommandIsProvedOrPending() {
        // Three rules: each command of the table is either proved or pending, never both; each
        // proof names a command of the table; each pending name is in the table and listed once.
        const std::vector<CommandProof> proofs = Proofs();
        for (const CommandInfo& info : Commands()) {
            const bool proved = FindProof(proofs, info.Name) != nullptr;
            const bool pending = PendingCommands.contains(info.Name);
            QVERIFY2(proved || pending,
                     qPrintable(QString("%1 has no proof and is not pending").arg(info.Name)));
            QVERIFY2(
                !(proved && pending),
                qPrintable(QString("%1 is proved: take it out of PendingCommands").arg(info.Name)));
        }
        // A proof for a name not in the table, for example one misspelt, would otherwise never be
        // checked against the table.
        for (const CommandProof& proof : proofs) {
            QVERIFY2(FindCommand(proof.Command) != nullptr, proof.Command);
        }
        for (const QString& command : PendingCommands) {
            QVERIFY2(FindCommand(command.toStdString()) != nullptr, qPrintable(command));
            // A name listed twice would give two data rows of the same name.
            QCOMPARE(PendingCommands.count(command), 1);
        }
    }
};

// Creates the application object the windows need and runs every slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CommandEffectsTest)
#include "tst_CommandEffects.moc"
