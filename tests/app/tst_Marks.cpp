// The marking tools in gel windows: clicks that toggle a mark and tag the spot, the pI and
// molecular-weight dialog of the marker tool, the tags that follow the tool mode on every
// open gel, and the commands that clear one kind of mark.

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "SpotToolsSupport.h"
#include "app/GelImage.h"
#include "app/PiForm.h"
#include "app/SpotWin.h"
#include "editing/Marks.h"
#include "output/GelPicture.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// An 80 x 60 gel with three rectangular spots and their reference pixels (0-based):
// 1 at (14, 14), 2 at (30, 14), 3 at (54, 39).
std::unique_ptr<GelDocument> GelWithThreeSpots(const std::string& caption) {
    auto document = MakeGel(80, 60, caption);
    AddRectSpot(*document, 1, 10, 10, 19, 19);
    AddRectSpot(*document, 2, 26, 10, 35, 19);
    AddRectSpot(*document, 3, 50, 35, 59, 44);
    return document;
}

const QPoint Reference1(14, 14);
const QPoint Reference2(30, 14);
const QPoint Reference3(54, 39);

QList<QPoint> TagsOf(const TSpotWin* gel) {
    return gel->Image()->Tags();
}

// Whether the screen shows tag yellow on the widget pixels of image pixel (x, y).
bool ShowsTagAt(const TSpotWin* gel, QPoint pixel) {
    return OnScreen(gel).pixel(WidgetPoint(gel, pixel.x(), pixel.y())) == TagColour;
}

int16_t MarkOf(const GelDocument& document, MarkKind kind, int spot) {
    const TSpotTable& spots = document.Spots;
    switch (kind) {
        case MarkKind::Saturated:
            return spots.SpotFlag[spot];
        case MarkKind::Print:
            return spots.SpotPrint[spot];
        case MarkKind::Calibration:
            return spots.SpotCalib[spot];
        case MarkKind::Marker:
            break;
    }
    return HasMark(document, kind, spot) ? 1 : 0;
}

// What the pI and molecular-weight dialog is answered with: the fields it showed are
// recorded, then each step fills both fields and presses a button; "OK" with a field
// that is no number keeps the dialog open for the next step.
struct PiAnswer {
    QString Pi;
    QString Mw;
    bool Ok = true;  // false: "Löschen"
};

}  // namespace

class MarksTest : public QObject {
    Q_OBJECT

private:
    TempDir dataDir_;
    ScriptedUserInterface ui_;
    std::unique_ptr<TMainWin> win_;
    QStringList shownFields_;  // "pi|mw" each time the dialog was shown

    TSpotWin* ShowGel(const std::string& name) {
        TSpotWin* gel = win_->AddGelWindow(GelWithThreeSpots("/tmp/" + name));
        win_->UpDateSpeed(true, Tool::AnalyseZeigen);
        gel->NewZoom(200);
        gel->SubWindow()->resize(500, 400);
        return gel;
    }

    // The dialog is answered with the steps in order, one dialog after the other.
    void AnswerPiDialog(std::vector<std::vector<PiAnswer>> dialogs) {
        auto script = std::make_shared<std::vector<std::vector<PiAnswer>>>(std::move(dialogs));
        win_->SetDialogRunner([this, script](QDialog& dialog) {
            auto* form = qobject_cast<TPiForm*>(&dialog);
            if (form == nullptr || script->empty()) {
                return int(QDialog::Rejected);
            }
            const std::vector<PiAnswer> steps = script->front();
            script->erase(script->begin());
            shownFields_ << form->PIEdit()->text() + "|" + form->MolEdit()->text();
            form->setResult(0);
            for (const PiAnswer& step : steps) {
                form->PIEdit()->setText(step.Pi);
                form->MolEdit()->setText(step.Mw);
                if (step.Ok) {
                    form->OkButton()->click();
                } else {
                    form->LButton()->click();
                }
                if (!step.Ok || form->result() == QDialog::Accepted) {
                    break;
                }
            }
            return form->result();
        });
    }

private slots:
    void init() {
        win_ = StartedMainWindow(dataDir_, ui_, "Vergrößerung = Zoom");
        win_->resize(900, 700);
        win_->show();
        QVERIFY(QTest::qWaitForWindowExposed(win_.get()));
    }

