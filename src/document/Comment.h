#pragma once

// The document's comment as the dialogs show it: 200 bytes of Windows-1252 text, zero
// terminated inside, lines separated by CR LF.

#include <array>
#include <string>
#include <vector>

namespace gelmira {

using CommentBytes = std::array<char, 200>;

// The lines of a comment, as UTF-8: every CR ends a line, LF is dropped, and characters
// after the last CR are not shown.
std::vector<std::string> CommentLines(const CommentBytes& comment);

// A comment built from UTF-8 lines: each line followed by CR LF, cut so that at most 199
// bytes precede the terminating zero.
CommentBytes CommentFromLines(const std::vector<std::string>& lines);

}  // namespace gelmira
