#pragma once

// Where a new gel window goes in the workspace.

#include <QRect>
#include <QSize>

namespace gelmira {

// The geometry of the gel window in cascade position `slot` (0 = the top-left corner of
// `area`, each further position `step` pixels right and down) inside the visible workspace
// `area`. The window is as large as `wanted` (the whole picture with the window's frame)
// but ends inside the workspace. Positions wrap to the corner before a window that fits the
// workspace would no longer fit whole, or a larger one would keep less than half of the
// workspace; so no window starts outside it.
QRect CascadeGeometry(const QRect& area, const QSize& wanted, int slot, int step);

}  // namespace gelmira
