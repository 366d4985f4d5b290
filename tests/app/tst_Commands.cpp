// Command enabling, tool modes, shortcuts, option toggles and hints of the main window.

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "app/GelImage.h"
#include "app/SpotWin.h"
#include "app/StatusPanel.h"
#include "app/ToolCursors.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// The states the enabling is checked in: no gel, a gel, a matchset with a gel, an empty
// matchset. Patterns list the expected enabled flags in this order.
enum State { NoGel, Gel, SetWithGel, SetWithoutGel };

// Builds one of the four states on a fresh window: a 40 by 30 gel is added only for Gel and
// SetWithGel, the matchset flag is set only for the two set states, and UpDateSpeed then refreshes
// the enabling. For example, SetWithoutGel adds no gel, sets IsOpen to true and calls
// UpDateSpeed(false, Tool::None), while Gel calls UpDateSpeed(true, Tool::AnalyseZeigen).
void Enter(TMainWin& win, State state) {
    if (state == Gel || state == SetWithGel) {
        win.AddGelWindow(MakeGel(40, 30));
    }
    win.Documents().Matchset.IsOpen = state == SetWithGel || state == SetWithoutGel;
    const bool docOpen = state == Gel || state == SetWithGel;
    win.UpDateSpeed(docOpen, docOpen ? Tool::AnalyseZeigen : Tool::None);
}

// Number 0 stands for the plain arrow cursor. Any other number is compared with ToolCursor(number)
// by shape, hot spot and the pixmap's pixels, because two bitmap cursors built apart are never the
// same object.
bool SameCursor(const QCursor& shown, int number) {
    if (number == 0) {
        return shown.shape() == Qt::ArrowCursor;
    }
    const QCursor expected = ToolCursor(number);
    return shown.shape() == Qt::BitmapCursor && shown.hotSpot() == expected.hotSpot() &&
           shown.pixmap().toImage() == expected.pixmap().toImage();
}

// Which command is enabled in which state, as the command table says.
std::vector<std::pair<const char*, const char*>> EnablingTable() {
    // Each row pairs a four-character pattern with an action name. The character at index s is the
    // expected enabled flag in State s, so "1100" for Oeffnen means enabled with no gel and with a
    // gel, and disabled in both matchset states.
    std::vector<std::pair<const char*, const char*>> table;
    // Appends one row per name, all sharing the same pattern, so a group of commands with the same
    // enabling is written once.
    const auto rows = [&table](const char* pattern, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            table.emplace_back(pattern, name);
        }
    };
    rows("1111",
         {"NeuesMatchset", "MatchsetOeffnen", "DruckerEinrichten", "Beenden", "SymbolleisteDatei",
          "SymbolleisteEdit", "SymbolleisteZoom", "SymbolleisteAnsicht", "Statuszeile",
          "Durchlicht", "AutoContrast", "AutoBright", "Deutsch", "Englisch"});
    rows("1100", {"Oeffnen"});
    rows("0100", {"DateiSichern", "DateiAlleSichern", "BMPSichern", "MAPSichern", "WMFSichern"});
    rows("0011", {"MatchsetSichern", "MatchsetSichernUnter", "MatchsetSchliessen",
                  "BildHinzufuegen", "ZoomInAll", "LandmarksSetzen", "SpotsAusschliessen",
                  "ManuellesMatching", "Spotgraphen", "AutomatischesMatching", "MatchingLoeschen"});
    rows("0010", {"GraphenDrucken"});
    // No scanner source manager is present.
    rows("0000", {"Scannen", "QuelleWaehlen", "Kalibrieren"});
    rows("0110", {"BildInfo",
                  "BildAttribute",
                  "ListeDrucken",
                  "ListeVonMarkierten",
                  "BildDrucken",
                  "Undo",
                  "Kopieren",
                  "Drehen180",
                  "Drehen90imUZS",
                  "Drehen90gegenUZS",
                  "HorizontalSpiegeln",
                  "VertikalSpiegeln",
                  "HintergrundEntfernen",
                  "ZoomIn",
                  "ZoomNormal",
                  "ZoomOut",
                  "KontrastErhoehen",
                  "KontrastNormal",
                  "KontrastVerringern",
                  "HellErhoehen",
                  "HellNormal",
                  "HellVerringern",
                  "Quantisierung",
                  "AnalyseZeigen",
                  "SpotSuchen",
                  "Intensitaetsprofil",
                  "ShrinkAndGrow",
                  "EditTrennen",
                  "EditVerbind",
                  "EditNeu",
                  "EditLoeschen",
                  "EditZauber",
                  "BereichLoeschen",
                  "MarkGesaettigte",
                  "MarkDruck",
                  "MarkEichspots",
                  "MarkPiMol",
                  "DelGesaettigte",
                  "DelDruck",
                  "DelEichspots",
                  "DelPiMol",
                  "WindowCascade",
                  "WindowTileHorizontal",
                  "WindowTileVertical",
                  "WindowArrange",
                  "WindowClose",
                  "WindowMinimizeAll"});
    // The table is returned by value and rebuilt on each call; enabling_data and
    // everyActionIsACommandOfTheTable each call it.
    return table;
}

