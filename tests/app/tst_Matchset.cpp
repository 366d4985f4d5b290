// The matchset in the main window: making one and adding gels, saving, closing and opening
// it with its gel windows, the match status window, the matching dialog, and what the gels
// show of the matchset (outline colours, the spot data window's match lines, landmarks the
// spot tools leave alone).

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "MatchsetSupport.h"
#include "SpotToolsSupport.h"
#include "app/MatchDlg.h"
#include "app/MatchForm.h"
#include "app/SpotInfoWin.h"
#include "app/SpotWin.h"
#include "document/DemoGel.h"
#include "document/SegFile.h"
#include "matching/MatchFile.h"
#include "matching/MatchTable.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Purple = qRgb(128, 0, 128);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Green = qRgb(0, 128, 0);

// A shown main window in English whose questions and file dialogs the test answers, with
// 120 x 100 demo gels written into a folder of their own.
class MatchsetSession {
public:
    MatchsetSession() {
        win = StartedMainWindow(dataDir_, ui,
                                "KeinMatchset = No matchset\n"
                                "KeineLandmarks = No landmarks\n"
                                "Mehrdeutig = Unassigned\n"
                                "KeinenPartner = No partner\n"
                                "MindestensEinenPartner = At least one partner\n"
                                "Landmark = Landmark");
        files = std::make_unique<FileAnswers>(*win);
        win->resize(900, 700);
        win->show();
    }

    std::string Gel(const std::string& name) const {
        const std::string path = gelDir_.File(name);
        if (!std::filesystem::exists(path)) {
            SaveBmp(path, MakeDemoGel(120, 100));
        }
        return path;
    }
    std::string Folder() const { return gelDir_.Path().string(); }

    // A new matchset of the named gels, each with `spots` test spots; what opening and
    // adding asked is forgotten.
    bool NewMatchset(std::initializer_list<const char*> names, int spots = 0) {
        bool first = true;
        for (const char* name : names) {
            files->Add(Gel(name));
            Trigger(first ? "NeuesMatchset" : "BildHinzufuegen");
            first = false;
        }
        MatchType& matchset = Matchset();
        if (!matchset.IsOpen || matchset.ImageCount != static_cast<int32_t>(names.size())) {
            return false;
        }
        for (TSpotWin* gel : win->GelWindows()) {
            AddTestSpots(gel->Document(), spots);
            gel->SpotFrames(gel->WholeImage());
        }
        ui.Asked.clear();
        files->Shown.clear();
        return true;
    }

    MatchType& Matchset() { return win->Documents().Matchset; }
    TSpotWin* Window(int32_t image) {
        for (TSpotWin* gel : win->GelWindows()) {
            if (win->Documents().MatchIndex(gel->Document()) == image) {
                return gel;
            }
        }
        return nullptr;
    }
    QStringList Captions() const {
        QStringList captions;
        for (TSpotWin* gel : win->GelWindows()) {
            captions.append(gel->windowTitle());
        }
        return captions;
    }
    void Trigger(const char* command) { win->Action(command)->trigger(); }
    bool Enabled(const char* command) const { return win->Action(command)->isEnabled(); }
    bool MatchingMenuEnabled() const {
        return win->findChild<QMenu*>("Matching")->menuAction()->isEnabled();
    }

    ScriptedUserInterface ui;
    std::unique_ptr<TMainWin> win;
    std::unique_ptr<FileAnswers> files;

private:
    TempDir dataDir_;
    TempDir gelDir_;
};

// The colour of the outline pixel just left of test spot `spot` as the window now shows it.
QRgb OutlineLeftOf(const TSpotWin* gel, int spot) {
    return Rendered(gel).pixel(TestSpotCorners[spot - 1][0] - 1, TestSpotCorners[spot - 1][1] + 3);
}

QString MatchLine(TMainWin& win, const char* label) {
    return win.SpotInfoWin()->Value(label)->text();
}

}  // namespace

