#pragma once

// Turning and mirroring a whole gel. The raster, the label map and the undo record move
// together, so the analysis stays on its pixels; the spot table is only marked stale and
// rebuilt from the turned map. The listeners of the label map hear the whole image, and
// after a 90° turn the map they hear of has exchanged width and height.
//
// The mirror names follow the axis, not the direction of the flip: VertSpiegeln exchanges
// left and right (the command "Horizontal spiegeln"), HorzSpiegeln top and bottom (the
// command "Vertikal spiegeln").

#include "core/Interaction.h"
#include "document/LabelUndo.h"
#include "editing/LabelEdits.h"

namespace gelmira {

// The turn or mirroring `transform` of the document behind `edits`, with its progress
// text (the command's menu text followed by "...") and gauge on `progress`.
void TransformGel(LabelEdits& edits, LabelTransform transform, Progress& progress);

inline void Drehen180(LabelEdits& edits, Progress& progress) {
    TransformGel(edits, LabelTransform::Rotate180, progress);
}
// Clockwise.
inline void Drehen90i(LabelEdits& edits, Progress& progress) {
    TransformGel(edits, LabelTransform::RotateClockwise, progress);
}
// Counter-clockwise.
inline void Drehen90g(LabelEdits& edits, Progress& progress) {
    TransformGel(edits, LabelTransform::RotateCounterClockwise, progress);
}
// Left and right exchanged.
inline void VertSpiegeln(LabelEdits& edits, Progress& progress) {
    TransformGel(edits, LabelTransform::MirrorLeftRight, progress);
}
// Top and bottom exchanged.
inline void HorzSpiegeln(LabelEdits& edits, Progress& progress) {
    TransformGel(edits, LabelTransform::MirrorTopBottom, progress);
}

}  // namespace gelmira
