/*
 * Converts the fixed 200-byte comment to and from UTF-8 lines. The Windows-1252 bytes are split at
 * CR up to the first zero byte, and lines are joined back with CR LF.
 */
#include "document/Comment.h"

#include <algorithm>

#include "core/StringHashtable.h"

namespace gelmira {

std::vector<std::string> CommentLines(const CommentBytes& comment) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : comment) {
        if (c == '\0') {
            break;
        }
        if (c == '\r') {
            lines.push_back(Cp1252ToUtf8(line));
            line.clear();
        } else if (c != '\n') {
            line += c;
        }
    }
    return lines;
}

CommentBytes CommentFromLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += Utf8ToCp1252(line);
        text += "\r\n";
    }
    CommentBytes comment{};
    // comment{} starts zero-filled, and at most 199 bytes are copied, so a terminating zero always
    // remains. 250 bytes of text keep 199, which can cut a line or its CR LF.
    const std::size_t length = std::min(text.size(), comment.size() - 1);
    std::copy_n(text.begin(), length, comment.begin());
    return comment;
}

}  // namespace gelmira
