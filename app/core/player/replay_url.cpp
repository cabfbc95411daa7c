/*
 * Reads and rewrites the start and length of a recording inside its address, which comes in a path
 * form and a query form. parseStart and rewrite ask isPathForm first and treat everything else as
 * a query. Parsing answers with an empty optional when the start is missing or malformed, while
 * rewriting hands the address back as it came. The path form keeps the notation of its start,
 * stamp or Unix seconds.
 */
#include "core/player/replay_url.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace tavix::replay_url {

namespace {

const QString kQueryMarker = QStringLiteral("/streaming/timeshift.php");
const QString kPathMarker = QStringLiteral("/timeshift/");

// The path's segments as the address writes them (empty ones kept), without
// the empty one before the leading "/".
QStringList replayPathSegments(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return {};
    QStringList segments = parsed.path().split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();
    return segments;
}

// The START segment of the path form, when the path has one.
std::optional<QString> pathStartSegment(const QString& url) {
    const QStringList segments = replayPathSegments(url);
    // "/timeshift/u/p/60/1700000000/5.ts" splits into six segments with the marker at index 0, so
    // the start is at index 4.
    if (segments.size() < 6)
        return std::nullopt;
    const qsizetype i = segments.indexOf(QStringLiteral("timeshift"));
    if (i < 0 || i + 4 >= segments.size())
        return std::nullopt;
    return segments.at(i + 4);
}

// The whole text has to be a number above 0. A stamp such as 2024-05-01:20-30 fails on its
// punctuation, which lets parsePathStart try it as a date next.
std::optional<qint64> positiveInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<QDateTime> localDateTime(int year, int month, int day, int hour, int minute, int second) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // The patterns of the callers check only the count of digits, so a month 13 or an hour 24 is
    // turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString dateAndMinutes(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    // The first arg call fills %1 with the year, leaving %2 to %5 for the four strings after it.
    // Swapping the two calls would put the month in the year's place.
    return QStringLiteral("%1-%2-%3:%4-%5")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(d.month()), twoDigits(d.day()), twoDigits(t.hour()), twoDigits(t.minute()));
}

// Percent-encoding yields ASCII only, so the Latin-1 conversion loses nothing. The colon of a
// start value becomes %3A.
QString encodedComponent(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

bool isQueryForm(const QString& url) {
    return url.contains(kQueryMarker);
}

// The extension has to end the entire text, so an address ending in ".ts?a=1" does not count as
// the path form.
bool isPathForm(const QString& url) {
    return url.contains(kPathMarker) && url.endsWith(QStringLiteral(".ts")) &&
           !url.contains(QStringLiteral("timeshift.php"));
}

std::optional<QDateTime> parsePathStart(const QString& url) {
    const auto segment = pathStartSegment(url);
    if (!segment)
        return std::nullopt;
    // Unix seconds are tried before the stamp; a segment of digits alone never reaches the pattern
    // below.
    if (const auto seconds = positiveInteger(*segment))
        return QDateTime::fromSecsSinceEpoch(*seconds, Qt::LocalTime);
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}):(\\d{2})-(\\d{2})$"));
    const auto match = stamp.match(*segment);
    if (!match.hasMatch())
        return std::nullopt;
    return localDateTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                         match.captured(4).toInt(), match.captured(5).toInt(), 0);
}

std::optional<QDateTime> parseStart(const QString& url) {
    if (isPathForm(url))
        return parsePathStart(url);
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    const QString start = QUrlQuery(parsed).queryItemValue(QStringLiteral("start"), QUrl::FullyDecoded);
    // Seconds are optional and may follow a hyphen or a colon: 2024-05-01:20-30 means 20:30:00,
    // and 2024-05-01:20-30-15 means 20:30:15.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}):(\\d{2})-(\\d{2})(?:[-:](\\d{2}))?$"));
    const auto match = pattern.match(start);
    if (start.isEmpty() || !match.hasMatch())
        return std::nullopt;
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    return localDateTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                         match.captured(4).toInt(), match.captured(5).toInt(), second);
}

