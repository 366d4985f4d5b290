/*
 * Keeps the one-level undo of label-map edits and turns such records and whole maps. Store takes a
 * fresh record from the map, Cover widens it before later changes, Keep overwrites single kept
 * pixels, and Restore writes it back; all of them index labels_ through Kept. TransformedPixel
 * serves both Transformed and TransformedLabels, so a record and its map stay in step when both
 * turn the same way.
 */
#include "document/LabelUndo.h"

#include <algorithm>
#include <cassert>

namespace gelmira {

namespace {

std::size_t Area(const PixelBox& rect) {
    return static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height());
}

}  // namespace

bool SwapsSides(LabelTransform transform) {
    return transform == LabelTransform::RotateClockwise ||
           transform == LabelTransform::RotateCounterClockwise;
}

// For a 4 x 3 map, RotateClockwise sends (0, 0) to (2, 0), the top-right of the 3 x 4 result.
MapPixel TransformedPixel(LabelTransform transform, int32_t width, int32_t height, MapPixel p) {
    switch (transform) {
        case LabelTransform::Rotate180:
            return {width - 1 - p.X, height - 1 - p.Y};
        case LabelTransform::RotateClockwise:
            return {height - 1 - p.Y, p.X};
        case LabelTransform::RotateCounterClockwise:
            return {p.Y, width - 1 - p.X};
        case LabelTransform::MirrorLeftRight:
            return {width - 1 - p.X, p.Y};
        case LabelTransform::MirrorTopBottom:
            return {p.X, height - 1 - p.Y};
    }
    return p;
}

TWordArray TransformedLabels(const TWordArray& labels, LabelTransform transform) {
    TWordArray result;
    const bool swapped = SwapsSides(transform);
    result.Init(swapped ? labels.Height : labels.Width, swapped ? labels.Width : labels.Height);
    for (int32_t x = 0; x < labels.Width; ++x) {
        for (int32_t y = 0; y < labels.Height; ++y) {
            const MapPixel to = TransformedPixel(transform, labels.Width, labels.Height, {x, y});
            // Each of the five mappings is one-to-one, so every pixel of the result is written
            // exactly once.
            result.Item0(to.X, to.Y) = labels.Item0(x, y);
        }
    }
    return result;
}

void LabelUndo::Reset(int32_t mapWidth, int32_t mapHeight) {
    rect_ = PixelBox{};
    mapWidth_ = mapWidth;
    mapHeight_ = mapHeight;
    labels_.clear();
    labels_.shrink_to_fit();
}

uint16_t& LabelUndo::Kept(int32_t x, int32_t y) {
    assert(x >= rect_.Left && x <= rect_.Right && y >= rect_.Top && y <= rect_.Bottom);
    // Example: with rect_ from (2, 5) to (4, 7), width is 3 and pixel (3, 6) is entry 1 * 3 + 1 =
    // 4.
    const auto width = static_cast<std::size_t>(rect_.Right - rect_.Left + 1);
    return labels_[static_cast<std::size_t>(y - rect_.Top) * width +
                   static_cast<std::size_t>(x - rect_.Left)];
}

uint16_t LabelUndo::At(int32_t x, int32_t y) const {
    // Kept changes nothing; the cast only lets the const reader share its indexing.
    return const_cast<LabelUndo*>(this)->Kept(x, y);
}

void LabelUndo::Store(const TWordArray& labels, PixelBox rect) {
    // Reset comes first, so a rectangle that clips to nothing still leaves an empty record sized
    // for this map.
    Reset(labels.Width, labels.Height);
    rect = rect.ClippedTo(labels.Width, labels.Height);
    if (rect.Empty()) {
        return;
    }
    labels_.resize(Area(rect));
    // rect_ must be set before the copy, since Kept indexes relative to it.
    rect_ = rect;
    const auto width = static_cast<std::size_t>(rect.Right - rect.Left + 1);
    for (int32_t y = rect.Top; y <= rect.Bottom; ++y) {
        const uint16_t* row = &labels.Item0(rect.Left, y);
        std::copy(row, row + width, &Kept(rect.Left, y));
    }
}

void LabelUndo::Cover(const TWordArray& labels, PixelBox rect) {
    rect = rect.ClippedTo(mapWidth_, mapHeight_);
    if (Empty() || rect.Empty() || labels.Width != mapWidth_ || labels.Height != mapHeight_) {
        return;
    }
    const PixelBox kept = rect_;
    const PixelBox wider{std::min(kept.Left, rect.Left), std::min(kept.Top, rect.Top),
                         std::max(kept.Right, rect.Right), std::max(kept.Bottom, rect.Bottom)};
    // A rectangle inside the kept one needs nothing new: the state to go back to there is already
    // kept.
    if (wider.Left == kept.Left && wider.Top == kept.Top && wider.Right == kept.Right &&
        wider.Bottom == kept.Bottom) {
        return;
    }
    LabelUndo widened;
    // The wider record first takes everything from the map as it is now, which is right for the
    // newly covered pixels; the loop then puts back the older labels of the kept rectangle, where
    // the map may already have changed.
    widened.Store(labels, wider);
    for (int32_t y = kept.Top; y <= kept.Bottom; ++y) {
        for (int32_t x = kept.Left; x <= kept.Right; ++x) {
            widened.Kept(x, y) = At(x, y);
        }
    }
    *this = std::move(widened);
}

PixelBox LabelUndo::Restore(TWordArray& labels) const {
    if (Empty() || labels.Width != mapWidth_ || labels.Height != mapHeight_) {
        return PixelBox{};
    }
    const auto width = static_cast<std::size_t>(rect_.Right - rect_.Left + 1);
    for (int32_t y = rect_.Top; y <= rect_.Bottom; ++y) {
        const uint16_t* row = &labels_[static_cast<std::size_t>(y - rect_.Top) * width];
        std::copy(row, row + width, &labels.Item0(rect_.Left, y));
    }
    return rect_;
}

LabelUndo LabelUndo::Transformed(LabelTransform transform) const {
    LabelUndo result;
    const bool swapped = SwapsSides(transform);
    result.Reset(swapped ? mapHeight_ : mapWidth_, swapped ? mapWidth_ : mapHeight_);
    if (Empty()) {
        return result;
    }
    // The rectangle's corners land on opposite corners of the new rectangle, whichever way
    // the map turns.
    const MapPixel a = TransformedPixel(transform, mapWidth_, mapHeight_, {rect_.Left, rect_.Top});
    const MapPixel b =
        TransformedPixel(transform, mapWidth_, mapHeight_, {rect_.Right, rect_.Bottom});
    result.rect_ = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                    std::max(a.Y, b.Y)};
    // No transform changes the rectangle's area, so the same number of labels fits; result.rect_
    // is set above so that result.Kept indexes into it.
    result.labels_.resize(labels_.size());
    for (int32_t y = rect_.Top; y <= rect_.Bottom; ++y) {
        for (int32_t x = rect_.Left; x <= rect_.Right; ++x) {
            const MapPixel to = TransformedPixel(transform, mapWidth_, mapHeight_, {x, y});
            result.Kept(to.X, to.Y) = At(x, y);
        }
    }
    return result;
}

}  // namespace gelmira
