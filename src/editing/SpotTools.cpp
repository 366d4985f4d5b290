/*
 * Carries out the hand corrections of a gel's label map. Mouse events build a polygon in the
 * view's PolyPoints, and DblClick closes it and hands it to the delete-area, join, split or add
 * tool; a single click deletes a spot or runs the magic wand. The tools look at the pixels they
 * would touch and refuse through the user interface before changing anything. Only then do they
 * set the undo point with BeginEdit, rewrite labels through LabelEdits (Relabel, Fill), mark the
 * spot table stale and report the changed rectangle with FinishEdit. With a matchset attached,
 * landmarks are refused and the match rows are updated after the map edit.
 */
#include "editing/SpotTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "core/Rounding.h"
#include "core/SpotTable.h"
#include "editing/Polygon.h"

namespace gelmira {

namespace {

// Labels are read as signed numbers; zero and below is background.
int32_t LabelAt(const TWordArray& labels, int32_t x, int32_t y) {
    // Labels are stored as 16-bit values (Relabel takes uint16_t). Reading them as int16_t turns
    // stored values of 32768 and above into negatives, so they count as background like 0.
    return static_cast<int16_t>(labels.Item0(x, y));
}

// Only numbers in this range have a slot in the spot table. Larger positive labels are still
// edited on the map, but their SpotX is left alone.
bool IsSpotNumber(int32_t n) {
    return n >= 1 && n <= MaxSpots;
}

// An empty box acts as the identity, so a default PixelBox can start an accumulation.
PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// The ends of a segment may come in any order, so each side takes the min or max of the two.
PixelBox SegmentBox(PolyPoint a, PolyPoint b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The wand's rule for the run lengths of a growing spot, one direction at a time: they may
// rise and then fall, but not rise again (that would be a neighbouring blob). `state` starts
// at 0, is the last length while they rise and minus the last length once they fall.
bool ProfilePasses(int32_t& state, int32_t length) {
    // A run length below 1 stops the growth. Example: lengths 3, 5, 4, 6 give states 3, 5, -4, and
    // then 6 > 4 fails. Equal lengths keep the current phase: 5 after 5 stays rising, and 4 after
    // -4 stays falling.
    if (length < 1)
        return false;
    if (state < 0) {
        if (length > -state)
            return false;
        state = -length;
    } else if (state > 0) {
        state = length < state ? -length : length;
    } else {
        state = length;
    }
    return true;
}

// Sub-pixel coordinates for the wand's chord ends and ellipse centre.
struct Point {
    double X = 0.0, Y = 0.0;
};

}  // namespace

int32_t FreeSpotNumber(const GelDocument& document) {
    // The min keeps the loop inside the table even when SpotCount exceeds MaxSpots.
    const int32_t count = std::min(document.SpotCount, int32_t{MaxSpots});
    for (int32_t n = 1; n <= count; ++n) {
        // SpotX is 0 for a deleted slot and at least 1 for a used one (SetReferencePixel stores x
        // + 1). Example: SpotCount 5 with SpotX[3] = 0 gives 3.
        if (document.Spots.SpotX[n] < 1)
            return n;
    }
    // Slots beyond SpotCount are never searched, so they are reached only one at a time as
    // SpotCount + 1; 0 means no number is free.
    return count < MaxSpots ? count + 1 : 0;
}

// PolyCount doubles as the polygon's state: -1 after a finished polygon, 0 when there are no
// points, else the number of points stored from index 1.
void SpotTools::MouseDown(Tool mode, int32_t x, int32_t y) {
    if (!InImage(x, y))
        return;
    if (mode == Tool::EditLoeschen) {
        SpotLoeschen(x, y);
        return;
    }
    if (mode == Tool::EditZauber) {
        SpotZauber(x, y);
        return;
    }
    // Clicks on a full polygon are ignored.
    if (!DrawsPolygon(mode) || view_.PolyCount >= MaxPolyPoints)
        return;
    view_.PolyCount += 1;
    // The mouse-down that comes with a double-click only brings the count from -1 to 0.
    if (view_.PolyCount < 1)
        return;
    // PolyActive makes the next MouseMove open a new vertex instead of moving the last one.
    view_.PolyPoints[view_.PolyCount] = {x, y};
    view_.PolyActive = true;
}

PixelBox SpotTools::MouseMove(int32_t x, int32_t y, bool leftHeld) {
    if (view_.PolyCount <= 0 || !InImage(x, y))
        return {};
    // With PolyActive false, the last point is a rubber band, and the area its old segment covered
    // must be repainted. With fewer than two points there is no old segment.
    PixelBox redraw;
    if (view_.PolyActive) {
        // The last position becomes a vertex, unless the polygon is full.
        if (view_.PolyCount >= MaxPolyPoints)
            return {};
        // The point set by the click stays fixed, and the move opens a new point after it.
        view_.PolyCount += 1;
    } else if (view_.PolyCount >= 2) {
        redraw = SegmentBox(view_.PolyPoints[view_.PolyCount - 1],
                            view_.PolyPoints[view_.PolyCount]);
    }
    view_.PolyPoints[view_.PolyCount] = {x, y};
    // With the button held, the next move fixes this point too, which gives a freehand outline;
    // otherwise later moves overwrite it.
    view_.PolyActive = leftHeld;
    // Example: a previous segment from (10,10) to (14,12) moved to end at (16,8) gives the union
    // of 10,10,14,12 and 10,8,16,10.
    return Union(redraw, SegmentBox(view_.PolyPoints[view_.PolyCount - 1],
                                    view_.PolyPoints[view_.PolyCount]));
}

PixelBox SpotTools::PolygonRect() const {
    PixelBox rect{1000, 1000, 0, 0};
    for (int32_t i = 1; i <= view_.PolyCount; ++i) {
        const PolyPoint& p = view_.PolyPoints[i];
        rect.Left = std::min(rect.Left, p.X);
        rect.Top = std::min(rect.Top, p.Y);
        rect.Right = std::max(rect.Right, p.X);
        rect.Bottom = std::max(rect.Bottom, p.Y);
    }
    return rect;
}

PixelBox SpotTools::DblClick(Tool mode) {
    // A polygon of fewer than two points is dropped, and no tool runs.
    if (view_.PolyCount < 2) {
        view_.PolyCount = -1;
        return {};
    }
    // The outline always runs through all the points; the rest repeat the last one.
    for (int32_t i = view_.PolyCount + 1; i <= MaxPolyPoints; ++i) {
        view_.PolyPoints[i] = view_.PolyPoints[view_.PolyCount];
    }
    // The rectangle is taken before the tool runs. SpotTrennen may widen it through its reference
    // parameter, and the widened rectangle is then the one repainted.
    PixelBox rect = PolygonRect();
    switch (mode) {
        case Tool::BereichLoeschen:
            SpotBLoeschen(rect);
            break;
        case Tool::EditVerbind:
            SpotVerbind(rect);
            break;
        case Tool::EditTrennen:
            SpotTrennen(rect);
            break;
        case Tool::EditNeu:
            SpotNeu(rect);
            break;
        default:
            break;
    }
    // -1 lets the mouse-down that belongs to the double-click bring the count back to 0 instead of
    // starting a new polygon.
    view_.PolyCount = -1;
    return rect.ClippedTo(document_.ImgWidth(), document_.ImgHeight());
}

void SpotTools::Refuse(const char* key, bool errorTitle) {
    // errorTitle selects the translated "Fehler" title; otherwise the title is literal text.
    ui_.Ask(errorTitle ? Message::Key("Fehler") : Message::Text("Gelmira"), Message::Key(key),
            Buttons::Ok, Icon::Warning);
}

bool SpotTools::LandmarkRefused(int32_t spot) {
    // Without a matchset no spot is a landmark. The refusal is shown here, so callers only need to
    // return.
    if (matchset_ == nullptr || !matchset_->IsLandmark(spot))
        return false;
    Refuse("LandmarksNichtEditieren", false);
    return true;
}

bool SpotTools::NumbersExhausted() {
    // Called before BeginEdit, so a refusal leaves both the map and the undo point untouched.
    if (FreeSpotNumber(document_) != 0)
        return false;
    Refuse(NoFreeSpotNumberKey, true);
    return true;
}

int32_t SpotTools::TakeSpotNumber() {
    const int32_t n = FreeSpotNumber(document_);
    // SpotCount rises only when n lies beyond it, so reusing a freed slot does not shrink it.
    // Callers check NumbersExhausted first, so n is not 0 here.
    document_.SpotCount = std::max(document_.SpotCount, n);
    return n;
}

void SpotTools::SetReferencePixel(int32_t spot, int32_t x, int32_t y) {
    // The table counts from 1.
    document_.Spots.SpotX[spot] = static_cast<int16_t>(x + 1);
    // A nonzero SpotX is also what marks the slot as used for FreeSpotNumber.
    document_.Spots.SpotY[spot] = static_cast<int16_t>(y + 1);
}

void SpotTools::NewSpotInMatchset(int32_t spot) {
    // Without a matchset nothing is updated. With one, NeuerSchwerpunkt is called for the spot,
    // and the spot is marked unassigned.
    if (matchset_ == nullptr)
        return;
    document_.NeuerSchwerpunkt(spot);
    matchset_->SetUnassigned(spot);
}

void SpotTools::SpotLoeschen(int32_t x, int32_t y) {
    if (!InImage(x, y))
        return;
    // Background or a landmark under the click leaves everything as it is, with no undo point.
    const int32_t n = LabelAt(document_.Labels, x, y);
    if (n <= 0 || LandmarkRefused(n))
        return;
    edits_.BeginEdit();
    // Fill relabels the region connected to the click to 0 and returns the rectangle it changed.
    const PixelBox rect = edits_.Fill(x, y, 0);
    if (IsSpotNumber(n))
        document_.Spots.SpotX[n] = 0;
    document_.SpotsValid = false;
    edits_.FinishEdit(rect);
    // The match rows are updated only after FinishEdit has reported the map change.
    if (matchset_ != nullptr)
        matchset_->ReplaceSpotInRows(n);
}

void SpotTools::SpotBLoeschen(const PixelBox& rect) {
    // PolyPoints counts from 1, so the span starts at element 1. A negative PolyCount gives an
    // empty span.
    const std::span<const PolyPoint> points(&view_.PolyPoints[1], std::max(view_.PolyCount, 0));
    const PixelBox box = rect.ClippedTo(document_.ImgWidth(), document_.ImgHeight());
    // The undo point is set even when nothing is deleted.
    edits_.BeginEdit();
    PixelBox repaint = box;
    if (!points.empty() && !box.Empty()) {
        const PolygonMask inside =
            RasterisePolygon(points, PolygonInside::FilledWithOutline, box);
        for (int32_t x = box.Left; x <= box.Right; ++x) {
            for (int32_t y = box.Top; y <= box.Bottom; ++y) {
                if (!inside.Inside(x, y))
                    continue;
                // Once a spot is filled with 0, its other pixels in the box read as background, so
                // each spot is filled only once.
                const int32_t n = LabelAt(document_.Labels, x, y);
                // Landmarks are passed over without a word.
                if (n <= 0 || (matchset_ != nullptr && matchset_->IsLandmark(n)))
                    continue;
                // The whole spot goes, also its part outside the polygon.
                repaint = Union(repaint, edits_.Fill(x, y, 0));
                if (IsSpotNumber(n))
                    document_.Spots.SpotX[n] = 0;
                if (matchset_ != nullptr)
                    matchset_->ReplaceSpotInRows(n);
            }
        }
    }
    document_.SpotsValid = false;
    edits_.FinishEdit(repaint);
}

void SpotTools::SpotVerbind(const PixelBox& rect) {
    const std::span<const PolyPoint> points(&view_.PolyPoints[1], std::max(view_.PolyCount, 0));
    const PixelBox box = rect.ClippedTo(document_.ImgWidth(), document_.ImgHeight());
    if (points.empty() || box.Empty())
        return;
    const PolygonMask inside = RasterisePolygon(points, PolygonInside::FilledNoOutline, box);
    // a and b are the first two distinct labels met inside the polygon, scanning column by column.
    // A third label refuses the join before any change.
    int32_t a = 0, b = 0;
    for (int32_t x = box.Left; x <= box.Right; ++x) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            if (!inside.Inside(x, y))
                continue;
            const int32_t n = LabelAt(document_.Labels, x, y);
            if (n <= 0 || n == a || n == b)
                continue;
            if (a == 0) {
                a = n;
            } else if (b == 0) {
                b = n;
            } else {
                Refuse("NurZweiSpotsVerbinden", true);
                return;
            }
        }
    }
    // Fewer than two spots inside the polygon: the join needs exactly two.
    if (b == 0) {
        ui_.Ask(Message::Text("Fehler"), Message::Key("ZweiSpotsVerbinden"), Buttons::Ok,
                Icon::Warning);
        return;
    }
    // Either spot being a landmark refuses the join, still before the undo point.
    if (LandmarkRefused(a) || LandmarkRefused(b))
        return;