class MatchsetTest : public QObject {
    Q_OBJECT

private slots:
    // A new matchset closes the gel that was open, starts with the landmark tool and shows
    // the status window; a second gel joins it, and single images are refused meanwhile.
    void newMatchsetAndASecondGel() {
        MatchsetSession session;
        QVERIFY(session.win->OpenImage(QString::fromStdString(session.Gel("loose.bmp"))));
        QVERIFY(!session.MatchingMenuEnabled());

        session.files->Add(session.Gel("first.bmp"));
        session.Trigger("NeuesMatchset");
        QCOMPARE(session.files->Shown, QStringList{"OpenDialog"});
        QCOMPARE(session.Captions(), QStringList{QString::fromStdString(session.Gel("first.bmp"))});
        QCOMPARE(session.win->ToolMode(), Tool::LandmarksSetzen);
        QVERIFY(session.win->Action("LandmarksSetzen")->isChecked());
        TMatchForm* form = session.win->MatchForm();
        QVERIFY(form->isVisible());
        QVERIFY(session.MatchingMenuEnabled());
        for (const char* command : {"Oeffnen", "DateiSichern", "DateiAlleSichern", "BMPSichern"}) {
            QVERIFY2(!session.Enabled(command), command);
        }
        QVERIFY(!session.win->OpenImage(QString::fromStdString(session.Gel("loose.bmp"))));
        QCOMPARE(session.win->GelWindows().size(), 1);
        for (const char* command : {"MatchsetSichern", "MatchsetSichernUnter", "MatchsetSchliessen",
                                    "BildHinzufuegen", "AutomatischesMatching", "ZoomInAll"}) {
            QVERIFY2(session.Enabled(command), command);
        }
        // At the top right of the workspace.
        const QWidget* viewport = session.win->Workspace()->viewport();
        const QPoint corner = viewport->mapToGlobal(viewport->rect().topRight());
        QCOMPARE(form->frameGeometry().right(), corner.x());
        QCOMPARE(form->frameGeometry().top(), corner.y());

        session.files->Add(session.Gel("second.bmp"));
        session.Trigger("BildHinzufuegen");
        QCOMPARE(session.Matchset().ImageCount, 2);
        QCOMPARE(session.win->GelWindows().size(), 2);
        QCOMPARE(session.win->Documents().MatchIndex(session.win->ActiveGel()->Document()), 2);

        // The grid: gel 1 red, the others grey, the active gel's number in a filled circle.
        const TMatchForm::Cell header = form->GridCell(0, 0);
        QVERIFY(header.Fixed);
        QCOMPARE(header.Text, QString("File"));
        QCOMPARE(form->GridCell(1, 0).Text, QString("Status"));
        const TMatchForm::Cell first = form->GridCell(0, 1);
        QCOMPARE(first.Glyph, QString(QChar(0x2460)));
        QCOMPARE(first.Text, QString("first"));
        QCOMPARE(first.TextColour, QColor(255, 0, 0));
        const TMatchForm::Cell second = form->GridCell(0, 2);
        QCOMPARE(second.Glyph, QString(QChar(0x2777)));
        QCOMPARE(second.Text, QString("second"));
        QCOMPARE(second.TextColour, QColor(128, 128, 128));
        QVERIFY(form->GridCell(1, 1).Text.isEmpty());
        QVERIFY(form->GridCell(0, 3).Text.isEmpty());
        QVERIFY(!form->OkButton()->isEnabled());
        QVERIFY(!form->AbbruchButton()->isEnabled());

        // A click on gel 1's row makes it the active gel, which the grid then shows.
        form->GridSelectCell(0, 1);
        QCOMPARE(session.win->ActiveGel(), session.Window(1));
        QCOMPARE(form->GridCell(0, 1).Glyph, QString(QChar(0x2776)));
        QCOMPARE(form->GridCell(0, 2).Glyph, QString(QChar(0x2461)));

        // Closing a gel of the matchset only minimises it.
        session.Trigger("WindowClose");
        FlushDeletes();
        QCOMPARE(session.win->GelWindows().size(), 2);
        QVERIFY(session.Window(1)->SubWindow()->isMinimized());
    }

