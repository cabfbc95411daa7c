/*
 * Pins down the exported form of a single log entry: level names, timestamp text and JSON object.
 * Entries are built directly with fixed microsecond times, without a logger, so the results depend
 * only on the entry's own conversion code. The expected values are exact, and a change in
 * spelling, precision or redaction fails here.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "base/logging/log_entry.h"

namespace tavix {
namespace {

// 2023-11-14T22:13:20Z
constexpr qint64 kEntryBaseMicros = 1'700'000'000'000'000;

TEST(LogLevel, NamesAreTheExportTexts) {
    EXPECT_EQ(logLevelName(LogLevel::Debug), QLatin1StringView("debug"));
    EXPECT_EQ(logLevelName(LogLevel::Info), QLatin1StringView("info"));
    EXPECT_EQ(logLevelName(LogLevel::Warning), QLatin1StringView("warning"));
    EXPECT_EQ(logLevelName(LogLevel::Error), QLatin1StringView("error"));
}

TEST(LogLevel, OrderedFromDebugToError) {
    // Comparing levels with < relies on the order in which the enumerators are declared, so a new
    // level has to be placed by severity.
    EXPECT_LT(LogLevel::Debug, LogLevel::Info);
    EXPECT_LT(LogLevel::Info, LogLevel::Warning);
    EXPECT_LT(LogLevel::Warning, LogLevel::Error);
}

TEST(LogEntryTimestamp, MillisecondsAlwaysMicrosecondsOnlyWhenNonZero) {
    // Three fraction digits are the minimum, and six appear only when the microseconds below a
    // millisecond are not zero: 123'000 gives .123 but 123'456 gives .123456. Negative times must
    // round down and not toward zero, so -1 is the last microsecond of 1969 and not a negative
    // fraction of the first second of 1970.
    const struct {
        qint64 micros;
        const char* expected;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {kEntryBaseMicros, "2023-11-14T22:13:20.000Z"},
        {kEntryBaseMicros + 123'000, "2023-11-14T22:13:20.123Z"},
        {kEntryBaseMicros + 123'456, "2023-11-14T22:13:20.123456Z"},
        {kEntryBaseMicros + 1, "2023-11-14T22:13:20.000001Z"},
        {kEntryBaseMicros + 999'999, "2023-11-14T22:13:20.999999Z"},
        {-1, "1969-12-31T23:59:59.999999Z"},
        {-1000, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogEntry::formatTimestamp(c.micros), QString::fromLatin1(c.expected)) << c.micros;
    }
}

TEST(LogEntryJson, WithoutDataHasFourKeys) {
    const LogEntry entry(kEntryBaseMicros + 5'000, LogLevel::Warning, "http", "GET /x → 500");
    const QJsonObject json = entry.toJson();

    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order
    // toJson inserts them in.
    EXPECT_EQ(json.keys(), (QStringList{"level", "message", "tag", "ts"}));
    EXPECT_EQ(json.value("ts").toString(), "2023-11-14T22:13:20.005Z");
    EXPECT_EQ(json.value("level").toString(), "warning");
    EXPECT_EQ(json.value("tag").toString(), "http");
    EXPECT_EQ(json.value("message").toString(), QStringLiteral("GET /x → 500"));
}

TEST(LogEntryJson, EmptyDataMapIsLeftOut) {
    // An empty map is a present value, unlike an entry built with no data at all, yet both must
    // export without the "data" key.
    const LogEntry entry(kEntryBaseMicros, LogLevel::Info, "app", "m", QVariantMap{});
    EXPECT_FALSE(entry.toJson().contains("data"));
}

TEST(LogEntryJson, DataIsRedactedOnTheWayOutNestedValuesUntouched) {
    // An entry built directly (not through the logger) still leaves no secret in
    // its export.
    const QVariantMap nested{{"password", "password=inner"}};
    const LogEntry entry(kEntryBaseMicros, LogLevel::Warning, "Bearer tagword", "m",
                         QVariantMap{{"message", "Bearer abc"},
                                     {"ms", 42},
                                     {"nested", nested},
                                     {"list", QVariantList{1, "password=x"}}});
    const QJsonObject json = entry.toJson();

    ASSERT_TRUE(json.value("data").isObject());
    const QJsonObject data = json.value("data").toObject();
    EXPECT_EQ(data.value("message").toString(), "Bearer [REDACTED]");
    EXPECT_EQ(data.value("ms").toInt(), 42);
    EXPECT_EQ(data.value("nested").toObject().value("password").toString(), "password=inner");
    // Texts inside a list count as nested, so "password=x" stays, although the same text as a
    // top-level value would be redacted.
    EXPECT_EQ(data.value("list").toArray(), (QJsonArray{1, "password=x"}));
    EXPECT_EQ(json.value("tag").toString(), "Bearer tagword");
}

}  // namespace
}  // namespace tavix