    edits_.BeginEdit();
    // The polygon bridges the gap between the two.
    bool restOfB = false;
    MapPixel lastOfB;
    for (int32_t x = box.Left; x <= box.Right; ++x) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            if (inside.Inside(x, y)) {
                // Every inside pixel, background included, becomes a. This bridges the gap and
                // takes over b's pixels inside the polygon.
                edits_.Relabel(x, y, static_cast<uint16_t>(a));
            } else if (LabelAt(document_.Labels, x, y) == b) {
                restOfB = true;
                lastOfB = {x, y};
            }
        }
    }
    PixelBox repaint = box;
    if (restOfB)
        repaint = Union(repaint, edits_.Fill(lastOfB.X, lastOfB.Y, static_cast<uint16_t>(a)));
    document_.SpotsValid = false;
    // b's slot is freed.
    if (IsSpotNumber(b))
        document_.Spots.SpotX[b] = 0;
    edits_.FinishEdit(repaint);
    if (matchset_ != nullptr) {
        // a's shape changed, so NeuerSchwerpunkt is called for it, and both numbers are replaced
        // in the match rows.
        document_.NeuerSchwerpunkt(a);
        matchset_->ReplaceSpotInRows(a);
        matchset_->ReplaceSpotInRows(b);
    }
}

void SpotTools::SpotTrennen(PixelBox& rect) {
    const std::span<const PolyPoint> points(&view_.PolyPoints[1], std::max(view_.PolyCount, 0));
    const int32_t width = document_.ImgWidth(), height = document_.ImgHeight();
    const PixelBox box = rect.ClippedTo(width, height);
    if (points.empty() || box.Empty())
        return;
    // LineOnly: just the pixels on the drawn line, which become the cut.
    const PolygonMask line = RasterisePolygon(points, PolygonInside::LineOnly, box);
    // s is the one spot the line crosses. A second spot under the line refuses the split.
    int32_t s = 0;
    for (int32_t x = box.Left; x <= box.Right; ++x) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            if (!line.Inside(x, y))
                continue;
            const int32_t n = LabelAt(document_.Labels, x, y);
            if (n <= 0 || n == s)
                continue;
            if (s != 0) {
                Refuse("NurEinenSpotTrennen", true);
                return;
            }
            s = n;
        }
    }
    // A line over background only does nothing.
    if (s == 0 || LandmarkRefused(s))
        return;

    // A line along one row or column cuts nothing off unless the rows or columns beside it
    // are looked at too.
    PixelBox cut = rect;
    // Example: a line from (10,20) to (30,20) gives rect 10,20,30,20, and cut becomes 10,19,30,21.
    if (cut.Top == cut.Bottom) {
        cut.Top -= 1;
        cut.Bottom += 1;
    }
    if (cut.Left == cut.Right) {
        cut.Left -= 1;
        cut.Right += 1;
    }
    const PixelBox scan = cut.ClippedTo(width, height);
    // Finds a pixel of s off the line inside the scan. If there is one, some part will need a new
    // number, so the check must come before the undo point.
    const auto lastRemaining = [&]() -> std::optional<MapPixel> {
        std::optional<MapPixel> last;
        for (int32_t x = scan.Left; x <= scan.Right; ++x) {
            for (int32_t y = scan.Top; y <= scan.Bottom; ++y) {
                if (LabelAt(document_.Labels, x, y) == s && !line.Inside(x, y))
                    last = MapPixel{x, y};
            }
        }
        return last;
    };
    // The part cut off needs a number of its own; without one the cut is not made.
    if (lastRemaining() && NumbersExhausted())
        return;

    edits_.BeginEdit();
    // The caller's rectangle is widened so that DblClick repaints the rows or columns added here.
    rect = cut;
    std::optional<MapPixel> last;
    for (int32_t x = scan.Left; x <= scan.Right; ++x) {
        for (int32_t y = scan.Top; y <= scan.Bottom; ++y) {
            if (LabelAt(document_.Labels, x, y) != s)
                continue;
            // Line pixels of s become background, severing the spot along the line.
            if (line.Inside(x, y))
                edits_.Relabel(x, y, 0);
            else
                last = MapPixel{x, y};
        }
    }
    int32_t n = 0;
    if (last) {
        // The part connected to the last pixel of the spot met becomes the new spot.
        n = TakeSpotNumber();
        rect = Union(rect, edits_.Fill(last->X, last->Y, static_cast<uint16_t>(n)));
        // The fill started from this pixel, so the new spot's reference pixel carries n.
        SetReferencePixel(n, last->X, last->Y);
    }
    // Also a cut that separates nothing has changed the map.
    document_.SpotsValid = false;
    // Clipped because cut may reach one pixel beyond the image.
    edits_.FinishEdit(rect.ClippedTo(width, height));
    if (matchset_ != nullptr) {
        // s lost pixels, so NeuerSchwerpunkt is called for it, and for the new spot as well; the
        // new spot starts unassigned.
        document_.NeuerSchwerpunkt(s);
        if (n != 0)
            document_.NeuerSchwerpunkt(n);
        matchset_->ReplaceSpotInRows(s);
        if (n != 0)
            matchset_->SetUnassigned(n);
    }
}