    // A matchset holds ten gels: the eleventh is refused before any file is asked for.
    void eleventhGelRefused() {
        MatchsetSession session;
        session.files->Add(session.Gel("g1.bmp"));
        session.Trigger("NeuesMatchset");
        for (int gel = 2; gel <= 10; ++gel) {
            std::string name = "g";
            name += std::to_string(gel);
            name += ".bmp";
            session.files->Add(session.Gel(name));
            session.Trigger("BildHinzufuegen");
        }
        QCOMPARE(session.Matchset().ImageCount, 10);
        session.ui.Asked.clear();
        session.files->Shown.clear();
        session.Trigger("BildHinzufuegen");
        QCOMPARE(session.ui.AskedKeys(), std::vector<std::string>{"ZuvieleBilder"});
        QCOMPARE(session.ui.Asked[0].IconKind, Icon::Error);
        QVERIFY(session.files->Shown.isEmpty());
        QCOMPARE(session.win->GelWindows().size(), 10);
    }

    void closeAsksToSave_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(Answer::Yes) << true << true;
        QTest::newRow("No") << int(Answer::No) << true << false;
        QTest::newRow("Cancel") << int(Answer::Cancel) << false << false;
    }

    // A changed matchset asks before it closes: Yes saves it (as a new file, which is
    // asked for), No closes it unsaved, Cancel keeps it and its windows.
    void closeAsksToSave() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp", "b.bmp"}, 3));
        const TempDir target;
        const std::string matchFile = target.File("set.mat");
        session.files->Add(matchFile);
        session.ui.Script.push_back(static_cast<Answer>(answer));
        session.Trigger("MatchsetSchliessen");
        QCOMPARE(session.ui.AskedKeys(), std::vector<std::string>{"SollMatchsetSichern"});
        QCOMPARE(session.ui.Asked[0].ButtonSet, Buttons::YesNoCancel);
        QCOMPARE(session.files->Shown, saved ? QStringList{"SaveMatch"} : QStringList{});
        QCOMPARE(std::filesystem::exists(matchFile), saved);
        QCOMPARE(std::filesystem::exists(target.File("a.bmp")), saved);
        if (saved) {
            QCOMPARE(std::filesystem::file_size(matchFile), std::uintmax_t(MatchFileSize));
            QVERIFY(std::filesystem::exists(MatchTableFileName(matchFile)));
        }
        QCOMPARE(session.Matchset().IsOpen, !closed);
        QCOMPARE(session.win->GelWindows().size(), closed ? 0 : 2);
        QCOMPARE(session.win->MatchForm()->isVisible(), !closed);
        QCOMPARE(session.MatchingMenuEnabled(), !closed);
        QCOMPARE(session.Enabled("Oeffnen"), closed);
        QCOMPARE(session.Enabled("MatchsetSichern"), !closed);
        // The gels' own windows ask nothing more.
        QCOMPARE(session.ui.Asked.size(), std::size_t{1});
    }

    // Saved as a file in another folder, the gels go with it and their windows show their
    // new paths; saving again needs no dialog; the matchset then closes without a question
    // and opens again with its gels in slot order, not in the order of their names.
    void saveAsSaveAndOpenAgain() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"z.bmp", "a.bmp"}, 4));
        QVERIFY(ConfirmTestLandmarks(session.Matchset(), 3, session.ui));
        const TempDir target;
        const std::string matchFile = target.File("set.mat");
        session.files->Add(matchFile);
        session.Trigger("MatchsetSichernUnter");
        QCOMPARE(session.files->Shown, QStringList{"SaveMatch"});
        const QStringList moved = {QString::fromStdString(target.File("z.bmp")),
                                   QString::fromStdString(target.File("a.bmp"))};
        QCOMPARE(session.Captions(), moved);
        QVERIFY(std::filesystem::exists(SegFileName(target.File("a.bmp"))));
        QVERIFY(!session.Matchset().Changed);

        session.Window(2)->Document().Modified = true;
        std::filesystem::remove(matchFile);
        session.Trigger("MatchsetSichern");
        QCOMPARE(session.files->Shown, QStringList{"SaveMatch"});
        QVERIFY(std::filesystem::exists(matchFile));
        QVERIFY(!session.Window(2)->Document().Modified);

        session.Trigger("MatchsetSchliessen");
        QVERIFY(session.ui.Asked.empty());
        QVERIFY(!session.Matchset().IsOpen);
        QVERIFY(session.win->GelWindows().isEmpty());
        QCOMPARE(session.win->ToolMode(), Tool::None);

        session.files->Add(matchFile);
        session.Trigger("MatchsetOeffnen");
        QCOMPARE(session.files->Shown.last(), QString("OpenMatch"));
        QVERIFY(session.ui.Asked.empty());
        QVERIFY(session.Matchset().IsOpen);
        QCOMPARE(session.Captions(), moved);
        QCOMPARE(session.Window(1)->windowTitle(), moved[0]);
        QCOMPARE(session.Matchset().LandmarkCount, int16_t{3});
        QCOMPARE(session.win->ToolMode(), Tool::AnalyseZeigen);
        QVERIFY(session.win->MatchForm()->isVisible());
        QVERIFY(!session.Enabled("Oeffnen"));
        QCOMPARE(session.win->OpenDialog()->InitialDir,
                 QString::fromStdString(target.Path().string()));
        QCOMPARE(session.win->OpenMatch()->InitialDir,
                 QString::fromStdString(target.Path().string()));
        // Landmark outlines are blue from the start.
        QCOMPARE(OutlineLeftOf(session.Window(2), 1), Blue);
        QCOMPARE(OutlineLeftOf(session.Window(2), 4), Red);
    }

    // A gel edited outside the matchset since it was saved loses the changed spot's
    // assignments, which the user is told before the windows appear.
    void openingDropsChangedSpots() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp", "b.bmp"}, 4));
        QVERIFY(ConfirmTestLandmarks(session.Matchset(), 4, session.ui));
        const std::string matchFile = session.Folder() + "/set.mat";
        session.files->Add(matchFile);
        session.Trigger("MatchsetSichern");
        session.Trigger("MatchsetSchliessen");
        QVERIFY(session.ui.Asked.empty());

        // Gel b alone: spot 4 is deleted.
        QVERIFY(session.win->OpenImage(QString::fromStdString(session.Gel("b.bmp"))));
        session.win->ActiveGel()->Edits().ShapeEdit({40, 40, 47, 47}, [](TWordArray& labels) {
            for (int y = 40; y <= 47; ++y) {
                for (int x = 40; x <= 47; ++x) {
                    labels.Item0(x, y) = 0;
                }
            }
        });
        session.win->ActiveGel()->Document().Spots.SpotX[4] = 0;
        session.win->ActiveGel()->Document().SpotsValid = true;
        session.Trigger("DateiSichern");
        session.ui.Asked.clear();

        session.files->Add(matchFile);
        session.Trigger("MatchsetOeffnen");
        QCOMPARE(session.ui.AskedKeys(), std::vector<std::string>{"ÄnderungenVerarbeitet"});
        QVERIFY(session.Matchset().IsOpen);
        QCOMPARE(session.win->GelWindows().size(), 2);
        const MatchType& matchset = session.Matchset();
        QCOMPARE(matchset.Table.Item(4, 2), uint16_t{0});
        QCOMPARE(matchset.Table.Item(4, 1), uint16_t{4});
        QCOMPARE(matchset.Status(1, 4), uint16_t{Unpaired});
        QCOMPARE(matchset.Table.Item(3, 2), uint16_t{3});
        QCOMPARE(OutlineLeftOf(session.Window(1), 4), Purple);
    }

    // The outline of a spot takes the colour of its status as the status changes.
    void outlinesFollowTheMatchStatus() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp"}, 3));
        MatchType& matchset = session.Matchset();
        const TSpotWin* gel = session.Window(1);
        QCOMPARE(OutlineLeftOf(gel, 1), Red);

        const int32_t picks[] = {1};
        QVERIFY(ConfirmLandmark(matchset, picks, session.ui));
        QCOMPARE(OutlineLeftOf(gel, 1), Blue);

        const int32_t row = FreeRow(matchset);
        matchset.Table.Item(row, 1) = 2;
        RefreshStatus(matchset, 1, 2);
        QCOMPARE(OutlineLeftOf(gel, 2), Purple);
        QCOMPARE(OutlineLeftOf(gel, 3), Red);
    }

    // The spot tools of a matchset gel leave landmarks alone and take a deleted spot out of
    // its row.
    void spotToolsKeepTheMatchsetInStep() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp", "b.bmp"}, 3));
        MatchType& matchset = session.Matchset();
        QVERIFY(ConfirmTestLandmarks(matchset, 1, session.ui));
        const int32_t row = FreeRow(matchset);
        matchset.Table.Item(row, 1) = 2;
        matchset.Table.Item(row, 2) = 2;
        RefreshStatus(matchset, 1, 2);
        RefreshStatus(matchset, 2, 2);
        session.Trigger("EditLoeschen");
        TSpotWin* gel = session.Window(1);

        ClickPixel(gel, 12, 12);
        QCOMPARE(session.ui.AskedKeys(), std::vector<std::string>{"LandmarksNichtEditieren"});
        QCOMPARE(gel->Document().Labels.Item0(12, 12), uint16_t{1});

        ClickPixel(gel, 42, 12);
        QCOMPARE(gel->Document().Labels.Item0(42, 12), uint16_t{0});
        QCOMPARE(matchset.Table.Item(row, 1), uint16_t{0});
        QCOMPARE(matchset.Status(2, 2), uint16_t{Unpaired});
        // The partner's outline in the other window follows.
        QCOMPARE(OutlineLeftOf(session.Window(2), 2), Purple);
    }

    // The dialog's choice decides the capture; without a choice it stays open.
    void matchDialogCapture() {
        TMatchDlg dialog;
        ScriptedUserInterface ui;
        dialog.SetUserInterface(&ui);
        QVERIFY(dialog.Normal()->isChecked());
        QCOMPARE(dialog.Capture(), 5);
        dialog.Kein()->setChecked(true);
        QCOMPARE(dialog.Capture(), 0);
        dialog.Gross()->setChecked(true);
        QCOMPARE(dialog.Capture(), 30);

        dialog.Gross()->setAutoExclusive(false);
        dialog.Gross()->setChecked(false);
        QCOMPARE(dialog.Capture(), -1);
        dialog.open();
        dialog.OkButtonClick();
        QCOMPARE(ui.AskedKeys(), std::vector<std::string>{"IterationenWählen"});
        QVERIFY(dialog.isVisible());
        dialog.Normal()->setChecked(true);
        dialog.OkButtonClick();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Automatic matching: refused below three landmarks before the dialog, nothing done
    // when the dialog is cancelled, and with OK the gels' rows and outlines.
    void automaticMatching() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp", "b.bmp"}, 6));
        MatchType& matchset = session.Matchset();
        int dialogs = 0;
        bool accept = false;
        session.win->SetDialogRunner([&](QDialog& dialog) {
            ++dialogs;
            auto* form = qobject_cast<TMatchDlg*>(&dialog);
            if (form == nullptr || !accept) {
                return int(QDialog::Rejected);
            }
            form->Kein()->setChecked(true);
            form->OkButtonClick();
            return form->result();
        });
        QVERIFY(ConfirmTestLandmarks(matchset, 2, session.ui));
        session.Trigger("AutomatischesMatching");
        QCOMPARE(session.ui.AskedKeys(), std::vector<std::string>{"ZuwenigLandmarks"});
        QCOMPARE(dialogs, 0);

        QVERIFY(ConfirmTestLandmarks(matchset, 3, session.ui, 3));
        session.ui.Asked.clear();
        matchset.Changed = false;
        session.Trigger("AutomatischesMatching");
        QCOMPARE(dialogs, 1);
        QCOMPARE(matchset.RowCount, int16_t{3});
        QVERIFY(!matchset.Changed);

        accept = true;
        session.Trigger("AutomatischesMatching");
        QCOMPARE(dialogs, 2);
        QVERIFY(session.ui.Asked.empty());
        QVERIFY(matchset.Changed);
        for (int32_t spot = 4; spot <= 6; ++spot) {
            const int32_t row = FindRow(matchset, 1, spot);
            QVERIFY(row > matchset.LandmarkCount);
            QCOMPARE(matchset.Table.Item(row, 2), uint16_t(spot));
            QCOMPARE(matchset.Status(2, spot), uint16_t{Paired});
        }
        QCOMPARE(OutlineLeftOf(session.Window(1), 5), Green);
        QCOMPARE(OutlineLeftOf(session.Window(2), 5), Green);
        QCOMPARE(OutlineLeftOf(session.Window(2), 2), Blue);
    }

    // The spot data window's match lines: "no matchset" outside one; inside one the
    // calibrated intensity, the row's spots and the status.
    void spotDataMatchLines() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp", "b.bmp"}, 5));
        MatchType& matchset = session.Matchset();
        session.Trigger("AnalyseZeigen");
        ClickPixel(session.Window(1), 72, 12);
        // Placed below the match status window rather than over it.
        QVERIFY(session.win->SpotInfoWin()->frameGeometry().top() >
                session.win->MatchForm()->frameGeometry().bottom());
        QCOMPARE(MatchLine(*session.win, "LabelKalInt"), QString("No landmarks"));
        QCOMPARE(MatchLine(*session.win, "LabelMatchSpots"), QString("keine Zuordnung"));
        QCOMPARE(MatchLine(*session.win, "LabelStatus"), QString("Unassigned"));

        // Gel 2's landmarks are half as intense as gel 1's: its spots count twice.
        session.Window(2)->Document().Spots.SpotInten[1] = 5.0f;
        session.Window(2)->Document().Spots.SpotInten[4] = 6.125f;
        QVERIFY(ConfirmTestLandmarks(matchset, 1, session.ui));
        const int32_t row = FreeRow(matchset);
        matchset.Table.Item(row, 2) = 4;
        RefreshStatus(matchset, 2, 4);
        ClickPixel(session.Window(2), 12, 42);
        QCOMPARE(MatchLine(*session.win, "LabelKalInt"), QString("12.25"));
        QCOMPARE(MatchLine(*session.win, "LabelMatchSpots"), QString("0,4"));
        QCOMPARE(MatchLine(*session.win, "LabelStatus"), QString("No partner"));
        ClickPixel(session.Window(2), 12, 12);
        QCOMPARE(MatchLine(*session.win, "LabelKalInt"), QString("10.00"));
        QCOMPARE(MatchLine(*session.win, "LabelMatchSpots"), QString("1,1"));
        QCOMPARE(MatchLine(*session.win, "LabelStatus"), QString("Landmark"));
        QVERIFY(session.ui.Asked.empty());

        // The same gel once the matchset is closed.
        session.ui.Script.push_back(Answer::No);
        session.Trigger("MatchsetSchliessen");
        QVERIFY(session.win->OpenImage(QString::fromStdString(session.Gel("a.bmp"))));
        AddTestSpots(session.win->ActiveGel()->Document(), 2);
        session.Trigger("AnalyseZeigen");
        ClickPixel(session.win->ActiveGel(), 12, 12);
        for (const char* label : {"LabelKalInt", "LabelMatchSpots", "LabelStatus"}) {
            QCOMPARE(MatchLine(*session.win, label), QString("No matchset"));
        }
    }

    // The close box of the status window closes the matchset; Cancel keeps both.
    void statusWindowCloseBoxClosesTheMatchset() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp"}));
        session.ui.Script.push_back(Answer::Cancel);
        QVERIFY(!session.win->MatchForm()->close());
        QVERIFY(session.win->MatchForm()->isVisible());
        QVERIFY(session.Matchset().IsOpen);
        session.ui.Script.push_back(Answer::No);
        session.win->MatchForm()->close();
        QVERIFY(!session.win->MatchForm()->isVisible());
        QVERIFY(!session.Matchset().IsOpen);
        QVERIFY(session.win->GelWindows().isEmpty());
    }

    // Closing the program closes the matchset first; Cancel keeps the program open.
    void closingTheProgramClosesTheMatchset() {
        MatchsetSession session;
        QVERIFY(session.NewMatchset({"a.bmp", "b.bmp"}));
        session.ui.Script.push_back(Answer::Cancel);
        QVERIFY(!session.win->close());
        QCOMPARE(session.win->GelWindows().size(), 2);
        QVERIFY(session.Matchset().IsOpen);
        session.ui.Script.push_back(Answer::No);
        QVERIFY(session.win->close());
        QVERIFY(session.win->GelWindows().isEmpty());
    }
};

QTEST_MAIN(MatchsetTest)
#include "tst_Matchset.moc"