// Any start segment that is not an integer counts as a stamp, even one that parsePathStart could
// not read. Without a start segment the answer is false.
bool pathUsesDateStamp(const QString& url) {
    const auto segment = pathStartSegment(url);
    if (!segment)
        return false;
    bool ok = false;
    segment->toLongLong(&ok);
    return !ok;
}

qint64 minutesFor(qint64 remainingSeconds) {
    // 90 seconds give 1 + 1 = 2 minutes and 120 give exactly 2. Zero or a negative remainder would
    // give 0 or less, which the next line raises to 1.
    const qint64 whole = remainingSeconds / 60 + (remainingSeconds % 60 > 0 ? 1 : 0);
    return std::max<qint64>(1, whole);
}

// Unlike formatPathStamp this does not convert to local time: a time held in UTC is written with
// its UTC fields.
QString formatQueryStart(const QDateTime& time) {
    return dateAndMinutes(time) + QLatin1Char('-') + twoDigits(time.time().second());
}

QString formatPathStamp(const QDateTime& time) {
    return dateAndMinutes(time.toLocalTime());
}

QString rewritePath(const QString& url, const QDateTime& newStart, qint64 remainingSeconds) {
    const qsizetype marker = url.indexOf(kPathMarker);
    if (marker < 0)
        return url;
    const qsizetype partsFrom = marker + kPathMarker.size();
    const qsizetype queryAt = url.indexOf(QLatin1Char('?'), partsFrom);
    const qsizetype partsTo = queryAt < 0 ? url.size() : queryAt;
    QStringList parts = url.mid(partsFrom, partsTo - partsFrom).split(QLatin1Char('/'));
    // For "u/p/60/1700000000/5.ts" the parts are numbered 0 to 4, so at least five are needed
    // before index 2 (minutes) and index 3 (start) may be replaced.
    if (parts.size() <= 4)
        return url;
    parts[2] = QString::number(minutesFor(remainingSeconds));
    parts[3] = pathUsesDateStamp(url) ? formatPathStamp(newStart)
                                      : QString::number(newStart.toMSecsSinceEpoch() / 1000);
    // Whatever precedes the parts and any query after them are copied from the original text, so
    // only the two replaced parts differ.
    return url.left(partsFrom) + parts.join(QLatin1Char('/')) + (queryAt < 0 ? QString() : url.mid(queryAt));
}

QString rewrite(const QString& url, const QDateTime& newStart, qint64 remainingSeconds) {
    if (isPathForm(url))
        return rewritePath(url, newStart, remainingSeconds);
    const QUrl parsed(url, QUrl::StrictMode);
    const qsizetype queryAt = url.indexOf(QLatin1Char('?'));
    if (!parsed.isValid() || queryAt < 0)
        return url;
    const qsizetype fragmentAt = url.indexOf(QLatin1Char('#'), queryAt);
    auto items = QUrlQuery(parsed).queryItems(QUrl::FullyDecoded);
    // Changes the first item with this key where it stands, or appends a new one, so the other
    // items keep their order.
    const auto put = [&items](const QString& key, const QString& value) {
        for (auto& item : items) {
            if (item.first == key) {
                item.second = value;
                return;
            }
        }
        items.append({key, value});
    };
    put(QStringLiteral("start"), formatQueryStart(newStart));
    put(QStringLiteral("duration"), QString::number(minutesFor(remainingSeconds)));
    QStringList encoded;
    // The items were decoded above and are encoded again here, each exactly once. An item that had
    // no "=" comes back with one and an empty value.
    for (const auto& [key, value] : items)
        encoded << encodedComponent(key) + QLatin1Char('=') + encodedComponent(value);
    return url.left(queryAt + 1) + encoded.join(QLatin1Char('&')) +
           (fragmentAt < 0 ? QString() : url.mid(fragmentAt));
}

}  // namespace tavix::replay_url