    void cleanup() {
        win_.reset();
        ui_.Asked.clear();
        ui_.Script.clear();
        shownFields_.clear();
    }

    // A click marks the spot and tags it at its reference pixel, a second click takes both
    // away again; the gel does not count as changed.
    void twoClicksLeaveNoMarkAndNoTag_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("kind");
        QTest::newRow("saturated") << "MarkGesaettigte" << int(MarkKind::Saturated);
        QTest::newRow("print") << "MarkDruck" << int(MarkKind::Print);
        QTest::newRow("calibration") << "MarkEichspots" << int(MarkKind::Calibration);
    }

    void twoClicksLeaveNoMarkAndNoTag() {
        QFETCH(QString, command);
        QFETCH(int, kind);
        const auto mark = static_cast<MarkKind>(kind);
        TSpotWin* gel = ShowGel("gel.bmp");
        win_->Action(command)->trigger();
        QVERIFY(TagsOf(gel).isEmpty());

        ClickPixel(gel, 11, 18);
        QCOMPARE(MarkOf(gel->Document(), mark, 1), int16_t{1});
        QCOMPARE(MarkOf(gel->Document(), mark, 2), int16_t{0});
        QCOMPARE(TagsOf(gel), QList<QPoint>{Reference1});
        QVERIFY(ShowsTagAt(gel, Reference1));
        // A disc over the 7 x 7 pixels at the zoom: black at the middle of its left edge,
        // yellow inside, the corners of its square not covered.
        const QImage screen = OnScreen(gel);
        const QRect square = GelPicture::SurfaceRect(
            TGelImage::TagSquare(Reference1.x(), Reference1.y()), gel->View().Zoom);
        QCOMPARE(square.size(), QSize(14, 14));
        QCOMPARE(screen.pixel(square.left(), square.top() + 7), TagRimColour);
        QCOMPARE(screen.pixel(square.left() + 3, square.top() + 7), TagColour);
        for (const QPoint& corner : {square.topLeft(), square.bottomRight()}) {
            QVERIFY(screen.pixel(corner) != TagColour);
            QVERIFY(screen.pixel(corner) != TagRimColour);
        }

        ClickPixel(gel, 19, 10);
        QCOMPARE(MarkOf(gel->Document(), mark, 1), int16_t{0});
        QVERIFY(TagsOf(gel).isEmpty());
        QCOMPARE(OnScreen(gel), Rendered(gel));
        QCOMPARE(CountColour(OnScreen(gel), TagColour), 0);
        QVERIFY(!gel->Document().Modified);

        // Background does nothing.
        ClickPixel(gel, 2, 2);
        QVERIFY(TagsOf(gel).isEmpty());
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
    }

    // The dialog shows the spot's values with three decimals and a point; OK stores what
    // was entered, "Löschen" clears both values and the tag. Either way the gel is changed.
    void markerDialogEntersAndClearsValues() {
        TSpotWin* gel = ShowGel("gel.bmp");
        GelDocument& document = gel->Document();
        win_->Action("MarkPiMol")->trigger();
        AnswerPiDialog({{{"5.25", "45000.5"}}, {{"1", "2", false}}});

        ClickPixel(gel, 30, 15);
        QCOMPARE(shownFields_, QStringList{"0.000|0.000"});
        QCOMPARE(document.Spots.SpotPI[2], 5.25f);
        QCOMPARE(document.Spots.SpotMW[2], 45000.5f);
        QVERIFY(document.Modified);
        QCOMPARE(TagsOf(gel), QList<QPoint>{Reference2});
        QVERIFY(ShowsTagAt(gel, Reference2));

        document.Modified = false;
        ClickPixel(gel, 30, 15);
        QCOMPARE(shownFields_.last(), QString("5.250|45000.500"));
        QCOMPARE(document.Spots.SpotPI[2], 0.0f);
        QCOMPARE(document.Spots.SpotMW[2], 0.0f);
        QVERIFY(document.Modified);
        QVERIFY(TagsOf(gel).isEmpty());
        QCOMPARE(OnScreen(gel), Rendered(gel));
        QCOMPARE(ui_.Asked.size(), std::size_t{0});
    }

    // Zero for both values with OK stores zeros: no marker, no tag.
    void zeroAndZeroLeaveTheSpotUnmarked() {
        TSpotWin* gel = ShowGel("gel.bmp");
        GelDocument& document = gel->Document();
        document.Spots.SpotPI[3] = 4.5f;
        win_->Action("MarkPiMol")->trigger();
        QCOMPARE(TagsOf(gel), QList<QPoint>{Reference3});
        AnswerPiDialog({{{"0", "0.000"}}});
        ClickPixel(gel, 55, 40);
        QCOMPARE(shownFields_, QStringList{"4.500|0.000"});
        QCOMPARE(document.Spots.SpotPI[3], 0.0f);
        QCOMPARE(document.Spots.SpotMW[3], 0.0f);
        QVERIFY(!HasMark(document, MarkKind::Marker, 3));
        QVERIFY(TagsOf(gel).isEmpty());
        QVERIFY(document.Modified);
    }

    // A field that is no number keeps the dialog open with its message, the pI first;
    // nothing is taken over until both are numbers.
    void markerFieldsMustBeNumbers() {
        TSpotWin* gel = ShowGel("gel.bmp");
        GelDocument& document = gel->Document();
        win_->Action("MarkPiMol")->trigger();
        AnswerPiDialog({{{"5,25", "x"}, {"5.25", "4.5.1"}, {" 6.5 ", "3e4"}}});
        ClickPixel(gel, 15, 15);
        QCOMPARE(ui_.AskedKeys(),
                 (std::vector<std::string>{"PIWertAngeben", "MolekulargewichtAngeben"}));
        for (const AskedMessage& asked : ui_.Asked) {
            QCOMPARE(asked.Title, Message::Text("Gelmira"));
            QCOMPARE(asked.IconKind, Icon::Warning);
        }
        QCOMPARE(document.Spots.SpotPI[1], 6.5f);
        QCOMPARE(document.Spots.SpotMW[1], 30000.0f);
        QCOMPARE(TagsOf(gel), QList<QPoint>{Reference1});
    }

    // Choosing another marking tool takes the tags of the old one off every open gel and
    // shows those of the new one; a tool without tags leaves none.
    void modeChangeSwapsTagsOnEveryGel() {
        TSpotWin* first = ShowGel("a.bmp");
        TSpotWin* second = ShowGel("b.bmp");
        ToggleMark(first->Document(), MarkKind::Saturated, 1);
        ToggleMark(first->Document(), MarkKind::Print, 2);
        ToggleMark(second->Document(), MarkKind::Saturated, 2);
        ToggleMark(second->Document(), MarkKind::Print, 3);
        // A deleted spot keeps its mark but shows no tag.
        ToggleMark(second->Document(), MarkKind::Print, 1);
        second->Document().Spots.SpotX[1] = 0;

        win_->Action("MarkGesaettigte")->trigger();
        QCOMPARE(TagsOf(first), QList<QPoint>{Reference1});
        QCOMPARE(TagsOf(second), QList<QPoint>{Reference2});

        win_->Action("MarkDruck")->trigger();
        QCOMPARE(TagsOf(first), QList<QPoint>{Reference2});
        QCOMPARE(TagsOf(second), QList<QPoint>{Reference3});
        for (TSpotWin* gel : {first, second}) {
            // Raised above the other window, it is painted whole.
            win_->Workspace()->setActiveSubWindow(gel->SubWindow());
            gel->SubWindow()->repaint();
            QCOMPARE(OnScreen(gel), Rendered(gel));
        }
        QVERIFY(!ShowsTagAt(second, Reference2));
        QVERIFY(ShowsTagAt(second, Reference3));

        win_->Action("EditLoeschen")->trigger();
        QVERIFY(TagsOf(first).isEmpty());
        QVERIFY(TagsOf(second).isEmpty());
        QCOMPARE(CountColour(OnScreen(second), TagColour), 0);
    }

    // A clear-all command asks first: Cancel changes nothing, OK clears that kind of mark of
    // every spot of the active gel, the others and the other gels keep theirs, and the
    // tags follow. The gel does not count as changed.
    void clearAll_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mode");
        QTest::newRow("saturated") << "DelGesaettigte"
                                   << "MarkierungGesättigteLöschen" << int(MarkKind::Saturated)
                                   << "MarkGesaettigte";
        QTest::newRow("print") << "DelDruck"
                               << "MarkierungDruckLöschen" << int(MarkKind::Print) << "MarkDruck";
        QTest::newRow("calibration") << "DelEichspots"
                                     << "MarkierungEichLöschen" << int(MarkKind::Calibration)
                                     << "MarkEichspots";
        QTest::newRow("marker") << "DelPiMol"
                                << "MarkierungPILöschen" << int(MarkKind::Marker) << "MarkPiMol";
    }

    void clearAll() {
        QFETCH(QString, command);
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, mode);
        TSpotWin* other = ShowGel("other.bmp");
        TSpotWin* gel = ShowGel("gel.bmp");
        for (TSpotWin* window : {other, gel}) {
            GelDocument& document = window->Document();
            for (int spot = 1; spot <= 3; ++spot) {
                ToggleMark(document, MarkKind::Saturated, spot);
                ToggleMark(document, MarkKind::Print, spot);
                ToggleMark(document, MarkKind::Calibration, spot);
                document.Spots.SpotPI[spot] = 4.0f + spot;
                document.Spots.SpotMW[spot] = 1000.0f * spot;
            }
        }
        const TSpotTable before = gel->Document().Spots;
        win_->Action(mode)->trigger();
        QCOMPARE(TagsOf(gel).size(), 3);

        ui_.Script = {Answer::Cancel};
        win_->Action(command)->trigger();
        QCOMPARE(ui_.AskedKeys(), std::vector<std::string>{key.toStdString()});
        QCOMPARE(ui_.Asked[0].Title, Message::Text("Gelmira"));
        QCOMPARE(ui_.Asked[0].ButtonSet, Buttons::OkCancel);
        QCOMPARE(ui_.Asked[0].IconKind, Icon::Warning);
        QVERIFY(gel->Document().Spots.SpotFlag == before.SpotFlag);
        QVERIFY(gel->Document().Spots.SpotPrint == before.SpotPrint);
        QVERIFY(gel->Document().Spots.SpotCalib == before.SpotCalib);
        QVERIFY(gel->Document().Spots.SpotPI == before.SpotPI);
        QVERIFY(gel->Document().Spots.SpotMW == before.SpotMW);
        QCOMPARE(TagsOf(gel).size(), 3);

        ui_.Script = {Answer::Ok};
        win_->Action(command)->trigger();
        const auto cleared = static_cast<MarkKind>(kind);
        for (int spot = 1; spot <= 3; ++spot) {
            for (const MarkKind each : {MarkKind::Saturated, MarkKind::Print,
                                        MarkKind::Calibration, MarkKind::Marker}) {
                QCOMPARE(HasMark(gel->Document(), each, spot), each != cleared);
                QVERIFY(HasMark(other->Document(), each, spot));
            }
        }
        if (cleared == MarkKind::Marker) {
            QCOMPARE(gel->Document().Spots.SpotMW[2], 0.0f);
        }
        QVERIFY(TagsOf(gel).isEmpty());
        QCOMPARE(TagsOf(other).size(), 3);
        QCOMPARE(OnScreen(gel), Rendered(gel));
        QVERIFY(!gel->Document().Modified);
    }

    // A turn repaints the whole gel, and the tags go with the old picture: the marks stay
    // and show again when a marking tool is chosen.
    void editsTakeTheTagsAway() {
        TSpotWin* gel = ShowGel("gel.bmp");
        ToggleMark(gel->Document(), MarkKind::Print, 3);
        win_->Action("MarkDruck")->trigger();
        QCOMPARE(TagsOf(gel), QList<QPoint>{Reference3});
        win_->Action("Drehen90imUZS")->trigger();
        QVERIFY(TagsOf(gel).isEmpty());
        QCOMPARE(gel->Document().Spots.SpotPrint[3], int16_t{1});
        win_->Action("MarkDruck")->trigger();
        // Turned clockwise in a gel of 60 rows: (x, y) goes to (59 - y, x).
        QCOMPARE(TagsOf(gel), QList<QPoint>{QPoint(59 - Reference3.y(), Reference3.x())});
    }
};

QTEST_MAIN(MarksTest)
#include "tst_Marks.moc"
