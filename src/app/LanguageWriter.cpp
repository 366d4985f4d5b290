/*
 * Produces a language file from the live widgets, the reverse of ApplyLanguage. It walks the same
 * components and keys and writes each current caption and hint, so a file written now and applied
 * later restores these texts. The lines are converted to Windows-1252 one by one and written
 * through QSaveFile.
 */
#include "app/LanguageWriter.h"

#include <QSaveFile>
#include <QWidget>

#include <algorithm>

#include "app/Language.h"
#include "core/StringHashtable.h"

namespace gelmira {

namespace {

// The language file marks line breaks with "§"; its lines themselves cannot hold any.
QString OneLine(QString text) {
    // CR LF is replaced first, so the pair becomes one "§" rather than two. Example: "a\r\nb"
    // gives "a§b".
    text.replace(QLatin1String("\r\n"), QStringLiteral("§"));
    text.replace('\r', QStringLiteral("§"));
    text.replace('\n', QStringLiteral("§"));
    return text;
}

bool HoldsLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

}  // namespace

QStringList LanguageLines(const QList<QObject*>& forms) {
    QStringList lines;
    for (QObject* form : forms) {
        if (const auto* window = qobject_cast<const QWidget*>(form);
            window != nullptr && !window->windowTitle().isEmpty()) {
            // A form's own caption is keyed by its object name alone.
            lines << form->objectName() + " = " + OneLine(window->windowTitle());
        }
        for (QObject* component : ComponentsOf(form)) {
            if (!IsRelabelled(component)) {
                continue;
            }
            const QString path = ComponentPath(component);
            // Texts without a letter are values such as the parameter edits' "12", which
            // a language switch must not reset.
            if (const QString text = ComponentText(component); HoldsLetter(text)) {
                lines << path + " = " + OneLine(text);
            }
            // Only components that could take a hint have one written, matching what ApplyLanguage
            // sets.
            if (const QString hint = Hint(component); TakesHint(component) && HoldsLetter(hint)) {
                lines << path + ".Hint = " + OneLine(hint);
            }
        }
    }
    return lines;
}

bool WriteLanguageFile(const QString& fileName, const QList<QObject*>& forms) {
    std::string bytes;
    for (const QString& line : LanguageLines(forms)) {
        bytes += Utf8ToCp1252(line.toStdString());
        bytes += "\r\n";
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // QSaveFile replaces the target only on a successful commit, so a failed write leaves any
    // earlier file as it was.
    return file.commit();
}

}  // namespace gelmira
