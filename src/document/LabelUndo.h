#pragma once

// The one-level undo of label-map edits. An edit changes a small part of the map, so the
// record keeps only that part: a rectangle and the labels it held before the edit, with
// the size of the map they belong to. Outside the rectangle the state to go back to is the
// map as it is now; every change of the map made after the record was taken must first
// widen the rectangle over what it changes (Cover), or the undo would miss it.
//
// Rectangles are 0-based image pixels, inclusive, y = 0 at the top.

#include <cstdint>
#include <vector>

#include "core/Arrays.h"
#include "document/Painting.h"

namespace gelmira {

// The turns and mirrorings of a whole gel. Pixel mapping for a W x H map, 0-based:
//   Rotate180               new(W - 1 - x, H - 1 - y) = old(x, y)
//   RotateClockwise         new(H - 1 - y, x) = old(x, y), the result is H x W
//   RotateCounterClockwise  new(y, W - 1 - x) = old(x, y), the result is H x W
//   MirrorLeftRight         new(W - 1 - x, y) = old(x, y)
//   MirrorTopBottom         new(x, H - 1 - y) = old(x, y)
enum class LabelTransform {
    Rotate180,
    RotateClockwise,
    RotateCounterClockwise,
    MirrorLeftRight,
    MirrorTopBottom,
};

struct MapPixel {
    int32_t X = 0, Y = 0;
};

// Where pixel `p` of a width x height map lands under `transform`.
MapPixel TransformedPixel(LabelTransform transform, int32_t width, int32_t height, MapPixel p);
// Whether the transform exchanges width and height.
bool SwapsSides(LabelTransform transform);
// The label map turned or mirrored as a whole.
TWordArray TransformedLabels(const TWordArray& labels, LabelTransform transform);

class LabelUndo {
public:
    // Empties the record of a map of width x height pixels.
    void Reset(int32_t mapWidth, int32_t mapHeight);
    bool Empty() const { return rect_.Empty(); }

    // Keeps the labels of `rect`, clipped to the map, as the state to go back to; what was
    // kept before is given up. The map's size becomes the record's.
    void Store(const TWordArray& labels, PixelBox rect);
    // Before the map changes inside `rect` without a Store of its own: widens the kept
    // rectangle over `rect`, taking the newly covered labels from the map as it still is,
    // so that Restore also takes back that change. An empty record stays empty.
    void Cover(const TWordArray& labels, PixelBox rect);
    // Replaces the kept label of map pixel (x, y), which must lie inside Rect(): an edit that
    // keeps its labels of before pixel by pixel stores the map after the change and then
    // puts back what each changed pixel held.
    void Keep(int32_t x, int32_t y, uint16_t label) { Kept(x, y) = label; }
    // Writes the kept labels back into `labels`. The result is the rectangle written; a map
    // of another size than the record's is left alone and gives an empty rectangle.
    PixelBox Restore(TWordArray& labels) const;
    // The record of the map turned or mirrored by `transform`: the rectangle and its labels
    // move as the map's pixels do, so that Restore on the transformed map gives back the
    // transformed state.
    LabelUndo Transformed(LabelTransform transform) const;

    const PixelBox& Rect() const { return rect_; }
    int32_t MapWidth() const { return mapWidth_; }
    int32_t MapHeight() const { return mapHeight_; }
    // The kept label of map pixel (x, y), which must lie inside Rect().
    uint16_t At(int32_t x, int32_t y) const;

private:
    uint16_t& Kept(int32_t x, int32_t y);

    PixelBox rect_;
    int32_t mapWidth_ = 0;
    int32_t mapHeight_ = 0;
    std::vector<uint16_t> labels_;  // the rows of rect_, top row first
};

}  // namespace gelmira
