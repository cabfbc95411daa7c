#include <gtest/gtest.h>

#include "models/iso_date_time.h"

namespace tavix {
namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(IsoDateTime, ReadsZonedFormsAsTheSameInstant) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    const Case cases[] = {
        {"2024-01-15T10:30:00Z", utc(2024, 1, 15, 10, 30, 0)},
        {"2024-01-15T10:30:00.000Z", utc(2024, 1, 15, 10, 30, 0)},
        {"2024-01-15T10:30:00.123456Z", utc(2024, 1, 15, 10, 30, 0, 123)},
        {"2024-01-15T10:30:00.9999Z", utc(2024, 1, 15, 10, 30, 0, 999)},
        {"2024-01-15T10:30:00,5Z", utc(2024, 1, 15, 10, 30, 0, 500)},
        {"2024-01-15T12:30:00+02:00", utc(2024, 1, 15, 10, 30, 0)},
        {"2024-01-15T12:30:00+0200", utc(2024, 1, 15, 10, 30, 0)},
        {"2024-01-15T05:00:00-05:30", utc(2024, 1, 15, 10, 30, 0)},
        {"2024-01-15 10:30:00Z", utc(2024, 1, 15, 10, 30, 0)},
        {"2024-01-15t10:30z", utc(2024, 1, 15, 10, 30, 0)},
        {"20240115T103000Z", utc(2024, 1, 15, 10, 30, 0)},
        {"2024-01-01T01:00:00+02:00", utc(2023, 12, 31, 23, 0, 0)},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> parsed = parseIsoDateTime(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
    }
}

TEST(IsoDateTime, TextWithoutZoneIsLocalTime) {
    const std::optional<QDateTime> parsed = parseIsoDateTime(QStringLiteral("2024-06-01T08:15:30"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, QDateTime(QDate(2024, 6, 1), QTime(8, 15, 30), Qt::LocalTime));

    const std::optional<QDateTime> dateOnly = parseIsoDateTime(QStringLiteral("2024-06-01"));
    ASSERT_TRUE(dateOnly.has_value());
    EXPECT_EQ(*dateOnly, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::LocalTime));
}

TEST(IsoDateTime, RefusesTextsThatAreNotIsoDateTimes) {
    for (const char* text :
         {"", "garbage", "2024-13-01T00:00:00Z", "2024-02-30T00:00:00Z", "2024-01-15T24:00:00Z",
          "2024-01-15T10:60:00Z", "2024-01-15T10:30:61Z", " 2024-01-15T10:30:00Z", "2024-01-15T10:30:00Z ",
          "2024-01-15T10:30:00+25:00", "15/01/2024 10:30", "1705314600", "2024-01-15T10:30:00 GMT"}) {
        EXPECT_FALSE(parseIsoDateTime(QString::fromLatin1(text)).has_value()) << text;
    }
}

TEST(IsoDateTime, WritesUtcWithMillisecondsAndReadsBack) {
    const QDateTime local = QDateTime(QDate(2024, 3, 10), QTime(21, 5, 7, 42), Qt::LocalTime);
    const QString text = toIsoDateTime(local);
    EXPECT_TRUE(text.endsWith(u'Z')) << text.toStdString();
    const std::optional<QDateTime> back = parseIsoDateTime(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
    EXPECT_EQ(toIsoDateTime(QDateTime(QDate(2024, 1, 15), QTime(10, 30), Qt::UTC)),
              QStringLiteral("2024-01-15T10:30:00.000Z"));
}

}  // namespace
}  // namespace tavix
