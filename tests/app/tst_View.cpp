// The gel view: the picture through the grey map with the spot outlines on top, compared
// pixel by pixel with the painting rules; contrast and brightness commands; the repaint of
// one spot; the status line while outlines are found; the pointer read-out.

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTest>

#include "AppTestSupport.h"
#include "app/GelImage.h"
#include "app/SpotWin.h"
#include "document/Painting.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// The label map, top row first: '.' background, a digit a spot, 'r' a removed spot (65534).
// Spot 1 touches row 0, spots 2 and 3 are one column apart, spot 4 touches the last column.
const char* const SpotRows[] = {
    "..111...........",  //
    "..111...........",  //
    "..............44",  //
    "..............44",  //
    "...222.33.......",  //
    "...222.33.......",  //
    "...222.33.......",  //
    "................",  //
    "..........rrr...",  //
    "..........rrr...",  //
    "................",  //
    "................",  //
};

// Builds a 16 x 12 gel from SpotRows. Each character sets the label of its pixel. Each raster byte
// is (x * 16 + y * 7) mod 256, so pixel (0, 0) holds 0, pixel (10, 0) holds 160 and pixel (3, 4)
// holds 76, and neighbouring pixels differ.
std::unique_ptr<GelDocument> SpottedGel() {
    const int width = static_cast<int>(std::strlen(SpotRows[0]));
    const int height = static_cast<int>(std::size(SpotRows));
    auto document = MakeGel(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = SpotRows[y][x];
            // 'r' becomes 65534, which LabelAt reads back as -2, so the painting rules in
            // ExpectedPixel treat a removed spot like background.
            document->Labels.Item0(x, y) =
                c == '.' ? 0 : (c == 'r' ? 65534 : static_cast<uint16_t>(c - '0'));
            document->ImageData.Pixel0(x, y) = static_cast<uint8_t>((x * 16 + y * 7) % 256);
        }
    }
    // Only the four numbered spots are counted, and each gets the reference point 1,1 in the spot
    // table; the 65534 pixels have no table entry.
    document->SpotCount = 4;
    for (int spot = 1; spot <= 4; ++spot) {
        document->Spots.SpotX[spot] = 1;
        document->Spots.SpotY[spot] = 1;
    }
    return document;
}

// Reinterprets the 16-bit label as signed, so 65534 becomes -2 and every "> 0" or "< 1" test below
// puts removed spots on the background side.
int16_t LabelAt(const GelDocument& document, int x, int y) {
    return static_cast<int16_t>(document.Labels.Item0(x, y));
}

// What a pixel shows by the rules, written out the slow way: red on a background pixel with
// a spot above, below, left or right of it, away from the image border; otherwise the grey
// map of the raster byte.
QRgb ExpectedPixel(const GelDocument& document, const GelView& view, int x, int y) {
    // Border pixels never count as inner, so no outline is expected in row 0 next to spot 1 or in
    // the last column next to spot 4.
    const bool inner =
        x > 0 && y > 0 && x < document.ImgWidth() - 1 && y < document.ImgHeight() - 1;
    // Only a pixel that is not itself a spot (label 0 or negative) can be red, and only its four
    // direct neighbours count; a spot touching it diagonally gives no outline.
    if (inner && LabelAt(document, x, y) < 1 &&
        (LabelAt(document, x - 1, y) > 0 || LabelAt(document, x + 1, y) > 0 ||
         LabelAt(document, x, y - 1) > 0 || LabelAt(document, x, y + 1) > 0)) {
        return qRgb(255, 0, 0);
    }
    // Every other pixel shows the raster byte through the grey map under the view's current
    // contrast and brightness.
    const int grey = GreyMap(document.ImageData.Pixel0(x, y), view.Contrast, view.Brightness);
    return qRgb(grey, grey, grey);
}