// The checkable tool-mode commands; toolModes expects exactly the one named in its "checked"
// column to be checked and every other one unchecked.
QStringList ModeCommands() {
    return {"AnalyseZeigen",      "EditLoeschen",      "BereichLoeschen",    "EditVerbind",
            "EditTrennen",        "EditNeu",           "Intensitaetsprofil", "MarkGesaettigte",
            "MarkDruck",          "MarkEichspots",     "MarkPiMol",          "LandmarksSetzen",
            "SpotsAusschliessen", "ManuellesMatching", "Spotgraphen",        "EditZauber"};
}

// The edit toolbar's mode buttons; an empty "pressed" value in toolModes means none of them may be
// checked.
QStringList EditButtons() {
    return {"SpeedZeigen", "SpeedLoeschen",           "SpeedVerbind",  "SpeedTrennen", "SpeedNeu",
            "SpeedZauber", "SpeedIntensitaetsprofil", "SpeedBLoeschen"};
}

}  // namespace

// Each private slot below runs as a test; slots ending in _data supply the rows for the slot of
// the same name, which then runs once per row.
class CommandsTest : public QObject {
    Q_OBJECT

private:
    // Its path is handed to every window as the data directory; it is a member, so all windows
    // made by one test object share it.
    TempDir dataDir_;
    // One scripted user interface serves every window; NewWindow attaches it by address, so it
    // must outlive those windows.
    ScriptedUserInterface ui_;

