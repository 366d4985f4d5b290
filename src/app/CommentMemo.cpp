/*
 * Copies a gel's comment into a plain-text memo, one memo line per comment line, and reads the
 * memo back into comment bytes through CommentFromLines.
 */
#include "app/CommentMemo.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <string>
#include <vector>

namespace gelmira {

void ShowComment(QPlainTextEdit& memo, const CommentBytes& comment) {
    QStringList lines;
    for (const std::string& line : CommentLines(comment)) {
        lines << QString::fromStdString(line);
    }
    memo.setPlainText(lines.join('\n'));
}

CommentBytes MemoComment(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    const QString text = memo.toPlainText();
    // An empty memo gives no lines; splitting it would give one empty line.
    if (!text.isEmpty()) {
        for (const QString& line : text.split('\n')) {
            lines.push_back(line.toStdString());
        }
    }
    return CommentFromLines(lines);
}

}  // namespace gelmira
