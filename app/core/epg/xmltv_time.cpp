/*
 * Converts XMLTV times, fourteen digits with an optional zone, to epoch milliseconds in UTC. Each
 * public form trims its text and shares parseTrimmed(), a template over char and QChar, so bytes
 * and Qt strings follow the same rules. Text that does not fit gives none instead of an exception.
 */
#include "core/epg/xmltv_time.h"

#include <QString>

namespace tavix {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date; any day number is
// counted on from the first of the month, which gives the roll-over.
qint64 daysFromCivil(qint64 year, qint64 month, qint64 day) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before. The sum works in 400-year eras of 146097 days. For 1970-01-01 it gives
    // 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

char16_t codeOf(char c) {
    // Through unsigned char, so that a byte from 0x80 up does not turn negative where char is
    // signed.
    return char16_t(static_cast<unsigned char>(c));
}

char16_t codeOf(QChar c) {
    return c.unicode();
}

template <typename Char>
bool isDigit(Char c) {
    return codeOf(c) >= u'0' && codeOf(c) <= u'9';
}

template <typename Char>
int digitsAt(const Char* p, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + int(codeOf(p[i]) - u'0');
    return value;
}

// `begin`..`end` already trimmed; `isSpace` tells white space of the text's
// character type.
template <typename Char, typename IsSpace>
std::optional<qint64> parseTrimmed(const Char* begin, const Char* end, IsSpace isSpace) {
    if (end - begin < 14)
        return std::nullopt;
    for (int i = 0; i < 14; ++i) {
        if (!isDigit(begin[i]))
            return std::nullopt;
    }
    const Char* p = begin + 14;
    // The white space is optional: "+0100" may follow the digits directly.
    while (p < end && isSpace(*p))
        ++p;
    qint64 offsetMinutes = 0;
    if (p < end) {
        // No zone at all counts as UTC, like a lone "Z". An offset needs a sign and exactly four
        // digits, so "+01:00" is refused.
        if (codeOf(*p) == u'Z' && p + 1 == end) {
            // UTC
        } else if ((codeOf(*p) == u'+' || codeOf(*p) == u'-') && end - p == 5 && isDigit(p[1]) &&
                   isDigit(p[2]) && isDigit(p[3]) && isDigit(p[4])) {
            offsetMinutes = digitsAt(p + 1, 2) * 60 + digitsAt(p + 3, 2);
            if (codeOf(*p) == u'-')
                offsetMinutes = -offsetMinutes;
        } else {
            return std::nullopt;
        }
    }

    const int year = digitsAt(begin, 4);
    const int month = digitsAt(begin + 4, 2);
    const int day = digitsAt(begin + 6, 2);
    const int hour = digitsAt(begin + 8, 2);
    const int minute = digitsAt(begin + 10, 2);
    const int second = digitsAt(begin + 12, 2);
    // Day 31 passes for every month and rolls over: 31 February 2024 becomes 2 March.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    // Local time is ahead of UTC for a positive offset, so it is subtracted: 12:00 at +0130 is 90
    // minutes less, 10:30 UTC.
    const qint64 seconds =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    return seconds * 1000;
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<qint64> parseXmltvTimeMs(QStringView text) {
    const QStringView trimmed = text.trimmed();
    return parseTrimmed(trimmed.data(), trimmed.data() + trimmed.size(), [](QChar c) { return c.isSpace(); });
}

std::optional<qint64> parseXmltvTimeMs(QByteArrayView utf8) {
    for (char c : utf8) {
        // Non-ASCII white space needs the Unicode rules of the text form.
        if (static_cast<unsigned char>(c) >= 0x80)
            return parseXmltvTimeMs(QStringView(QString::fromUtf8(utf8)));
    }
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    // Blank or empty text ends with begin equal to end, which the length test in parseTrimmed()
    // turns into none.
    while (begin < end && isAsciiSpace(*begin))
        ++begin;
    while (end > begin && isAsciiSpace(end[-1]))
        --end;
    return parseTrimmed(begin, end, isAsciiSpace);
}

std::optional<QDateTime> parseXmltvTime(QStringView text) {
    const std::optional<qint64> ms = parseXmltvTimeMs(text);
    if (!ms)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

}  // namespace tavix
