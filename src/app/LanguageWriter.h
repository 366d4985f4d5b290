#pragma once

// Writes the starting point of a language file: for each form its caption line, then for
// every component below it "key = text" when it shows a text and "key.Hint = hint" when
// its hint holds a letter. Windows-1252, CR LF line ends, line breaks as "§".

#include <QList>
#include <QString>

class QObject;

namespace gelmira {

// The lines, without line ends.
QStringList LanguageLines(const QList<QObject*>& forms);
// Writes the lines to `fileName`; false when the file cannot be written.
bool WriteLanguageFile(const QString& fileName, const QList<QObject*>& forms);

}  // namespace gelmira
