#pragma once

// Every change of a gel's label map goes through here: the edit is made, the one-level
// undo keeps what it changes, the spot table is marked stale, and whoever shows the map
// hears once which rectangle changed. The windows repaint from that notice only, so an
// edit made from a menu, a tool or the command line looks the same.
//
// Rectangles are 0-based image pixels, inclusive, y = 0 at the top.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Interaction.h"
#include "detection/Detection.h"
#include "document/GelDocument.h"
#include "document/Painting.h"

namespace gelmira {

class LabelEdits {
public:
    using Listener = std::function<void(const PixelBox& changed)>;

    explicit LabelEdits(GelDocument& document) : document_(document) {}
    LabelEdits(const LabelEdits&) = delete;
    LabelEdits& operator=(const LabelEdits&) = delete;

    GelDocument& Document() { return document_; }

    // Registers a listener of label-map changes; the result identifies it for
    // RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Keeps the labels inside `rect` as the state Undo goes back to, and allows Undo.
    // A shape edit calls it before it changes the map, with a rectangle that covers all it
    // is going to change.
    void UndoSpeichern(const PixelBox& rect);
    // A shape edit of the labels inside `rect`: stores the undo record, lets `change` write
    // the map (only inside `rect`), marks the spot table stale and reports `rect`.
    void ShapeEdit(const PixelBox& rect, const std::function<void(TWordArray& labels)>& change);
    // An edit whose extent only shows while it is made (the spot tools): BeginEdit sets the
    // undo point as UndoSpeichern does, and every pixel the edit then changes goes through
    // Relabel or Fill, which keep the label it had before. FinishEdit makes the undo record
    // of them (the rectangle of the changed pixels, not the whole map) and reports `repaint`
    // unless it is empty. An edit that changes nothing leaves an undo point that restores
    // nothing. The spot table is the tool's business.
    void BeginEdit();
    void Relabel(int32_t x, int32_t y, uint16_t label);
    // SFloodFill from (x, y) with `label`; the result is the rectangle it looked at.
    PixelBox Fill(int32_t x, int32_t y, uint16_t label);
    void FinishEdit(const PixelBox& repaint);

    // Goes back to the labels before the last shape edit, once: the spot table is
    // recomputed and the whole image reported. SpotCount is raised to the highest number
    // brought back, so that the spots of an analysis replaced as a whole count again. With
    // nothing to undo it says "RückgängigUnmöglich" through `ui` and changes nothing; the
    // result says whether it undid.
    bool Undo(UserInterface& ui, Progress& progress);

    // The quantification of the whole gel (GelDocument::Quantify); a detection that was
    // not refused reports the whole image. A shape edit stored before can still be undone
    // afterwards, back to the map as it was before that edit.
    GelDocument::Quantification Quantify(const DetectionSettings& settings, Progress& progress);

    // Reports a change of the map made before the listeners could hear of it, or a new map
    // as a whole (an opened gel).
    void Changed(const PixelBox& rect);
    // The whole map as a rectangle.
    PixelBox WholeImage() const;

private:
    // Keeps the undo record right over a change of the map in `rect` that is not a shape
    // edit of its own.
    void CoverForUndo(const PixelBox& rect);
    // The highest spot number in `rect` of the map (at most MaxSpots).
    int32_t LargestSpotNumberIn(const PixelBox& rect) const;

    struct Before {
        MapPixel At;
        uint16_t Label;
    };

    GelDocument& document_;
    std::vector<Before> before_;  // the changed pixels of the edit begun, in order of change
    std::vector<MapPixel> filled_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace gelmira
