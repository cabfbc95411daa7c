/*
 * Pins down how Source and XtreamAccountInfo read JSON: what may be absent, what is converted and
 * what is refused. The Source tests start from minimalSource() and add, change or remove single
 * keys. The two readers differ in strictness: Source throws JsonReadError on wrongly typed values,
 * while XtreamAccountInfo mostly falls back to defaults for odd fields inside user_info.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <stdexcept>

#include "json_support.h"
#include "models/json_read_error.h"
#include "models/source.h"
#include "models/xtream_account_info.h"

namespace tavix {
namespace {

// Enough keys for Source::fromJson to accept the record. Each call parses a new object, so tests
// can change theirs freely.
QJsonObject minimalSource() {
    return test::parseObject(R"({"id":"s1","user_id":"u1","name":"Main","url":"http://p/get.php",
                                 "is_active":true,"created_at":"2024-01-15T09:30:00Z"})");
}

TEST(SourceRecord, DefaultsForAbsentKeys) {
    const Source s = Source::fromJson(minimalSource());
    EXPECT_EQ(s.sourceType(), QStringLiteral("m3u"));
    EXPECT_FALSE(s.isXtream());
    EXPECT_EQ(s.profileCount(), 0);
    // Absent version and sync time stay empty instead of becoming 0 or an epoch date, unlike the
    // profile count above.
    EXPECT_FALSE(s.catalogVersion().has_value());
    EXPECT_FALSE(s.contentSyncInProgress());
    EXPECT_FALSE(s.tmdbInitialMatchDone());
    EXPECT_FALSE(s.lastSyncedAt().has_value());
}

TEST(SourceRecord, ReadingRules) {
    QJsonObject json = minimalSource();
    json.insert("source_type", "Xtream");
    // A fractional version is cut to its whole part, 3.7 to 3, whereas auto_sync_every_days
    // refuses 7.5 in the test below.
    json.insert("catalog_version", 3.7);
    json.insert("auto_sync_every_days", 7);
    const Source s = Source::fromJson(json);
    EXPECT_FALSE(s.isXtream());  // exact match only
    EXPECT_EQ(s.catalogVersion(), 3);
    EXPECT_EQ(s.autoSyncEveryDays(), 7);
    json.insert("source_type", "xtream");
    EXPECT_TRUE(Source::fromJson(json).isXtream());
}

TEST(SourceRecord, RefusesBadInput) {
    struct Case {
        const char* key;
        QJsonValue value;
        // True for text that cannot be read as a date, false for a missing key or a wrong JSON
        // type.
        bool formatError;
    };
    const Case cases[] = {
        {"id", QJsonValue(QJsonValue::Undefined), false},
        {"is_active", QJsonValue("true"), false},
        {"auto_sync_every_days", QJsonValue(7.5), false},
        {"content_sync_in_progress", QJsonValue(1), false},
        {"created_at", QJsonValue("yesterday"), true},
        {"last_synced_at", QJsonValue("not a date"), true},
        {"xtream_host", QJsonValue(5), false},
    };
    for (const Case& c : cases) {
        QJsonObject json = minimalSource();
        // Undefined marks the case where the key is missing altogether.
        if (c.value.isUndefined()) {
            json.remove(c.key);
        } else {
            json.insert(c.key, c.value);
        }
        try {
            Source::fromJson(json);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << c.key << " was accepted";
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.isFormatError(), c.formatError) << c.key;
        }
    }
}

TEST(SourceRecord, JsonRoundTrip) {
    QJsonObject json = minimalSource();
    json.insert("auto_sync_every_days", 3);
    json.insert("last_synced_at", "2024-02-01T10:00:00.000Z");
    json.insert("catalog_version", 12);
    json.insert("live_sync_in_progress", true);
    json.insert("xtream_host", "http://panel:8080/");
    json.insert("xtream_username", "u&1");
    json.insert("xtream_password", "p#2");
    json.insert("source_type", "xtream");
    json.insert("profile_count", 2);
    json.insert("sync_current", 5);
    json.insert("sync_updated_at", "2024-02-01T10:05:00.000Z");
    const Source s = Source::fromJson(json);
    const QJsonObject out = s.toJson();
    // The input has 17 keys, 6 minimal and 11 added, so toJson() also writes fields that were not
    // given. A field added to the output changes this count.
    EXPECT_EQ(out.size(), 27);
    // isNull() is false for a missing key, so this proves that epg_url is written as an explicit
    // null.
    EXPECT_TRUE(out.value("epg_url").isNull());
    const Source back = Source::fromJson(out);
    // The second output is compared with the first, not with the input, which lacks the keys
    // filled in by toJson().
    EXPECT_EQ(back.toJson(), out);
    EXPECT_EQ(back.lastSyncedAt(), s.lastSyncedAt());
    EXPECT_EQ(back.xtreamPassword(), QStringLiteral("p#2"));
}

TEST(SourceRecord, FreshnessOfBackendProgress) {
    QJsonObject json = minimalSource();
    json.insert("content_sync_in_progress", true);
    json.insert("sync_updated_at", "2024-02-01T10:00:00.000Z");
    const Source s = Source::fromJson(json);
    const QDateTime stamp = *s.syncUpdatedAt();
    // Progress counts as fresh for less than ten minutes: 599,999 ms after the stamp still passes,
    // 600,000 ms does not.
    EXPECT_TRUE(s.hasFreshSyncProgress(stamp.addMSecs(599'999)));
    EXPECT_FALSE(s.hasFreshSyncProgress(stamp.addMSecs(600'000)));
    EXPECT_TRUE(s.hasFreshSyncProgress(stamp.addSecs(-60)));  // stamp in the future
    // The stored flag is still true, but after 11 minutes the stamp is stale and the flag no
    // longer counts.
    EXPECT_FALSE(s.isContentSyncingNow(stamp.addSecs(11 * 60)));
    EXPECT_TRUE(s.isContentSyncingNow(stamp.addSecs(60)));
    // Fresh progress alone is not enough; the live flag is absent here and reads as false.
    EXPECT_FALSE(s.isLiveSyncingNow(stamp.addSecs(60)));
    // Without sync_updated_at there is no progress to be fresh.
    EXPECT_FALSE(Source::fromJson(minimalSource()).hasFreshSyncProgress(stamp));
}

TEST(XtreamAccountInfoRecord, ReadingRules) {
    struct Case {
        const char* userInfo;
        QString status;
        bool active;
        bool hasExp;
        qint64 maxCons;
        bool trial;
    };
    // Status keeps its spelling, while the active check ignores case: "AcTiVe" is active. Numbers
    // and booleans become text; empty, null or array values become "unknown". Expiry accepts
    // digits in a string, but 0, -5 and "soon" leave it empty. "2.5" connections read as 0, not 2.
    // A trial is true, "TRUE", 1, 1.0 or "1"; "yes" is not.
    const Case cases[] = {
        {R"({"status":"AcTiVe","exp_date":"1700000000","max_connections":"2","is_trial":"TRUE"})", "AcTiVe",
         true, true, 2, true},
        {R"({"status":1,"exp_date":0,"max_connections":"2.5","is_trial":"1"})", "1", false, false, 0, true},
        {R"({"status":"","exp_date":-5,"max_connections":3,"is_trial":1})", "unknown", false, false, 3, true},
        {R"({"status":null,"exp_date":"soon","is_trial":1.0})", "unknown", false, false, 0, true},
        {R"({"status":[1],"is_trial":"yes"})", "unknown", false, false, 0, false},
        {R"({"status":true,"is_trial":false})", "true", false, false, 0, false},
    };
    for (const Case& c : cases) {
        QJsonObject reply;
        reply.insert("user_info", test::parseObject(c.userInfo));
        const XtreamAccountInfo info = XtreamAccountInfo::fromJson(reply);
        EXPECT_EQ(info.status(), c.status) << c.userInfo;
        EXPECT_EQ(info.isActive(), c.active) << c.userInfo;
        EXPECT_EQ(info.expDate().has_value(), c.hasExp) << c.userInfo;
        EXPECT_EQ(info.maxConnections(), c.maxCons) << c.userInfo;
        EXPECT_EQ(info.isTrial(), c.trial) << c.userInfo;
    }
}

TEST(XtreamAccountInfoRecord, MissingAndBrokenUserInfo) {
    // A reply without user_info gives the defaults, whereas user_info of the wrong type, as below,
    // throws.
    const XtreamAccountInfo empty = XtreamAccountInfo::fromJson(QJsonObject());
    EXPECT_EQ(empty.status(), QStringLiteral("unknown"));
    EXPECT_EQ(empty.activeCons(), 0);
    EXPECT_FALSE(empty.createdAt().has_value());

    EXPECT_THROW(XtreamAccountInfo::fromJson(test::parseObject(R"({"user_info":"x"})")), JsonReadError);
    // A number too large for a date throws std::range_error; it is not dropped like 0 or -5, nor
    // reported as JsonReadError.
    EXPECT_THROW(
        XtreamAccountInfo::fromJson(test::parseObject(R"({"user_info":{"exp_date":9000000000000000}})")),
        std::range_error);
    const auto info =
        XtreamAccountInfo::fromJson(test::parseObject(R"({"user_info":{"exp_date":1700000000}})"));
    // The field counts seconds since the epoch, not milliseconds.
    EXPECT_EQ(info.expDate()->toSecsSinceEpoch(), 1700000000);
}

}  // namespace
}  // namespace tavix
