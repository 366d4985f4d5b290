// What each command of the command table does when it is chosen: one row per command with
// the check that proves it. A command whose feature is not built yet is listed in
// PendingCommands instead; a command of the table in neither place fails
// everyCommandIsProvedOrPending, so a new command comes with its proof.

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandTable.h"
#include "app/HistoWin.h"
#include "app/SpotWin.h"
#include "document/DemoGel.h"
#include "document/SegFile.h"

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
    // matchsets and matching
    "NeuesMatchset",
    "MatchsetOeffnen",
    "MatchsetSichern",
    "MatchsetSichernUnter",
    "MatchsetSchliessen",
    "BildHinzufuegen",
    "LandmarksSetzen",
    "SpotsAusschliessen",
    "ManuellesMatching",
    "Spotgraphen",
    "AutomatischesMatching",
    "MatchingLoeschen",
    // the image attributes dialog
    "BildAttribute",
    // scanning
    "Scannen",
    "QuelleWaehlen",
    // printing
    "ListeDrucken",
    "ListeVonMarkierten",
    "BildDrucken",
    "GraphenDrucken",
    "DruckerEinrichten",
    // transforms, undo and the clipboard
    "Undo",
    "Kopieren",
    "Drehen180",
    "Drehen90imUZS",
    "Drehen90gegenUZS",
    "HorizontalSpiegeln",
    "VertikalSpiegeln",
    // background removal, shrink and grow
    "HintergrundEntfernen",
    "ShrinkAndGrow",
    // the spot info and spot search windows
    "AnalyseZeigen",
    "SpotSuchen",
    // clicks of the editing tools
    "EditTrennen",
    "EditVerbind",
    "EditNeu",
    "EditLoeschen",
    "EditZauber",
    "BereichLoeschen",
    // marks
    "MarkGesaettigte",
    "MarkDruck",
    "MarkEichspots",
    "MarkPiMol",
    "DelGesaettigte",
    "DelDruck",
    "DelEichspots",
    "DelPiMol",
};

// A shown main window in English with gels opened from files of a temporary folder.
class Bench {
public:
    Bench() {
        WriteLanguageFile(dataDir_.File("Gelmira-DE.txt"), "Vergrößerung = Vergrößerung");
        win = StartedMainWindow(dataDir_, ui, "Vergrößerung = Zoom");
        win->resize(900, 700);
        win->show();
    }

    // Writes a demo gel of the given size and opens it; the new window is the active one.
    TSpotWin* OpenGel(const std::string& name, int width = 120, int height = 100) {
        const std::string path = GelPath(name);
        SaveBmp(path, MakeDemoGel(width, height));
        if (!win->OpenImage(QString::fromStdString(path))) {
            return nullptr;
        }
        // The new gel has no analysis file yet, which opening may mention.
        ui.Asked.clear();
        return win->ActiveGel();
    }

    std::string GelPath(const std::string& name) const { return gelDir_.File(name); }
    void Trigger(const char* command) { win->Action(command)->trigger(); }

    ScriptedUserInterface ui;
    std::unique_ptr<TMainWin> win;

private:
    TempDir dataDir_;
    TempDir gelDir_;
};

struct CommandProof {
    const char* Command;
    const char* Shows;  // what the check shows
    std::function<void(Bench&)> Check;
};

void ProveZoom(Bench& bench, const char* command, int startPercent, float expected) {
    TSpotWin* gel = bench.OpenGel("gel.bmp");
    QVERIFY(gel->NewZoom(startPercent));
    bench.Trigger(command);
    QCOMPARE(gel->Document().Zoom, expected);
}

// `step` 0: the command sets the normal value.
void ProveView(Bench& bench, const char* command, int32_t GelDocument::*setting,
               int32_t GelDocument::*normal, int32_t step) {
    TSpotWin* gel = bench.OpenGel("gel.bmp");
    GelDocument& document = gel->Document();
    document.*setting = document.*normal + 7;
    const int32_t expected = step == 0 ? document.*normal : document.*setting + step;
    bench.Trigger(command);
    QCOMPARE(document.*setting, expected);
}

