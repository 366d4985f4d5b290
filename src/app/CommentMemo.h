#pragma once

// The comment of a gel in a memo of a dialog: one memo line per line of the comment, and
// back as lines ended by CR LF, cut to what the comment holds.

#include "document/Comment.h"

class QPlainTextEdit;

namespace gelmira {

void ShowComment(QPlainTextEdit& memo, const CommentBytes& comment);
CommentBytes MemoComment(const QPlainTextEdit& memo);

}  // namespace gelmira
