#pragma once

// The screen cursors of the tool modes, numbered 1..10: 1 "Zeigen", 2 "Rubber",
// 3 "Verbind", 4 "Trennen", 5 "Lasso", 6 "Histo", 7 "Tag", 8 "TagPrint", 9 "Tag" (the same
// picture as 7), 10 "PI". Number 0 is the default arrow.

#include <QCursor>

namespace gelmira {

constexpr int ToolCursorCount = 10;

QCursor ToolCursor(int number);

}  // namespace gelmira