// Grabs the widget as it would be painted and converts it to RGB32, so that pixel() values compare
// directly with qRgb results.
QImage Rendered(TSpotWin* gel) {
    return gel->Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsRed(QRgb colour) {
    return colour == qRgb(255, 0, 0);
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT

private:
    TempDir dataDir_;
    ScriptedUserInterface ui_;

    // The text lines supply what message keys show. "ErmittleSpotgrenzen" is what
    // oneRowRepaintLeavesTheStatusLineAlone reads from the status panel, and "Grey" is the word in
    // the pointer read-out.
    std::unique_ptr<TMainWin> NewWindow() {
        return StartedMainWindow(dataDir_, ui_,
                                 "Vergrößerung = Zoom\nGrauwert = Grey\n"
                                 "ErmittleSpotgrenzen = Finding spot outlines...");
    }

private slots:
    // Contrast and brightness both start at 128 and move in steps of 30. Three steps less contrast
    // give 128 - 90 = 38 and five give -22. Ten steps more give 128 + 300 = 428. Brightness 128 -
    // 30 - 30, back to 128, then - 30 ends at 98. The "normal" commands reset only their own
    // value.
    void renderedView_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<int>("brightness");
        // Five copies of the same command; mid(0, 3) takes the first three of them.
        const QStringList lessContrast(5, "KontrastVerringern");
        QTest::newRow("as opened") << QStringList() << 100 << 128 << 128;
        QTest::newRow("three steps less contrast") << lessContrast.mid(0, 3) << 100 << 38 << 128;
        QTest::newRow("five steps less contrast: inverted") << lessContrast << 100 << -22 << 128;
        QTest::newRow("brighter, contrast back to normal")
            << QStringList{"HellErhoehen", "KontrastErhoehen", "KontrastNormal"} << 100 << 128
            << 158;
        QTest::newRow("darker twice, brightness back, darker")
            << QStringList{"HellVerringern", "HellVerringern", "HellNormal", "HellVerringern"}
            << 100 << 128 << 98;
        QTest::newRow("more contrast than 255 allows")
            << QStringList(10, "KontrastErhoehen") << 100 << 428 << 128;
        QTest::newRow("enlarged twice") << QStringList() << 200 << 128 << 128;
        QTest::newRow("enlarged four times, inverted") << lessContrast << 400 << -22 << 128;
    }

    void renderedView() {
        QFETCH(QStringList, commands);
        QFETCH(int, percent);
        QFETCH(int, contrast);
        QFETCH(int, brightness);
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(SpottedGel());
        // Enables the gel commands, as opening a gel does, before any of them is triggered.
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        for (const QString& command : commands) {
            win->Action(command)->trigger();
        }
        QVERIFY(gel->NewZoom(percent));
        const GelDocument& document = gel->Document();
        QCOMPARE(gel->View().Contrast, contrast);
        QCOMPARE(gel->View().Brightness, brightness);

        const QImage picture = Rendered(gel);
        // Only whole factors are used here, so each image pixel becomes a zoom x zoom block. At
        // 400 %, widget pixel 7 maps back to image pixel 7 / 4 = 1.
        const int zoom = percent / 100;
        QCOMPARE(picture.size(), QSize(document.ImgWidth() * zoom, document.ImgHeight() * zoom));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb expected = ExpectedPixel(document, gel->View(), x / zoom, y / zoom);
                // Stops at the first wrong pixel and prints both colours in hex, instead of
                // reporting every pixel of a shifted picture.
                if (picture.pixel(x, y) != expected) {
                    QFAIL(qPrintable(QString("pixel %1,%2 shows %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(picture.pixel(x, y), 8, 16)
                                         .arg(expected, 8, 16)));
                }
            }
        }
        if (contrast < 0) {
            // Raster bytes 0 (black) and 160 at (0, 0) and (10, 0): shown the other way round.
            QVERIFY(qRed(picture.pixel(0, 0)) > qRed(picture.pixel(10 * zoom, 0)));
        }
    }

    // Spot 1 touches row 0, yet the border rule keeps that row free of red. The removed spot's -2
    // pixels never count as a spot, so nothing around it is outlined.
    void outlinesLeaveRowZeroAndRemovedSpotsAlone() {
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(SpottedGel());
        const QImage picture = Rendered(gel);
        for (int x = 0; x < picture.width(); ++x) {
            QVERIFY2(!IsRed(picture.pixel(x, 0)), qPrintable(QString::number(x)));
        }
        // Around the removed spot (columns 10..12, rows 8..9).
        for (int y = 7; y <= 10; ++y) {
            for (int x = 9; x <= 13; ++x) {
                QVERIFY2(!IsRed(picture.pixel(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        }
        // The outlines that are there: below spot 1, and the one column between spots 2
        // and 3, shared by both.
        for (int x = 2; x <= 4; ++x) {
            // Row 2, columns 2..4, is background directly below spot 1.
            QVERIFY(IsRed(picture.pixel(x, 2)));
        }
        // Column 6 lies between spot 2 (columns 3..5) and spot 3 (columns 7..8) and is outlined
        // once for both.
        for (int y = 4; y <= 6; ++y) {
            QVERIFY(IsRed(picture.pixel(6, y)));
        }
    }

    void reducedViewIsAveraged_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("50 %") << 50;
        QTest::newRow("25 %") << 25;
    }

    // At 50 % each shown pixel covers one black and one white column, and at 25 % two of each, so
    // the mean is 127.5 either way; the range 120..135 leaves room for rounding. The size follows
    // from the same percentage: 20 x 12 or 10 x 6.
    void reducedViewIsAveraged() {
        QFETCH(int, percent);
        auto win = NewWindow();
        // Black and white columns in turn: averaged, every shown pixel is a middle grey.
        auto document = MakeGel(40, 24);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 40; ++x) {
                document->ImageData.Pixel0(x, y) = x % 2 == 0 ? 0 : 255;
            }
        }
        TSpotWin* gel = win->AddGelWindow(std::move(document));
        QVERIFY(gel->NewZoom(percent));
        const QImage picture = Rendered(gel);
        QCOMPARE(picture.size(), QSize(40 * percent / 100, 24 * percent / 100));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = qRed(picture.pixel(x, y));
                QVERIFY2(grey >= 120 && grey <= 135,
                         qPrintable(QString("%1,%2: %3").arg(x).arg(y).arg(grey)));
            }
        }
    }

    // With spots, the whole-image run reports the finding key and then clears the text with "";
    // without spots, only the finding key appears and no gauge is shown. A one-row run reports no
    // status and shows no gauge except in a matchset. Overlay pixel (6, 5) lies in row 5 between
    // spots 2 and 3, so it is also covered by the one-row box.
    void spotFramesStatusAndGauge_data() {
        QTest::addColumn<bool>("wholeImage");
        QTest::addColumn<bool>("spots");
        QTest::addColumn<bool>("matchset");
        QTest::addColumn<QStringList>("statuses");  // message keys; "" clears the text
        QTest::addColumn<bool>("gaugeShown");
        QTest::addColumn<int>("outline");  // the overlay value between spots 2 and 3
        const QString finding = "ErmittleSpotgrenzen";
        QTest::newRow("whole image")
            << true << true << false << QStringList{finding, ""} << true << int(OverlayOutline);
        QTest::newRow("one row") << false << true << false << QStringList() << false
                                 << int(OverlayOutline);
        QTest::newRow("whole image without spots")
            << true << false << false << QStringList{finding} << false << int(OverlayNone);
        QTest::newRow("one row without spots")
            << false << false << false << QStringList() << false << int(OverlayNone);
        // The matchset keeps no statuses yet: every spot is unassigned.
        QTest::newRow("whole image in a matchset")
            << true << true << true << QStringList{finding, ""} << true
            << int(OverlayMatchStatus + 2);
        QTest::newRow("one row in a matchset")
            << false << true << true << QStringList() << true << int(OverlayMatchStatus + 2);
    }

    // The box {0, 5, 15, 5} is Left, Top, Right, Bottom, which is row 5 across the whole width.
    // Each recorded status is reduced to its first key, and a message without keys becomes the
    // empty string that the data rows write as "".
    void spotFramesStatusAndGauge() {
        QFETCH(bool, wholeImage);
        QFETCH(bool, spots);
        QFETCH(bool, matchset);
        QFETCH(QStringList, statuses);
        QFETCH(bool, gaugeShown);
        QFETCH(int, outline);
        auto win = NewWindow();
        auto document = SpottedGel();
        if (!spots) {
            document->SpotCount = 0;
        }
        TSpotWin* gel = win->AddGelWindow(std::move(document));
        RecordingProgress progress;
        win->SetStatusLine(&progress);
        // Set after the window is added, so only the SpotFrames call below runs with the matchset
        // open.
        win->Documents().Matchset.IsOpen = matchset;

        gel->SpotFrames(wholeImage ? gel->WholeImage() : PixelBox{0, 5, 15, 5});
        QStringList recorded;
        for (const Message& status : progress.Statuses) {
            const std::vector<std::string> keys = status.Keys();
            recorded << (keys.empty() ? QString() : QString::fromStdString(keys.front()));
        }
        QCOMPARE(recorded, statuses);
        QCOMPARE(!progress.Gauges.empty(), gaugeShown);
        if (gaugeShown) {
            // The first gauge value is 0, and by the end the gauge must be hidden again whether or
            // not it was shown.
            QCOMPARE(progress.Gauges.front(), 0);
        }
        QVERIFY(!progress.GaugeVisible);
        QCOMPARE(gel->Image()->Overlay().pixelIndex(6, 5), outline);
        // progress was declared after win and is destroyed first, so the window is detached from
        // it before the test returns.
        win->SetStatusLine(nullptr);
    }

    // A one-row repaint keeps whatever hint the panel shows. A whole-image repaint with spots ends
    // with an empty panel. Without spots, the finding text stays, because no clearing status
    // follows it, and the gauge stays hidden throughout.
    void oneRowRepaintLeavesTheStatusLineAlone() {
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(SpottedGel());
        QVERIFY(win->Gauge()->isHidden());
        win->Panel1()->setText("a hint");
        gel->SpotFrames({0, 5, 15, 5});
        QCOMPARE(win->Panel1()->text(), QString("a hint"));
        gel->SpotFrames(gel->WholeImage());
        QCOMPARE(win->Panel1()->text(), QString());
        QVERIFY(win->Gauge()->isHidden());

        gel->Document().SpotCount = 0;
        gel->SpotFrames(gel->WholeImage());
        QCOMPARE(win->Panel1()->text(), QString("Finding spot outlines..."));
        // Without spots nothing is outlined, and old outlines go.
        QCOMPARE(gel->Image()->Overlay().pixelIndex(6, 5), int(OverlayNone));
    }

    // Spot 2 spans columns 3..5 and rows 4..6. Reference 5,6 is 0-based (4, 5), inside the spot:
    // the Bereich 2..6 x 3..7 plus one ring of outline gives 1..7 x 2..8. Reference 16,12 is the
    // background pixel (15, 11), so the spot is scanned for: its bounding box plus one ring gives
    // 2..6 x 3..7. Number 9 has no pixels, and the empty QRect contains nothing.
    void upDateSpotRepaintsTheSpotAndItsOutline_data() {
        QTest::addColumn<int>("spot");
        QTest::addColumn<int>("referenceX");  // 1-based, as the spot table keeps it
        QTest::addColumn<int>("referenceY");
        QTest::addColumn<QRect>("repainted");  // 0-based image pixels
        // Spot 2 covers columns 3..5 and rows 4..6 (0-based). Found near its reference
        // point, its Bereich is one pixel larger than the spot; found by scanning, it is
        // the spot's bounding box. Either way the outline is repainted.
        QTest::newRow("grown rectangle") << 2 << 5 << 6 << QRect(QPoint(1, 2), QPoint(7, 8));
        QTest::newRow("full scan") << 2 << 16 << 12 << QRect(QPoint(2, 3), QPoint(6, 7));
        QTest::newRow("unused number") << 9 << 0 << 0 << QRect();
    }

    // The picture is captured before every raster byte is set to 250. Afterwards only the pixels
    // that UpDateSpot repainted may show index 250, and all others must keep their old index.
    void upDateSpotRepaintsTheSpotAndItsOutline() {
        QFETCH(int, spot);
        QFETCH(int, referenceX);
        QFETCH(int, referenceY);
        QFETCH(QRect, repainted);
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(SpottedGel());
        GelDocument& document = gel->Document();
        document.Spots.SpotX[spot] = static_cast<int16_t>(referenceX);
        document.Spots.SpotY[spot] = static_cast<int16_t>(referenceY);
        const QImage before = gel->Image()->Picture();
        std::fill_n(document.ImageData.Data.get(), document.ImageData.Size(), uint8_t{250});

        gel->UpDateSpot(spot);
        const QImage after = gel->Image()->Picture();
        for (int y = 0; y < document.ImgHeight(); ++y) {
            for (int x = 0; x < document.ImgWidth(); ++x) {
                const int expected = repainted.contains(x, y) ? 250 : before.pixelIndex(x, y);
                QVERIFY2(after.pixelIndex(x, y) == expected,
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        }
    }

    // The window repaints from the notice of a label-map edit alone: removing spot 2 takes
    // its outline away, and the undo brings it back, without anyone calling SpotFrames.
    void labelEditsRepaintFromTheirNotice() {
        // No zoom is set, so matchesTheRules compares widget pixels directly with image pixels and
        // reports the first one that differs.
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(SpottedGel());
        win->UpDateSpeed(true, Tool::AnalyseZeigen);
        const GelDocument& document = gel->Document();
        const auto matchesTheRules = [&] {
            const QImage picture = Rendered(gel);
            for (int y = 0; y < document.ImgHeight(); ++y) {
                for (int x = 0; x < document.ImgWidth(); ++x) {
                    if (picture.pixel(x, y) != ExpectedPixel(document, gel->View(), x, y)) {
                        qWarning("pixel %d,%d", x, y);
                        return false;
                    }
                }
            }
            return true;
        };
        QVERIFY(IsRed(Rendered(gel).pixel(2, 5)));  // left of spot 2

        // The box holds spot 2 with one ring around it. The edit clears only label 2 inside it and
        // leaves spot 3's column 7 untouched.
        const PixelBox around{2, 3, 6, 7};
        gel->Edits().ShapeEdit(around, [&around](TWordArray& labels) {
            for (int y = around.Top; y <= around.Bottom; ++y) {
                for (int x = around.Left; x <= around.Right; ++x) {
                    if (labels.Item0(x, y) == 2) {
                        labels.Item0(x, y) = 0;
                    }
                }
            }
        });
        QVERIFY(!IsRed(Rendered(gel).pixel(2, 5)));
        QVERIFY(matchesTheRules());

        // The undo restores the labels through the same edit notice, so pixel (2, 5) must turn red
        // again without a SpotFrames call.
        QVERIFY(gel->Edits().Undo(ui_, win->StatusLine()));
        QCOMPARE(LabelAt(document, 4, 5), int16_t{2});
        QVERIFY(IsRed(Rendered(gel).pixel(2, 5)));
        QVERIFY(matchesTheRules());
    }

    // x and y are padded to three places and longer numbers print in full. The spot number is
    // zero-padded to three digits after any minus sign, so -2 shows as -002 and 1234 as 1234. The
    // grey value is not padded, and the word before it is passed in.
    void pointerReadout_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("grey");
        QTest::addColumn<QString>("text");
        QTest::newRow("background") << 0 << 0 << 0 << 255 << "x:  0 y:  0 Spot:000 Grey:255";
        QTest::newRow("spot 7") << 5 << 17 << 7 << 3 << "x:  5 y: 17 Spot:007 Grey:3";
        QTest::newRow("spot 42") << 123 << 45 << 42 << 80 << "x:123 y: 45 Spot:042 Grey:80";
        QTest::newRow("spot 1234, wide coordinates")
            << 1999 << 1000 << 1234 << 0 << "x:1999 y:1000 Spot:1234 Grey:0";
        QTest::newRow("removed spot") << 9 << 8 << -2 << 17 << "x:  9 y:  8 Spot:-002 Grey:17";
    }

    void pointerReadout() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, label);
        QFETCH(int, grey);
        QFETCH(QString, text);
        QCOMPARE(PointerReadout(x, y, label, grey, "Grey"), text);
    }

    // At 200 %, widget point (9, 11) is image pixel (4, 5), inside spot 2. The first move is
    // delivered as a real event to the image widget, and later ones call ImageMouseMove with
    // widget coordinates. (21, 17) is pixel (10, 8), a removed spot, which reads as -002.
    void pointerReadoutFollowsTheMouse() {
        auto win = NewWindow();
        TSpotWin* gel = win->AddGelWindow(SpottedGel());
        QVERIFY(gel->NewZoom(200));
        const GelDocument& document = gel->Document();
        const QString spotPixel =
            QString("x:  4 y:  5 Spot:002 Grey:%1").arg(document.ImageData.Pixel0(4, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(9, 11),
                         gel->Image()->mapToGlobal(QPointF(9, 11)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(gel->Image(), &move);
        QCOMPARE(win->Panel1()->text(), spotPixel);
        gel->ImageMouseMove(Qt::NoButton, 21, 17);
        QCOMPARE(win->Panel1()->text(),
                 QString("x: 10 y:  8 Spot:-002 Grey:%1").arg(document.ImageData.Pixel0(10, 8)));
        // Beyond the image nothing is read out.
        gel->ImageMouseMove(Qt::NoButton, 32, 3);
        // (32, 3) maps to column 16 and (3, 24) to row 12, each one past the 16 x 12 image, so the
        // panel keeps the last read-out.
        gel->ImageMouseMove(Qt::NoButton, 3, 24);
        QVERIFY(win->Panel1()->text().startsWith("x: 10 y:  8"));
    }
};

QTEST_MAIN(ViewTest)
#include "tst_View.moc"