void ProveBar(Bench& bench, const char* command, const char* bar) {
    auto* widget = bench.win->findChild<QWidget*>(bar);
    QVERIFY(widget != nullptr && widget->isVisible());
    bench.Trigger(command);
    QVERIFY(!widget->isVisible());
}

void ProveToggle(Bench& bench, const char* command) {
    const bool before = bench.win->Action(command)->isChecked();
    bench.Trigger(command);
    QCOMPARE(bench.win->Action(command)->isChecked(), !before);
}

// Gels larger than the workspace, so that no window is narrowed to its picture.
QList<QMdiSubWindow*> TwoGelWindows(Bench& bench) {
    bench.OpenGel("a.bmp", 1000, 800);
    bench.OpenGel("b.bmp", 1000, 800);
    return bench.win->Workspace()->subWindowList(QMdiArea::CreationOrder);
}

std::vector<CommandProof> Proofs() {
    return {
        {"Oeffnen", "the chosen file opens in a new gel window",
         [](Bench& bench) {
             const std::string path = bench.GelPath("chosen.bmp");
             SaveBmp(path, MakeDemoGel(80, 60));
             bench.win->SetFileChooser(
                 [&path](const TFileDialog&) { return QString::fromStdString(path); });
             bench.Trigger("Oeffnen");
             QCOMPARE(bench.win->GelWindows().size(), 1);
             QCOMPARE(bench.win->ActiveGel()->Document().ImgWidth, 80);
         }},
        {"DateiSichern", "the active gel's analysis file is written",
         [](Bench& bench) {
             bench.OpenGel("gel.bmp");
             const QString seg = QString::fromStdString(SegFileName(bench.GelPath("gel.bmp")));
             QVERIFY(!QFileInfo::exists(seg));
             bench.Trigger("DateiSichern");
             QVERIFY(QFileInfo::exists(seg));
         }},
        {"DateiAlleSichern", "every gel's analysis file is written",
         [](Bench& bench) {
             bench.OpenGel("a.bmp");
             bench.OpenGel("b.bmp");
             bench.Trigger("DateiAlleSichern");
             for (const char* name : {"a.bmp", "b.bmp"}) {
                 QVERIFY(
                     QFileInfo::exists(QString::fromStdString(SegFileName(bench.GelPath(name)))));
             }
         }},
        {"BildInfo", "an information box about the active gel",
         [](Bench& bench) {
             bench.OpenGel("gel.bmp");
             bench.Trigger("BildInfo");
             QCOMPARE(bench.ui.Asked.size(), std::size_t{1});
             QCOMPARE(bench.ui.Asked[0].IconKind, Icon::Information);
         }},
        {"Kalibrieren", "nothing, by design: no menu entry, disabled without a scanner",
         [](Bench& bench) {
             bench.OpenGel("gel.bmp");
             QVERIFY(!bench.win->Action("Kalibrieren")->isEnabled());
             for (QAction* item : bench.win->menuBar()->findChildren<QAction*>()) {
                 QVERIFY(!item->text().startsWith("Kalibrieren"));
             }
         }},
        {"Beenden", "the main window closes",
         [](Bench& bench) {
             bench.OpenGel("gel.bmp");
             bench.Trigger("Beenden");
             QVERIFY(!bench.win->isVisible());
         }},
        {"ZoomIn", "zoom 100 % goes to 150 %",
         [](Bench& bench) { ProveZoom(bench, "ZoomIn", 100, 1.5f); }},
        {"ZoomNormal", "zoom 300 % goes to 100 %",
         [](Bench& bench) { ProveZoom(bench, "ZoomNormal", 300, 1.0f); }},
        {"ZoomOut", "zoom 100 % goes to 75 %",
         [](Bench& bench) { ProveZoom(bench, "ZoomOut", 100, 0.75f); }},
        {"KontrastErhoehen", "contrast one step up",
         [](Bench& bench) {
             ProveView(bench, "KontrastErhoehen", &GelDocument::Contrast,
                       &GelDocument::ContrastNorm, ContrastStep);
         }},
        {"KontrastNormal", "contrast back to normal",
         [](Bench& bench) {
             ProveView(bench, "KontrastNormal", &GelDocument::Contrast, &GelDocument::ContrastNorm,
                       0);
         }},
        {"KontrastVerringern", "contrast one step down",
         [](Bench& bench) {
             ProveView(bench, "KontrastVerringern", &GelDocument::Contrast,
                       &GelDocument::ContrastNorm, -ContrastStep);
         }},
        {"HellErhoehen", "brightness one step up",
         [](Bench& bench) {
             ProveView(bench, "HellErhoehen", &GelDocument::Brightness,
                       &GelDocument::BrightnessNorm, BrightnessStep);
         }},
        {"HellNormal", "brightness back to normal",
         [](Bench& bench) {
             ProveView(bench, "HellNormal", &GelDocument::Brightness, &GelDocument::BrightnessNorm,
                       0);
         }},
        {"HellVerringern", "brightness one step down",
         [](Bench& bench) {
             ProveView(bench, "HellVerringern", &GelDocument::Brightness,
                       &GelDocument::BrightnessNorm, -BrightnessStep);
         }},
        {"Quantisierung", "the confirmed dialog finds the spots of the active gel",
         [](Bench& bench) {
             TSpotWin* gel = bench.OpenGel("gel.bmp", 200, 160);
             int shown = 0;
             bench.win->SetDialogRunner([&shown](QDialog&) {
                 ++shown;
                 return int(QDialog::Accepted);
             });
             bench.Trigger("Quantisierung");
             QCOMPARE(shown, 1);
             QVERIFY(gel->Document().QuantParams[RegionSet] != 0);
             QVERIFY(gel->Document().ExistingSpots() > 0);
         }},
        {"Intensitaetsprofil", "every gel shows its profile window",
         [](Bench& bench) {
             bench.OpenGel("a.bmp");
             bench.OpenGel("b.bmp");
             bench.Trigger("Intensitaetsprofil");
             for (TSpotWin* gel : bench.win->GelWindows()) {
                 QVERIFY(gel->ProfileWin() != nullptr && gel->ProfileWin()->isVisible());
             }
         }},
        {"ZoomInAll", "checked inside a matchset, zooming zooms every gel",
         [](Bench& bench) {
             TSpotWin* first = bench.OpenGel("a.bmp");
             TSpotWin* second = bench.OpenGel("b.bmp");
             bench.win->Matchset.IsOpen = true;
             bench.win->UpDateSpeed(true, 1);
             bench.Trigger("ZoomInAll");
             QVERIFY(bench.win->Action("ZoomInAll")->isChecked());
             bench.Trigger("ZoomIn");
             QCOMPARE(first->Document().Zoom, 1.5f);
             QCOMPARE(second->Document().Zoom, 1.5f);
         }},
        {"SymbolleisteDatei", "the file tool bar hides",
         [](Bench& bench) { ProveBar(bench, "SymbolleisteDatei", "ToolBarDatei"); }},
        {"SymbolleisteEdit", "the edit tool bar hides",
         [](Bench& bench) { ProveBar(bench, "SymbolleisteEdit", "ToolBarEdit"); }},
        {"SymbolleisteZoom", "the zoom tool bar hides",
         [](Bench& bench) { ProveBar(bench, "SymbolleisteZoom", "ToolBarZoom"); }},
        {"SymbolleisteAnsicht", "the view tool bar hides",
         [](Bench& bench) { ProveBar(bench, "SymbolleisteAnsicht", "ToolBarAnsicht"); }},
        {"Statuszeile", "the status line hides",
         [](Bench& bench) { ProveBar(bench, "Statuszeile", "BottomPanel"); }},
        // The three scanner options are preferences only: their check mark is what is kept.
        {"Durchlicht", "its check mark toggles",
         [](Bench& bench) { ProveToggle(bench, "Durchlicht"); }},
        {"AutoContrast", "its check mark toggles",
         [](Bench& bench) { ProveToggle(bench, "AutoContrast"); }},
        {"AutoBright", "its check mark toggles",
         [](Bench& bench) { ProveToggle(bench, "AutoBright"); }},
        {"WindowCascade", "side-by-side windows overlap, each lower than the one before",
         [](Bench& bench) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(bench);
             bench.Trigger("WindowTileVertical");
             QCOMPARE(windows[0]->y(), windows[1]->y());
             bench.Trigger("WindowCascade");
             QVERIFY(windows[0]->y() != windows[1]->y());
             QVERIFY(windows[0]->geometry().intersects(windows[1]->geometry()));
         }},
        {"WindowTileHorizontal", "the windows stand above each other, as wide as the workspace",
         [](Bench& bench) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(bench);
             bench.Trigger("WindowTileHorizontal");
             const int width = bench.win->Workspace()->viewport()->width();
             QCOMPARE(windows[0]->width(), width);
             QCOMPARE(windows[1]->width(), width);
             QCOMPARE(windows[1]->y(), windows[0]->geometry().bottom() + 1);
         }},
        {"WindowTileVertical", "the windows stand side by side, as high as the workspace",
         [](Bench& bench) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(bench);
             bench.Trigger("WindowTileVertical");
             const int height = bench.win->Workspace()->viewport()->height();
             QCOMPARE(windows[0]->height(), height);
             QCOMPARE(windows[1]->height(), height);
             QCOMPARE(windows[1]->x(), windows[0]->geometry().right() + 1);
         }},
        {"WindowArrange", "minimised windows line up along the bottom",
         [](Bench& bench) {
             const QList<QMdiSubWindow*> windows = TwoGelWindows(bench);
             bench.Trigger("WindowMinimizeAll");
             bench.Trigger("WindowArrange");
             const int bottom = bench.win->Workspace()->viewport()->rect().bottom();
             QCOMPARE(windows[0]->geometry().bottom(), bottom);
             QCOMPARE(windows[1]->geometry().bottom(), bottom);
             QCOMPARE(windows[0]->x(), 0);
         }},
        {"WindowClose", "the active gel window closes",
         [](Bench& bench) {
             TSpotWin* first = bench.OpenGel("a.bmp");
             bench.OpenGel("b.bmp");
             bench.Trigger("WindowClose");
             FlushDeletes();
             QCOMPARE(bench.win->GelWindows(), QList<TSpotWin*>{first});
         }},
        {"WindowMinimizeAll", "every gel window is minimised",
         [](Bench& bench) {
             for (QMdiSubWindow* window : TwoGelWindows(bench)) {
                 QVERIFY(!window->isMinimized());
             }
             bench.Trigger("WindowMinimizeAll");
             for (QMdiSubWindow* window : bench.win->Workspace()->subWindowList()) {
                 QVERIFY(window->isMinimized());
             }
         }},
        {"Deutsch", "the texts come from the German file",
         [](Bench& bench) {
             bench.Trigger("Deutsch");
             QCOMPARE(bench.win->Lookup("Vergrößerung"), QString("Vergrößerung"));
         }},
        {"Englisch", "the texts come from the English file again",
         [](Bench& bench) {
             bench.win->DeutschExecute();
             bench.Trigger("Englisch");
             QCOMPARE(bench.win->Lookup("Vergrößerung"), QString("Zoom"));
         }},
    };
}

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
        const std::vector<CommandProof> proofs = Proofs();
        const CommandProof* proof = FindProof(proofs, command);
        if (proof == nullptr) {
            QSKIP("pending: its feature is not built yet");
        }
        Bench bench;
        proof->Check(bench);
        if (QTest::currentTestFailed()) {
            qWarning("%s should show: %s", qPrintable(command), qPrintable(shows));
        }
    }

    // A command of the table needs a proof or a place in PendingCommands, never both.
    void everyCommandIsProvedOrPending() {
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
        for (const CommandProof& proof : proofs) {
            QVERIFY2(FindCommand(proof.Command) != nullptr, proof.Command);
        }
        for (const QString& command : PendingCommands) {
            QVERIFY2(FindCommand(command.toStdString()) != nullptr, qPrintable(command));
            QCOMPARE(PendingCommands.count(command), 1);
        }
    }
};

QTEST_MAIN(CommandEffectsTest)
#include "tst_CommandEffects.moc"
