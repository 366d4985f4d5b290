/*
 * Builds the CR-separated text of the image information box from the document's size, dates and
 * analysis parameters. All labels come through the lookup and dates through the formatter, so both
 * depend on the caller. DateTimeText turns a day count since 30 December 1899 into locale text
 * with a four-digit year.
 */
#include "app/ImageInfo.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "document/GelDocument.h"

namespace gelmira {

QString ImageInfoText(const GelDocument& document, const TextLookup& lookup,
                      const DateTimeFormatter& dateTimeText) {
    // Short alias so each label reads t("key").
    const auto t = [&lookup](const char* key) { return lookup(key); };
    QString text = t("Bilddaten") + "\r" + QString(59, '-') + "\r";
    text += "    " + t("Breite") + "\t: " + QString::number(document.ImgWidth()) + " Pixel\r";
    text += "    " + t("Höhe") + "\t: " + QString::number(document.ImgHeight()) + " Pixel\r    " +
            t("Farben") + "\t: 256 " + t("Graustufen") + "\r\r";
    text += t("DatumScan") + "      \t: " + dateTimeText(document.CreationDate) + "\r";
    text += t("DatumÄnderung") + "  \t: " + dateTimeText(document.LastChange);
    // A zero region parameter counts as not segmented. The text then ends after "no" with a blank
    // line, and the spot and parameter lines are left out.
    if (document.QuantParams[RegionSet] == 0) {
        text += "\r" + t("Segmentiert") + "\t\t: " + t("Nein") + "\r\r";
        return text;
    }
    text += "\r" + t("Segmentiert") + "\t\t: " + t("Ja") + "\r";
    text +=
        t("GefundeneSpots") + "          \t: " + QString::number(document.ExistingSpots()) + "\r";
    // SpotCount is the highest spot number. It can exceed the count of existing spots when numbers
    // have gaps.
    text += t("SpotMitHöchsterNummer") + " \t: " + QString::number(document.SpotCount) + "\r";
    text += t("Trennparameter") +
            "           \t: " + QString::number(document.QuantParams[SeparationParam]) + "\r";
    text += t("Flächenparameter") +
            "         \t: " + QString::number(document.QuantParams[AreaParam]) + "\r";
    return text;
}

QString DateTimeText(double date, const QLocale& locale) {
    // The fraction is the time of day also for dates before 1899, where the day count is
    // negative: -1.25 is 29 December 1899, 6:00.
    const double days = std::trunc(date);
    const double fraction = std::fabs(date - days);
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    // Near the end of a day the rounding can reach 86400000. Without the clamp addMSecs would wrap
    // to 0:00, which the midnight test below would then hide; the clamp keeps it at 23:59:59.999.
    const int milliseconds = static_cast<int>(std::lround(fraction * 86400000.0));
    const QTime time = QTime(0, 0).addMSecs(std::min(milliseconds, 86399999));
    // The locale's short date, but with the full year a lab's records need, and the time
    // of day only when there is one.
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // Example: a short format "dd.MM.yy" becomes "dd.MM.yyyy". A format that already has "yyyy" is
    // left alone.
    if (!dateFormat.contains(QLatin1String("yyyy"))) {
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    QString text = locale.toString(day, dateFormat);
    // An exact midnight time shows the date alone.
    if (time != QTime(0, 0)) {
        text += ' ' + locale.toString(time, QLocale::ShortFormat);
    }
    return text;
}

}  // namespace gelmira