    std::unique_ptr<TMainWin> NewWindow() {
        // The window takes the directory as a QString, so the path is converted through
        // std::string first.
        auto win = std::make_unique<TMainWin>(QString::fromStdString(dataDir_.Path().string()));
        win->SetUserInterface(&ui_);
        return win;
    }

private slots:
    // One row per table entry, named after the action, so a failure names the command directly.
    void enabling_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("pattern");  // NoGel, Gel, SetWithGel, SetWithoutGel
        for (const auto& [pattern, name] : EnablingTable()) {
            QTest::newRow(name) << QString(name) << QString(pattern);
        }
    }

    // Runs for every row of enabling_data.
    void enabling() {
        QFETCH(QString, action);
        QFETCH(QString, pattern);
        // The states are listed in enum order, which is what lets pattern[state] pick the right
        // character.
        for (const State state : {NoGel, Gel, SetWithGel, SetWithoutGel}) {
            // A new window for each state keeps gels or the matchset flag from an earlier state
            // from changing the result.
            auto win = NewWindow();
            Enter(*win, state);
            QAction* command = win->Action(action);
            // A name in the table with no matching action fails here with that name, instead of
            // crashing on a null pointer.
            QVERIFY2(command != nullptr, qPrintable(action));
            // Example: for "0011" and Gel (value 1), pattern[1] is '0', so the command must be
            // disabled.
            QCOMPARE(command->isEnabled(), pattern[state] == '1');
        }
    }

    // Checks the table against the window in the other direction: every child of ActionList1 must
    // have a row, and Action(name) must return that same child. Adding a command without adding it
    // to the table makes this fail.
    void everyActionIsACommandOfTheTable() {
        auto win = NewWindow();
        QObject* actionList = win->findChild<QObject*>("ActionList1");
        QVERIFY(actionList != nullptr);
        QStringList tableNames;
        for (const auto& row : EnablingTable()) {
            tableNames << row.second;
        }
        for (QObject* child : actionList->children()) {
            QVERIFY2(tableNames.contains(child->objectName()), qPrintable(child->objectName()));
            QCOMPARE(win->Action(child->objectName()), child);
        }
        // A few attributes are spot-checked: menu text with its accelerator, the category property
        // and two shortcuts.
        QCOMPARE(win->Action("Oeffnen")->text(), QString("Bild &öffnen"));
        QCOMPARE(win->Action("ZoomIn")->property("category").toString(), QString("Ansicht"));
        QCOMPARE(win->Action("BildDrucken")->shortcut(), QKeySequence("Ctrl+P"));
        QCOMPARE(win->Action("HellNormal")->shortcut(), QKeySequence("Ctrl+B"));
    }

    // An empty button column means the command has no toolbar button to check.
    void menuItemsAndButtonsMirrorTheirCommand_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("button");
        QTest::newRow("open") << "Oeffnen"
                              << "MainWin.MainMenu.Datei.Bildoeffnen1"
                              << "SpeedOeffnen";
        QTest::newRow("save") << "DateiSichern"
                              << "MainWin.MainMenu.Datei.Bildsichern1"
                              << "SpeedSichern";
        QTest::newRow("submenu item") << "BMPSichern"
                                      << "MainWin.MainMenu.Datei.Bildsichernunter1.BMPSichern1"
                                      << "";
        QTest::newRow("print") << "BildDrucken"
                               << "MainWin.MainMenu.Datei.Drucken1.Bilddrucken1"
                               << "SpeedBildDrucken";
        QTest::newRow("zoom") << "ZoomOut"
                              << "MainWin.MainMenu.Ansicht.Verkleinern1"
                              << "SpeedZoomOut";
        QTest::newRow("tool") << "EditLoeschen"
                              << "MainWin.MainMenu.SpotEditor.Loeschen1"
                              << "SpeedLoeschen";
        QTest::newRow("matching") << "LandmarksSetzen"
                                  << "MainWin.MainMenu.Matching.Landmarkssetzen1"
                                  << "";
    }

    void menuItemsAndButtonsMirrorTheirCommand() {
        QFETCH(QString, action);
        QFETCH(QString, menuItem);
        QFETCH(QString, button);
        // SetWithoutGel is not run; in the other three states the menu item and button must follow
        // the command's own enabled flag, whatever that flag is.
        for (const State state : {NoGel, Gel, SetWithGel}) {
            auto win = NewWindow();
            Enter(*win, state);
            const bool enabled = win->Action(action)->isEnabled();
            // FindByPath walks the dotted object-name path from the window down to the menu item.
            auto* item = qobject_cast<QAction*>(FindByPath(win.get(), menuItem));
            QVERIFY2(item != nullptr, qPrintable(menuItem));
            QCOMPARE(item->isEnabled(), enabled);
            if (!button.isEmpty()) {
                auto* speed = win->findChild<QToolButton*>(button);
                QVERIFY(speed != nullptr);
                QCOMPARE(speed->isEnabled(), enabled);
            }
        }
    }

    // In the cursor column, 0 means the arrow, and -1 means the mode does not set a cursor, so the
    // join cursor 3 set beforehand must still show.
    void toolModes_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("pressed");  // empty: no button pressed
        QTest::addColumn<int>("cursor");       // -1: the cursor stays as it was
        QTest::newRow("show") << "AnalyseZeigen" << int(Tool::AnalyseZeigen) << "AnalyseZeigen"
                              << "SpeedZeigen" << 1;
        QTest::newRow("search") << "SpotSuchen" << int(Tool::AnalyseZeigen) << "AnalyseZeigen"
                                << "SpeedZeigen" << 1;
        QTest::newRow("delete") << "EditLoeschen" << int(Tool::EditLoeschen) << "EditLoeschen"
                                << "SpeedLoeschen" << 2;
        QTest::newRow("area") << "BereichLoeschen" << int(Tool::BereichLoeschen)
                              << "BereichLoeschen"
                              << "" << 2;
        QTest::newRow("join") << "EditVerbind" << int(Tool::EditVerbind) << "EditVerbind"
                              << "SpeedVerbind" << 3;
        QTest::newRow("split") << "EditTrennen" << int(Tool::EditTrennen) << "EditTrennen"
                               << "SpeedTrennen" << 4;
        QTest::newRow("add") << "EditNeu" << int(Tool::EditNeu) << "EditNeu"
                             << "SpeedNeu" << 5;
        QTest::newRow("profile") << "Intensitaetsprofil" << int(Tool::Intensitaetsprofil)
                                 << "Intensitaetsprofil"
                                 << "SpeedIntensitaetsprofil" << 6;
        QTest::newRow("saturated")
            << "MarkGesaettigte" << int(Tool::MarkGesaettigte) << "MarkGesaettigte"
            << "" << 7;
        QTest::newRow("print") << "MarkDruck" << int(Tool::MarkDruck) << "MarkDruck"
                               << "" << 8;
        QTest::newRow("calibration")
            << "MarkEichspots" << int(Tool::MarkEichspots) << "MarkEichspots"
            << "" << 9;
        QTest::newRow("pi mw") << "MarkPiMol" << int(Tool::MarkPiMol) << "MarkPiMol"
                               << "" << 10;
        QTest::newRow("landmarks")
            << "LandmarksSetzen" << int(Tool::LandmarksSetzen) << "LandmarksSetzen"
            << "" << -1;
        QTest::newRow("exclude") << "SpotsAusschliessen" << int(Tool::SpotsAusschliessen)
                                 << "SpotsAusschliessen"
                                 << "" << 0;
        QTest::newRow("manual") << "ManuellesMatching" << int(Tool::ManuellesMatching)
                                << "ManuellesMatching"
                                << "" << -1;
        QTest::newRow("graphs") << "Spotgraphen" << int(Tool::Spotgraphen) << "Spotgraphen"
                                << "" << -1;
        QTest::newRow("wand") << "EditZauber" << int(Tool::EditZauber) << "EditZauber"
                              << "SpeedZauber" << 2;
    }

    // Runs once per row of toolModes_data.
    void toolModes() {
        QFETCH(QString, action);
        QFETCH(int, mode);
        QFETCH(QString, checked);
        QFETCH(QString, pressed);
        QFETCH(int, cursor);
        auto win = NewWindow();
        // SetWithGel enables both the gel commands and the matching commands, so every mode in the
        // table can be triggered.
        Enter(*win, SetWithGel);
        // A second gel: the cursor goes to every gel window.
        win->AddGelWindow(MakeGel(20, 20));
        // Join first, so that a mode which leaves the cursor alone shows the join cursor.
        win->Action("EditVerbind")->trigger();
        // SpotSuchen is expected to end in the AnalyseZeigen mode with SpeedZeigen pressed, so two
        // commands can lead to one mode.
        win->Action(action)->trigger();

        QCOMPARE(int(win->ToolMode()), mode);
        // Exactly one mode command may be checked; a mode that leaves the previous check mark on
        // EditVerbind fails here.
        for (const QString& command : ModeCommands()) {
            QCOMPARE(win->Action(command)->isChecked(), command == checked);
        }
        for (const QString& name : EditButtons()) {
            QCOMPARE(win->findChild<QToolButton*>(name)->isChecked(), name == pressed);
        }
        for (TSpotWin* gel : win->GelWindows()) {
            // Example: for "landmarks" the cursor is -1, so each gel window must still show cursor
            // 3 from the EditVerbind trigger.
            QVERIFY(SameCursor(gel->Image()->cursor(), cursor < 0 ? 3 : cursor));
        }
        // One gel comes from Enter and one from AddGelWindow; a mode switch must not open or close
        // gel windows.
        QCOMPARE(win->GelWindows().size(), 2);
    }

    // A mode button clicked a second time must not toggle itself off, so the mode, the button and
    // the command all stay on EditLoeschen.
    void clickingThePressedButtonKeepsItsMode() {
        auto win = NewWindow();
        Enter(*win, Gel);
        auto* erase = win->findChild<QToolButton*>("SpeedLoeschen");
        erase->click();
        QCOMPARE(int(win->ToolMode()), int(Tool::EditLoeschen));
        erase->click();
        QCOMPARE(int(win->ToolMode()), int(Tool::EditLoeschen));
        QVERIFY(erase->isChecked());
        QVERIFY(win->Action("EditLoeschen")->isChecked());

        // The menu item of the checked mode keeps its check mark when chosen again.
        auto* item =
            qobject_cast<QAction*>(FindByPath(win.get(), "MainWin.MainMenu.SpotEditor.Loeschen1"));
        // Triggering an already checked menu item must also leave it checked and the mode
        // unchanged.
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(win->Action("EditLoeschen")->isChecked());
        QCOMPARE(int(win->ToolMode()), int(Tool::EditLoeschen));
    }

    void cursorsSevenAndNineAreTheSamePicture() {
        // Cursors 7 and 9 must have identical pictures; in toolModes they belong to
        // MarkGesaettigte and MarkEichspots, so the two modes show the same cursor.
        QCOMPARE(ToolCursor(7).pixmap().toImage(), ToolCursor(9).pixmap().toImage());
        // Every other pair with a < b must differ, so a cursor copied by mistake is caught. The
        // pair (7, 9) is the one exception and is skipped.
        for (int a = 1; a <= ToolCursorCount; ++a) {
            for (int b = a + 1; b <= ToolCursorCount; ++b) {
                if (a == 7 && b == 9) {
                    continue;
                }
                QVERIFY2(ToolCursor(a).pixmap().toImage() != ToolCursor(b).pixmap().toImage(),
                         qPrintable(QString("%1 %2").arg(a).arg(b)));
            }
        }
    }

    // After a mode is chosen and UpDateSpeed(false, Tool::None) runs, the mode goes to None and
    // the command is disabled, but the toolbar button keeps its checked state.
    void closingTheLastGelLeavesTheCheckMarks() {
        auto win = NewWindow();
        Enter(*win, Gel);
        win->Action("EditNeu")->trigger();
        win->UpDateSpeed(false, Tool::None);
        QCOMPARE(int(win->ToolMode()), int(Tool::None));
        QVERIFY(!win->Action("EditNeu")->isEnabled());
        QVERIFY(win->findChild<QToolButton*>("SpeedNeu")->isChecked());
    }

    void shortcutFiresOnce() {
        auto win = NewWindow();
        // The window must be shown and active before the key clicks, or the shortcuts are not
        // delivered to it.
        win->show();
        QVERIFY(QTest::qWaitForWindowActive(win.get()));
        Enter(*win, Gel);
        TSpotWin* gel = win->ActiveGel();
        QVERIFY(gel != nullptr);
        QTest::keyClick(win.get(), Qt::Key_R, Qt::ControlModifier);
        // One Ctrl+R must take the zoom to exactly 1.5; if the key fired more than once, the zoom
        // would end at another value.
        QCOMPARE(gel->View().Zoom, 1.5f);
        QTest::keyClick(win.get(), Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Z must bring the zoom back to 1.0.
        QCOMPARE(gel->View().Zoom, 1.0f);
    }

    // Each option command is paired with the widget it shows or hides; Statuszeile controls
    // BottomPanel, not a toolbar.
    void optionTogglesShowAndHideTheBars_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("bar");
        QTest::newRow("file") << "SymbolleisteDatei"
                              << "ToolBarDatei";
        QTest::newRow("edit") << "SymbolleisteEdit"
                              << "ToolBarEdit";
        QTest::newRow("zoom") << "SymbolleisteZoom"
                              << "ToolBarZoom";
        QTest::newRow("view") << "SymbolleisteAnsicht"
                              << "ToolBarAnsicht";
        QTest::newRow("status") << "Statuszeile"
                                << "BottomPanel";
    }

    void optionTogglesShowAndHideTheBars() {
        QFETCH(QString, action);
        QFETCH(QString, bar);
        auto win = NewWindow();
        // isVisible is only true once the window is shown, so the bars are checked on a shown
        // window.
        win->show();
        auto* widget = win->findChild<QWidget*>(bar);
        QVERIFY(widget != nullptr);
        QVERIFY(widget->isVisible());
        QVERIFY(win->Action(action)->isChecked());
        // Each trigger flips both the widget's visibility and the command's check mark, and the
        // second trigger restores both.
        win->Action(action)->trigger();
        QVERIFY(!widget->isVisible());
        QVERIFY(!win->Action(action)->isChecked());
        win->Action(action)->trigger();
        QVERIFY(widget->isVisible());
    }

    void plainOptionsOnlyToggle() {
        auto win = NewWindow();
        // SetWithoutGel is chosen because ZoomInAll's pattern "0011" enables it only in matchset
        // states, and an action that is not enabled does not toggle when triggered.
        Enter(*win, SetWithoutGel);
        QVERIFY(win->Action("Durchlicht")->isChecked());
        // These options only flip their own check mark; the test checks nothing else about them.
        for (const char* option : {"Durchlicht", "AutoContrast", "AutoBright", "ZoomInAll"}) {
            const bool before = win->Action(option)->isChecked();
            win->Action(option)->trigger();
            QCOMPARE(win->Action(option)->isChecked(), !before);
        }
    }

    void hintsSplitIntoToolTipAndStatusLine() {
        auto win = NewWindow();
        auto* open = win->findChild<QToolButton*>("SpeedOeffnen");
        // The button's tool tip holds only the short name, and the longer hint is kept for the
        // status line.
        QCOMPARE(open->toolTip(), QString("Öffnen"));
        QStatusTipEvent buttonTip(open->statusTip());
        // The status tip is sent as an event to the button, and the window must show its text in
        // Panel1.
        QCoreApplication::sendEvent(open, &buttonTip);
        QCOMPARE(win->Panel1()->text(), QString("Öffnet ein BMP-File"));

        auto* item =
            qobject_cast<QAction*>(FindByPath(win.get(), "MainWin.MainMenu.Ansicht.Vergroessern1"));
        // A menu item's hint must also end up in Panel1, and the status bar's own message area
        // must stay empty.
        item->showStatusText(win->menuBar());
        QCOMPARE(win->Panel1()->text(), QString("Vergrößert die Ansicht"));
        QVERIFY(win->statusBar()->currentMessage().isEmpty());
    }

    void statusLineLayout() {
        auto win = NewWindow();
        // The status line panels have fixed widths: 220, 123 and 185 pixels.
        QCOMPARE(win->Panel1()->width(), 220);
        QCOMPARE(win->Gauge()->width(), 123);
        QCOMPARE(win->Panel3()->width(), 185);
        // The gauge starts hidden; SetGauge shows it with the given value and HideGauge hides it
        // again.
        QVERIFY(win->Gauge()->isHidden());
        win->StatusLine().SetGauge(40);
        QVERIFY(!win->Gauge()->isHidden());
        QCOMPARE(win->Gauge()->value(), 40);
        win->StatusLine().HideGauge();
        QVERIFY(win->Gauge()->isHidden());
        // Both "\r\n" and a lone "\r" become "\n", so "a\r\nb\rc" is stored as "a\nb\nc".
        win->StatusLine().SetStatus(Message::Text("a\r\nb\rc"));
        QCOMPARE(win->Panel1()->text(), QString("a\nb\nc"));
    }

    // A hint longer than the panel is cut with an ellipsis, not in the middle of a word
    // without a sign; the tool tip over the panel shows it whole.
    void longStatusTextsAreElided() {
        auto win = NewWindow();
        // The window is shown and exposed so the panel has its real width before the text is
        // measured for eliding.
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        auto* panel = qobject_cast<TStatusPanel*>(win->Panel1());
        QVERIFY(panel != nullptr);
        const QString whole = "Saves the active image with its segmentation file and spot list";
        QStatusTipEvent tip(whole);
        // The status tip is sent to the main window, not to the panel; text() still returns the
        // whole string while IsElided reports the cut.
        QCoreApplication::sendEvent(win.get(), &tip);
        QCOMPARE(panel->text(), whole);
        QVERIFY(panel->IsElided());
        const QString shown = panel->ShownText();
        // Either the single ellipsis character U+2026 or three dots counts as the sign of the cut.
        QVERIFY2(shown.endsWith(QChar(0x2026)) || shown.endsWith("..."), qPrintable(shown));
        QString kept = shown;
        // The ellipsis is removed (one character or three) so that what is left can be compared
        // with the start of the whole text.
        kept.chop(shown.endsWith(QChar(0x2026)) ? 1 : 3);
        // More than ten characters must remain, and they must be the start of the whole text, so
        // the cut comes at the end and not in the middle.
        QVERIFY(kept.size() > 10);
        QVERIFY(whole.startsWith(kept));
        // The elided text, ellipsis included, must fit within the panel's contents width.
        QVERIFY(panel->fontMetrics().horizontalAdvance(shown) <= panel->contentsRect().width());

        const QPoint inside(10, panel->height() / 2);
        // A tool-tip help event at a point inside the panel is sent to the panel itself, with the
        // matching global position.
        QHelpEvent help(QEvent::ToolTip, inside, panel->mapToGlobal(inside));
        QCoreApplication::sendEvent(panel, &help);
        // QTRY_COMPARE keeps retrying until the tool tip shows the whole text.
        QTRY_COMPARE(QToolTip::text(), whole);
        // The tip is hidden so it cannot stay open during later tests.
        QToolTip::hideText();

        // A text that fits is shown as it is, on one line.
        win->StatusLine().SetStatus(Message::Text("Segmenting\r\n42 %"));
        QVERIFY(!panel->IsElided());
        // The stored text keeps its line break, but the shown text puts it on one line with a
        // space instead, giving "Segmenting 42 %".
        QCOMPARE(panel->ShownText(), QString("Segmenting 42 %"));
    }
};

// Creates the application object and runs every private slot of CommandsTest. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CommandsTest)
#include "tst_Commands.moc"
