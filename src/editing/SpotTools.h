#pragma once

// The tools that correct a gel's spots by hand: delete a spot, delete the spots of an area,
// join two spots, split one along a line, add a spot drawn as a polygon, and grow or
// reshape a spot with the magic wand. They change only the label map and the reference
// pixels of the spot table, and leave the table stale (SpotsValid false) for the next
// CalcChanges. Every edit sets the one-level undo point before it changes the map; a
// refused edit changes nothing, the undo point included.
//
// The gel window's mouse handlers and the command-line tool drive them the same way:
// MouseDown, MouseMove and DblClick take image pixels (0-based, y = 0 at the top) inside
// the image. What changed is reported through the LabelEdits listeners, as the smallest
// rectangle that covers it.

#include <cstdint>
#include <random>

#include "core/Interaction.h"
#include "core/PixelBox.h"
#include "document/GelDocument.h"
#include "document/GelView.h"
#include "editing/LabelEdits.h"
#include "editing/ToolMode.h"

namespace gelmira {

// Message key of the refusal of a tool that needs a new spot number while all MaxSpots are
// taken.
inline constexpr const char* NoFreeSpotNumberKey = "KeineSpotnummerFrei";

// What the tools keep in step when the gel belongs to an open matchset.
class MatchsetEdits {
public:
    virtual ~MatchsetEdits() = default;
    // Whether the spot is a landmark of this gel; landmarks are not edited.
    virtual bool IsLandmark(int32_t spot) const = 0;
    // Drops the spot from every row of the match table.
    virtual void ReplaceSpotInRows(int32_t spot) = 0;
    // Marks a new spot as not matched.
    virtual void SetUnassigned(int32_t spot) = 0;

protected:
    MatchsetEdits() = default;
    MatchsetEdits(const MatchsetEdits&) = default;
    MatchsetEdits& operator=(const MatchsetEdits&) = default;
};

// The number a new spot takes: the lowest of 1..SpotCount whose slot is free (SpotX below
// 1), else SpotCount + 1; 0 when all MaxSpots numbers are taken. SpotCount is not changed.
int32_t FreeSpotNumber(const GelDocument& document);

// Whether a mode draws a polygon with its clicks (delete area, join, split, add).
constexpr bool DrawsPolygon(Tool mode) {
    return mode >= Tool::BereichLoeschen && mode <= Tool::EditNeu;
}

class SpotTools {
public:
    // `matchset` is nullptr when the gel is in no open matchset.
    SpotTools(LabelEdits& edits, GelView& view, UserInterface& ui,
              MatchsetEdits* matchset = nullptr)
        : edits_(edits), document_(edits.Document()), view_(view), ui_(ui), matchset_(matchset) {}

    // A click with the tool of `mode` on pixel (x, y): delete and the wand act on it, the
    // polygon modes add a point (see GelView: at most MaxPolyPoints, and the mouse-down
    // that follows a double-click only resets the count). Other modes do nothing here.
    void MouseDown(Tool mode, int32_t x, int32_t y);
    // The pointer moved to (x, y) while a polygon is being drawn: with the left button held
    // the previous position becomes a vertex (freehand), else only the last segment follows.
    // The result covers the segments to redraw: the one given up and the new one; empty
    // when there is no polygon.
    PixelBox MouseMove(int32_t x, int32_t y, bool leftHeld);
    // The double-click: closes the polygon and runs the tool of `mode` on it. The result is
    // the rectangle the window repaints to remove the polygon from the screen (empty when
    // the polygon had fewer than two points); changes of the map are reported as usual.
    PixelBox DblClick(Tool mode);

    // The tools on their own. The polygon tools take the polygon from the view
    // (PolyPoints 1..PolyCount) and `rect`, the rectangle they examine.
    void SpotLoeschen(int32_t x, int32_t y);
    void SpotBLoeschen(const PixelBox& rect);
    void SpotVerbind(const PixelBox& rect);
    // A line along a row or a column widens `rect` by one pixel on both sides.
    void SpotTrennen(PixelBox& rect);
    void SpotNeu(const PixelBox& rect);
    void SpotZauber(int32_t x, int32_t y);

    // The rectangle of the polygon's points that the polygon tools examine. It starts from
    // column and row 1000 and grows over the points, so it reaches back to 1000 when all
    // points lie beyond it; that only examines more pixels, none of them inside.
    PixelBox PolygonRect() const;

private:
    // Makes a new spot of the dark region around background pixel (x, y), when the pixel
    // and its neighbours are dark enough; the result says whether it did, and `repaint`
    // grows over the new spot.
    bool SpotZauberNeu(int32_t x, int32_t y, PixelBox& repaint);
    // Reshapes spot n to the ellipse its extreme chords describe, setting the undo point
    // first unless `undoSet`; the result is the rectangle it looked at, empty when the
    // spot stays as it is.
    PixelBox ReshapeByWand(int32_t n, bool undoSet);
    bool LandmarkRefused(int32_t spot);
    // Refuses a new spot when all numbers are taken; the result says whether it refused.
    bool NumbersExhausted();
    void Refuse(const char* key, bool errorTitle);
    // Takes a new spot number (FreeSpotNumber) and raises SpotCount when needed.
    int32_t TakeSpotNumber();
    void SetReferencePixel(int32_t spot, int32_t x, int32_t y);
    void NewSpotInMatchset(int32_t spot);
    uint8_t Grey(int32_t x, int32_t y) const { return document_.ImageData.Pixel0(x, y); }
    bool InImage(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < document_.ImgWidth() && y < document_.ImgHeight();
    }

    LabelEdits& edits_;
    GelDocument& document_;
    GelView& view_;
    UserInterface& ui_;
    MatchsetEdits* matchset_;
};

}  // namespace gelmira
