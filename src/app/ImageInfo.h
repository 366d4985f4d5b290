#pragma once

// The text of the image information box ("Bildinfo..."). Lines are separated by a lone CR,
// as the box has always shown them; the message box turns them into line breaks.

#include <QLocale>
#include <QString>

#include <functional>

namespace gelmira {

class GelDocument;

using TextLookup = std::function<QString(const char* key)>;
using DateTimeFormatter = std::function<QString(double date)>;

// `document` must be up to date (CalcChanges) when it was analysed.
QString ImageInfoText(const GelDocument& document, const TextLookup& lookup,
                      const DateTimeFormatter& dateTimeText);

// A day count since 30 December 1899 with the time of day as fraction, in the locale's
// short date and time format.
QString DateTimeText(double date, const QLocale& locale = QLocale());

}  // namespace gelmira