void SpotTools::SpotNeu(const PixelBox& rect) {
    const std::span<const PolyPoint> points(&view_.PolyPoints[1], std::max(view_.PolyCount, 0));
    const PixelBox box = rect.ClippedTo(document_.ImgWidth(), document_.ImgHeight());
    if (points.empty() || box.Empty())
        return;
    // FilledNoOutline is the mask that decides which pixels the new spot gets.
    const PolygonMask inside = RasterisePolygon(points, PolygonInside::FilledNoOutline, box);
    bool any = false;
    for (int32_t x = box.Left; x <= box.Right; ++x) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            if (!inside.Inside(x, y))
                continue;
            // The new spot may cover only background. Any inside pixel of an existing spot refuses
            // the whole polygon.
            if (LabelAt(document_.Labels, x, y) > 0) {
                Refuse("SpotsNichtÜberschneiden", true);
                return;
            }
            any = true;
        }
    }
    if (any && NumbersExhausted())
        return;

    edits_.BeginEdit();
    // A polygon without inside pixels makes no spot and takes no number.
    const int32_t n = any ? TakeSpotNumber() : 0;
    MapPixel last;
    // With `any` false the outer loop does not run at all.
    for (int32_t x = box.Left; x <= box.Right && any; ++x) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            if (inside.Inside(x, y)) {
                edits_.Relabel(x, y, static_cast<uint16_t>(n));
                last = {x, y};
            }
        }
    }
    if (any)
        SetReferencePixel(n, last.X, last.Y);
    document_.SpotsValid = false;
    // An empty polygon still sets the undo point and reports the box.
    edits_.FinishEdit(box);
    if (any)
        NewSpotInMatchset(n);
}

