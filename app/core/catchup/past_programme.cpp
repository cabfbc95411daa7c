/*
 * Derives the text key under which programmes starting in the same UTC minute count as one; its
 * numbers are unpadded, so it suits equality, not sorting.
 */
#include "core/catchup/past_programme.h"

namespace tavix {

QString PastProgramme::startMinuteKey() const {
    const QDateTime utc = start.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(time.hour())
        .arg(time.minute());
}

}  // namespace tavix
