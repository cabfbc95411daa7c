/*
 * Converts between ISO-8601 text and QDateTime. Parsing has two stages: the pattern fixes the
 * shape and yields numbered groups, then range checks refuse what the pattern lets through, such
 * as minute 75.
 */
#include "models/iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tavix {

namespace {

// Groups: 1 to 3 date, 4 to 6 time, 7 fraction, 8 whole zone, 9 to 11 offset sign, hours and
// minutes. For "20240115" the year first takes six digits, then backtracks to four.
const QRegularExpression& isoPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                       R"((?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return pattern;
}

// A group that took no part in the match has an empty view, so omitted minutes or seconds read as
// 0.
int capturedInt(const QRegularExpressionMatch& match, int group, int fallback = 0) {
    const QStringView text = match.capturedView(group);
    return text.isEmpty() ? fallback : text.toInt();
}

}  // namespace

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(capturedInt(match, 1), capturedInt(match, 2), capturedInt(match, 3));
    if (!date.isValid()) {
        return std::nullopt;
    }
    const int hour = capturedInt(match, 4);
    const int minute = capturedInt(match, 5);
    const int second = capturedInt(match, 6);
    if (hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const QString fraction = match.captured(7);
    // Pads on the right because the digits are a fraction: "5" becomes 500 ms, "123456" is cut to
    // 123.
    const int millis = fraction.isEmpty() ? 0 : fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(hour, minute, second, millis);

    if (match.capturedView(8).isEmpty()) {
        return QDateTime(date, time, Qt::LocalTime);
    }
    int offsetSeconds = 0;
    if (!match.capturedView(9).isEmpty()) {
        const int offsetHours = capturedInt(match, 10);
        const int offsetMinutes = capturedInt(match, 11);
        if (offsetHours > 23 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (match.capturedView(9) == u"-" ? -1 : 1);
    }
    // The offset is subtracted to reach UTC: 10:00+02:00 gives 7200 seconds and so 08:00. "Z"
    // leaves the offset at 0.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QString toIsoDateTime(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

}  // namespace tavix
