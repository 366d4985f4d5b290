#include "app/GelPlacement.h"

#include <algorithm>

namespace gelmira {

namespace {

// The last cascade position in one direction: `room` pixels of workspace, `wanted` pixels
// of window.
int LastSlot(int room, int wanted, int step) {
    const int needed = wanted <= room ? wanted : (room + 1) / 2;
    return std::max((room - needed) / step, 0);
}

}  // namespace

QRect CascadeGeometry(const QRect& area, const QSize& wanted, int slot, int step) {
    step = std::max(step, 1);
    const int lastSlot = std::min(LastSlot(area.width(), wanted.width(), step),
                                  LastSlot(area.height(), wanted.height(), step));
    const int offset = (std::max(slot, 0) % (lastSlot + 1)) * step;
    const QPoint topLeft = area.topLeft() + QPoint(offset, offset);
    const QSize room(area.right() - topLeft.x() + 1, area.bottom() - topLeft.y() + 1);
    return QRect(topLeft, wanted.boundedTo(room));
}

}  // namespace gelmira
