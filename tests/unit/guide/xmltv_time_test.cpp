// XMLTV time texts: the forms the guide parser accepts, the instants they
// stand for, and the forms it turns away.

#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>

#include "core/epg/xmltv_time.h"

namespace tavix {
namespace {

std::optional<qint64> utcMs(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

struct TimeCase {
    const char* text;
    std::optional<qint64> expected;
};

class XmltvTimeTable : public testing::TestWithParam<TimeCase> {};

TEST_P(XmltvTimeTable, ParsesTextAndBytesAlike) {
    const TimeCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(parseXmltvTimeMs(QStringView(text)), c.expected) << c.text;
    const QByteArray bytes(c.text);
    EXPECT_EQ(parseXmltvTimeMs(QByteArrayView(bytes)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, XmltvTimeTable,
    testing::Values(
        // No zone is UTC; "Z" too.
        TimeCase{"20260105120000", utcMs("2026-01-05T12:00:00Z")},
        TimeCase{"20260105120000Z", utcMs("2026-01-05T12:00:00Z")},
        // An offset is taken off: 12:00 at +0200 is 10:00 UTC.
        TimeCase{"20260105120000 +0200", utcMs("2026-01-05T10:00:00Z")},
        TimeCase{"20260105120000+0200", utcMs("2026-01-05T10:00:00Z")},
        TimeCase{"20260105120000 -0530", utcMs("2026-01-05T17:30:00Z")},
        TimeCase{"20260101003000 +0100", utcMs("2025-12-31T23:30:00Z")},
        // White space around the text and between digits and zone.
        TimeCase{"  20260105120000 \t +0000 ", utcMs("2026-01-05T12:00:00Z")},
        TimeCase{"20260105120000   Z", utcMs("2026-01-05T12:00:00Z")},
        // A day past the month's end runs on.
        TimeCase{"20260230120000", utcMs("2026-03-02T12:00:00Z")},
        TimeCase{"20240230120000", utcMs("2024-03-01T12:00:00Z")},
        TimeCase{"20260431000000", utcMs("2026-05-01T00:00:00Z")},
        TimeCase{"20261231235959", utcMs("2026-12-31T23:59:59Z")},
        // Out-of-range fields.
        TimeCase{"20261301120000", std::nullopt}, TimeCase{"20260001120000", std::nullopt},
        TimeCase{"20260100120000", std::nullopt}, TimeCase{"20260132120000", std::nullopt},
        TimeCase{"20260105240000", std::nullopt}, TimeCase{"20260105126000", std::nullopt},
        TimeCase{"20260105120060", std::nullopt},
        // Wrong shapes: 12 digits, letters, a zone of the wrong length or
        // form, text after the zone, nothing.
        TimeCase{"202601051200", std::nullopt}, TimeCase{"202601051200000", std::nullopt},
        TimeCase{"2026010512000a", std::nullopt}, TimeCase{"20260105120000 +020", std::nullopt},
        TimeCase{"20260105120000 +02:00", std::nullopt}, TimeCase{"20260105120000 CET", std::nullopt},
        TimeCase{"20260105120000 +0200 x", std::nullopt}, TimeCase{"20260105120000z", std::nullopt},
        TimeCase{"", std::nullopt}, TimeCase{"   ", std::nullopt}));

TEST(XmltvTime, NonAsciiWhiteSpaceCountsAsWhiteSpace) {
    // A no-break space before the zone, as some exporters write it.
    const QByteArray bytes("20260105120000\xC2\xA0+0200");
    EXPECT_EQ(parseXmltvTimeMs(QByteArrayView(bytes)), utcMs("2026-01-05T10:00:00Z"));
}

TEST(XmltvTime, DateTimeFormIsUtc) {
    const std::optional<QDateTime> time = parseXmltvTime(u"20260105120000 +0200");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->timeSpec(), Qt::UTC);
    EXPECT_EQ(time->toString(Qt::ISODate), QStringLiteral("2026-01-05T10:00:00Z"));
    EXPECT_FALSE(parseXmltvTime(u"2026"));
}

}  // namespace
}  // namespace tavix