void SpotTools::SpotZauber(int32_t x, int32_t y) {
    if (!InImage(x, y))
        return;
    bool attempted = false;
    PixelBox repaint;
    // On background the wand first tries to make a new spot. The undo point is set before the
    // attempt, so an attempt that finds the area too bright still leaves an undo point and a
    // report.
    if (LabelAt(document_.Labels, x, y) <= 0) {
        if (NumbersExhausted())
            return;
        edits_.BeginEdit();
        attempted = true;
        if (SpotZauberNeu(x, y, repaint))
            document_.SpotsValid = false;
    }
    // Read again: after a successful attempt the pixel carries the new number, and that spot is
    // reshaped straight away.
    const int32_t n = LabelAt(document_.Labels, x, y);
    if (n > 0 && IsSpotNumber(n) && !LandmarkRefused(n))
        repaint = Union(repaint, ReshapeByWand(n, attempted));
    // FinishEdit is called only when BeginEdit was: by the attempt, or inside ReshapeByWand, which
    // returns a non-empty box only after it set the undo point.
    if (attempted || !repaint.Empty())
        edits_.FinishEdit(repaint);
}

bool SpotTools::SpotZauberNeu(int32_t x, int32_t y, PixelBox& repaint) {
    const int32_t width = document_.ImgWidth(), height = document_.ImgHeight();
    // The brightest of 100 random samples within 50 pixels, clipped to the raster.
    int32_t brightest = 0;
    for (int i = 0; i < 100; ++i) {
        // % 100 gives 0..99, so the sample offsets run from -50 to 49 around the pixel.
        const int32_t r1 = static_cast<int32_t>(document_.WandRandom() % 100);
        const int32_t r2 = static_cast<int32_t>(document_.WandRandom() % 100);
        const int32_t sx = std::clamp(x + r1 - 50, 0, width - 1);
        const int32_t sy = std::clamp(y + r2 - 50, 0, height - 1);
        brightest = std::max<int32_t>(brightest, Grey(sx, sy));
    }
    // The darkest of the 7 x 7 square around the pixel.
    int32_t darkest = 255;
    for (int32_t dy = -3; dy <= 3; ++dy) {
        for (int32_t dx = -3; dx <= 3; ++dx) {
            if (InImage(x + dx, y + dy))
                darkest = std::min<int32_t>(darkest, Grey(x + dx, y + dy));
        }
    }
    // Example: brightest 200 and darkest 40 give Round(120 + 16) - 10 = 126.
    const int32_t threshold = Round(0.6 * brightest + 0.4 * darkest) - 10;
    constexpr std::array<MapPixel, 5> Cross{{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    // The pixel and each of its four neighbours inside the image must be darker than the
    // threshold. Otherwise no spot is made and no number is taken.
    for (const MapPixel& d : Cross) {
        if (InImage(x + d.X, y + d.Y) && Grey(x + d.X, y + d.Y) >= threshold)
            return false;
    }

    const int32_t n = TakeSpotNumber();
    SetReferencePixel(n, x, y);
    const TWordArray& labels = document_.Labels;
    const auto belongs = [&](int32_t px, int32_t py) {
        if (!InImage(px, py))
            return false;
        const uint16_t label = labels.Item0(px, py);
        // A pixel already relabelled to n still belongs, so later runs pass through pixels earlier
        // sweeps labelled.
        return (label == 0 || label == n) && Grey(px, py) < threshold;
    };
    PixelBox spot{x, y, x, y};
    const auto label = [&](int32_t px, int32_t py) {
        edits_.Relabel(px, py, static_cast<uint16_t>(n));
        spot = Union(spot, PixelBox{px, py, px, py});
    };
    // The run of belonging pixels through (px, py) along x (alongX) or y: first and last.
    const auto run = [&](int32_t px, int32_t py, bool alongX) {
        const int32_t dx = alongX ? 1 : 0, dy = alongX ? 0 : 1;
        int32_t first = 0, last = 0;
        while (belongs(px + (first - 1) * dx, py + (first - 1) * dy))
            --first;
        while (belongs(px + (last + 1) * dx, py + (last + 1) * dy))
            ++last;
        return std::pair{first, last};
    };

    // Columns: left from x, then right from x, each the vertical run through row y.
    const auto [left, right] = run(x, y, true);
    for (const int32_t step : {-1, 1}) {
        int32_t state = 0;
        const int32_t end = step < 0 ? x + left : x + right;
        for (int32_t c = x;; c += step) {
            const auto [top, bottom] = run(c, y, false);
            // bottom - top is one less than the pixel count, so a column where only row y belongs
            // gives 0 and stops that sweep.
            if (!ProfilePasses(state, bottom - top))
                break;
            for (int32_t r = y + top; r <= y + bottom; ++r)
                label(c, r);
            if (c == end)
                break;
        }
    }
    // Rows: up from y, then down from y, each the horizontal run through column x.
    const auto [up, down] = run(x, y, false);
    for (const int32_t step : {-1, 1}) {
        int32_t state = 0;
        const int32_t end = step < 0 ? y + up : y + down;
        for (int32_t r = y;; r += step) {
            const auto [first, last] = run(x, r, true);
            if (!ProfilePasses(state, last - first))
                break;
            for (int32_t c = x + first; c <= x + last; ++c)
                label(c, r);
            if (r == end)
                break;
        }
    }
    NewSpotInMatchset(n);
    // The repaint covers the labelled pixels with a margin of five, clipped to the image.
    repaint = Union(repaint, spot.Grown(5).ClippedTo(width, height));
    return true;
}

PixelBox SpotTools::ReshapeByWand(int32_t n, bool undoSet) {
    const int32_t width = document_.ImgWidth(), height = document_.ImgHeight();
    const TWordArray& labels = document_.Labels;
    const PixelBox region = document_.Bereich(n);
    // When Bereich gives NoSpotBox, nothing is changed.
    if (region == GelDocument::NoSpotBox)
        return {};
    // The 1-based rectangle of Bereich serves as 0-based pixel indices as it stands.
    const int32_t xMin = region.Left1(), xMax = region.Right1();
    const int32_t yMin = region.Top1(), yMax = region.Bottom1();
    const auto isN = [&](int32_t px, int32_t py) {
        return InImage(px, py) && labels.Item0(px, py) == n;
    };

    // The chord of a column: the first run of n-pixels going down from yMin.
    struct Chord {
        bool Found = false;
        Point First, Last;
    };
    const auto columnChord = [&](int32_t c) {
        Chord chord;
        for (int32_t r = yMin; r <= yMax; ++r) {
            if (!isN(c, r))
                continue;
            int32_t end = r;
            while (isN(c, end + 1))
                ++end;
            // A chord counts only when it is longer than 0.66 of the box height, and only the
            // first run in the column is tried. Example: yMin 10 and yMax 40 need more than 19.8,
            // so at least 20 pixels.
            if (end - r + 1 > 0.66 * (yMax - yMin))
                chord = {true, {double(c), double(r)}, {double(c), double(end)}};
            break;
        }
        return chord;
    };
    const auto rowChord = [&](int32_t r) {
        Chord chord;
        for (int32_t c = xMin; c <= xMax; ++c) {
            if (!isN(c, r))
                continue;
            int32_t end = c;
            while (isN(end + 1, r))
                ++end;
            if (end - c + 1 > 0.66 * (xMax - xMin))
                chord = {true, {double(c), double(r)}, {double(end), double(r)}};
            break;
        }
        return chord;
    };
    // Each scan keeps the last qualifying chord it meets.
    std::array<Point, 9> p{};  // P1..P8
    Chord chord;
    // The ascending scan ends on the rightmost qualifying column; the descending one below ends on
    // the leftmost. The row scans give the bottom-most and then the top-most row.
    for (int32_t c = xMin; c <= xMax; ++c)
        if (Chord found = columnChord(c); found.Found)
            chord = found;
    if (!chord.Found)
        return {};
    p[1] = chord.First, p[2] = chord.Last;
    for (int32_t c = xMax; c >= xMin; --c)
        if (Chord found = columnChord(c); found.Found)
            chord = found;
    p[3] = chord.First, p[4] = chord.Last;
    chord = {};
    for (int32_t r = yMin; r <= yMax; ++r)
        if (Chord found = rowChord(r); found.Found)
            chord = found;
    if (!chord.Found)
        return {};
    p[5] = chord.First, p[6] = chord.Last;
    for (int32_t r = yMax; r >= yMin; --r)
        if (Chord found = rowChord(r); found.Found)
            chord = found;
    p[7] = chord.First, p[8] = chord.Last;

    Point centre;
    for (int i = 1; i <= 8; ++i) {
        centre.X += p[i].X;
        centre.Y += p[i].Y;
    }
    centre.X /= 8;
    centre.Y /= 8;
    const auto spread = [&](int from) {
        double sum = 0.0;
        for (int i = from; i < from + 4; ++i) {
            sum += (p[i].X - centre.X) * (p[i].X - centre.X) +
                   (p[i].Y - centre.Y) * (p[i].Y - centre.Y);
        }
        return sum;
    };
    // The pair of chord directions with the smaller spread describes the spot.
    if (spread(1) - spread(5) > 0) {
        for (int i = 1; i <= 4; ++i)
            p[i] = p[i + 4];
    }
    double cx = 0.0, cy = 0.0;
    for (int i = 1; i <= 4; ++i) {
        cx += p[i].X;
        cy += p[i].Y;
    }
    cx /= 4;
    cy /= 4;
    double sumX = 0.0, sumY = 0.0;
    for (int i = 1; i <= 4; ++i) {
        sumX += std::abs(p[i].X - cx);
        sumY += std::abs(p[i].Y - cy);
    }
    // Example: column chords at x 20 and x 10 give cx 15 and sumX 20, so rx = 20 * 1.42 / 4 = 7.1.
    double rx = sumX * 1.42 / 4;
    double ry = sumY * 1.42 / 4;
    // Chords that all share one column or row give a zero spread, and the spot stays as it is.
    if (rx < 0.1 || ry < 0.1)
        return {};

    // The threshold: the brightest of the centre and the four pixels just beyond the axes,
    // less a part of the centre's darkness.
    const int32_t centreGrey = Grey(Round(cx), Round(cy));
    int32_t threshold = centreGrey;
    const std::array<Point, 4> probes{{{cx + (rx + 1), cy}, {cx - (rx + 1), cy},
                                       {cx, cy + (ry + 1)}, {cx, cy - (ry + 1)}}};
    for (const Point& probe : probes) {
        const int32_t px = Round(probe.X), py = Round(probe.Y);
        if (InImage(px, py))
            threshold = std::max<int32_t>(threshold, Grey(px, py));
    }
    // Example: centre grey 60 and a brightest probe of 150 give 150 - Round(195 / 15) = 137. The
    // result is not allowed below 100.
    threshold = std::max(threshold - Round((255 - centreGrey) / 15.0), 100);

    // Shrinks the ellipse in half pixels until its axis ends lie on pixels not brighter than
    // the threshold; a half-axis that reaches 0 or an end that leaves the raster stops it.
    const auto bright = [&](double px, double py) {
        const int32_t ix = Round(px), iy = Round(py);
        return InImage(ix, iy) && Grey(ix, iy) > threshold;
    };
    // Each step moves the centre half a pixel away from the bright end and shortens that half-axis
    // by half a pixel, so the opposite end stays where it is.
    while (rx > 0 && bright(cx + rx, cy)) {
        cx -= 0.5;
        rx -= 0.5;
    }
    while (rx > 0 && bright(cx - rx, cy)) {
        cx += 0.5;
        rx -= 0.5;
    }
    while (ry > 0 && bright(cx, cy + ry)) {
        cy -= 0.5;
        ry -= 0.5;
    }
    while (ry > 0 && bright(cx, cy - ry)) {
        cy += 0.5;
        ry -= 0.5;
    }
    // An ellipse shrunk to nothing describes no spot.
    if (rx <= 0 || ry <= 0)
        return {};

    // The undo point is set only now, after every check that can leave the spot unchanged.
    if (!undoSet)
        edits_.BeginEdit();
    // Only pixels in the spot's old rectangle, grown by five and clipped, are rewritten.
    const PixelBox box = PixelBox{xMin, yMin, xMax, yMax}.Grown(5).ClippedTo(width, height);
    for (int32_t x = box.Left; x <= box.Right; ++x) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            const double u = (x - cx) / rx, v = (y - cy) / ry;
            const double d = std::sqrt(u * u + v * v);
            const int32_t label = LabelAt(labels, x, y);
            // Other spots are not taken over: only pixels of n outside the ellipse are cleared,
            // and only background inside it is filled.
            if (d >= 1 && label == n)
                edits_.Relabel(x, y, 0);
            else if (d < 1 && label <= 0)
                edits_.Relabel(x, y, static_cast<uint16_t>(n));
        }
    }
    // One pixel of background between the spot and its neighbours.
    const auto otherSpot = [&](int32_t px, int32_t py) {
        if (!InImage(px, py))
            return false;
        const int32_t label = LabelAt(labels, px, py);
        return label > 0 && label != n;
    };
    for (int32_t x = box.Left; x <= box.Right; ++x) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            // Runs after the ellipse pass, so the new boundary is what gets compared with
            // neighbouring spots.
            if (LabelAt(labels, x, y) == n && (otherSpot(x - 1, y) || otherSpot(x + 1, y) ||
                                               otherSpot(x, y - 1) || otherSpot(x, y + 1)))
                edits_.Relabel(x, y, 0);
        }
    }
    // The table is stale because n's pixels changed; the box is what the caller reports.
    document_.SpotsValid = false;
    return box;
}

}  // namespace gelmira
