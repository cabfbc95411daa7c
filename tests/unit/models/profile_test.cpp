/*
 * Checks how a profile is read from JSON and written back. Reading is tested on a full object, on
 * one with missing or null optional fields, and on copies of the full object with one bad value
 * each. Writing is tested by feeding the output of toJson to fromJson again and comparing the
 * fields, once through serialized text and once directly.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "json_test_support.h"
#include "models/json_read_error.h"
#include "models/profile.h"

namespace tavix {
namespace {

using test::jsonObject;

// Sets every optional field to something other than its default, so a field that the reader
// skipped would show up. The text in updated_at is no date and still does no harm, because the key
// is not read.
constexpr const char* kProfile = R"({"id": "3f2b8c4e-1a2b-4c3d-9e8f-0a1b2c3d4e5f", "name": "Ana",
    "avatar_url": "dicebear:lorelei:Felix", "is_kids": true, "kids_age": 9, "has_pin": true, "sort_order": 2,
    "created_at": "2024-03-01T08:00:00.000Z", "updated_at": "ignored"})";

TEST(ProfileRecord, ReadsABackendProfile) {
    const Profile p = Profile::fromJson(jsonObject(kProfile));
    EXPECT_EQ(p.id(), QStringLiteral("3f2b8c4e-1a2b-4c3d-9e8f-0a1b2c3d4e5f"));
    EXPECT_EQ(p.name(), QStringLiteral("Ana"));
    EXPECT_EQ(p.avatarUrl(), QStringLiteral("dicebear:lorelei:Felix"));
    EXPECT_TRUE(p.isKids());
    EXPECT_EQ(p.kidsAge(), 9);
    EXPECT_TRUE(p.hasPin());
    EXPECT_EQ(p.sortOrder(), 2);
    EXPECT_EQ(p.createdAt(), QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC));
}

TEST(ProfileRecord, OptionalFieldsDefault) {
    // Mixes both ways of leaving a value out: is_kids and kids_age are null, while avatar_url,
    // has_pin and sort_order are missing. Both lead to the default.
    const Profile p = Profile::fromJson(jsonObject(
        R"({"id": "i", "name": "n", "created_at": "2024-03-01T08:00:00Z", "is_kids": null, "kids_age": null})"));
    EXPECT_FALSE(p.avatarUrl().has_value());
    EXPECT_FALSE(p.isKids());
    EXPECT_FALSE(p.kidsAge().has_value());
    EXPECT_FALSE(p.hasPin());
    EXPECT_EQ(p.sortOrder(), 0);

    // A kids age on a profile that is not a kids profile stays in the record.
    const Profile adult = Profile::fromJson(jsonObject(
        R"({"id": "i", "name": "n", "created_at": "2024-03-01T08:00:00Z", "is_kids": false, "kids_age": 7})"));
    EXPECT_EQ(adult.kidsAge(), 7);
}

TEST(ProfileRecord, BadFieldsFail) {
    // Each row names its expected error kind, because created_at can fail in two ways.
    struct Case {
        const char* key;
        QJsonValue value;
        JsonReadError::Kind kind;
    };
    // For created_at, a missing key or a number is a Type error, while text that cannot be read as
    // a date is a Format error. Nothing is converted: "true" and 1 are no booleans, and 9.5 is no
    // age.
    const Case cases[] = {
        {"id", QJsonValue::Undefined, JsonReadError::Kind::Type},
        {"id", 5, JsonReadError::Kind::Type},
        {"name", QJsonValue::Null, JsonReadError::Kind::Type},
        {"created_at", QJsonValue::Undefined, JsonReadError::Kind::Type},
        {"created_at", 1709280000, JsonReadError::Kind::Type},
        {"created_at", "March 1st", JsonReadError::Kind::Format},
        {"avatar_url", 1, JsonReadError::Kind::Type},
        {"is_kids", "true", JsonReadError::Kind::Type},
        {"has_pin", 1, JsonReadError::Kind::Type},
        {"kids_age", 9.5, JsonReadError::Kind::Type},
        {"kids_age", "9", JsonReadError::Kind::Type},
        {"sort_order", 1.5, JsonReadError::Kind::Type},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each row, so that a change from one row cannot cause the failure of
        // the next.
        QJsonObject json = jsonObject(kProfile);
        if (c.value.isUndefined()) {
            json.remove(QLatin1String(c.key));
        } else {
            json.insert(QLatin1String(c.key), c.value);
        }
        try {
            (void)Profile::fromJson(json);
            // Reached only when nothing was thrown. ADD_FAILURE is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << c.key << " accepted";
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.key;
        }
    }
}

TEST(ProfileRecord, JsonRoundTrip) {
    const Profile p = Profile::fromJson(jsonObject(kProfile));
    const QJsonObject json = p.toJson();
    // QJsonObject returns its keys sorted, hence the alphabetical list. It also shows that
    // updated_at is not carried through.
    EXPECT_EQ(json.keys(), (QStringList{"avatar_url", "created_at", "has_pin", "id", "is_kids", "kids_age",
                                        "name", "sort_order"}));
    EXPECT_EQ(json.value(QStringLiteral("created_at")).toString(),
              QStringLiteral("2024-03-01T08:00:00.000Z"));

    // Through text, as the last-known copy is stored.
    const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    const Profile back = Profile::fromJson(QJsonDocument::fromJson(text).array().first().toObject());
    EXPECT_EQ(back.id(), p.id());
    EXPECT_EQ(back.name(), p.name());
    EXPECT_EQ(back.avatarUrl(), p.avatarUrl());
    EXPECT_EQ(back.isKids(), p.isKids());
    EXPECT_EQ(back.kidsAge(), p.kidsAge());
    EXPECT_EQ(back.hasPin(), p.hasPin());
    EXPECT_EQ(back.sortOrder(), p.sortOrder());
    EXPECT_EQ(back.createdAt(), p.createdAt());
}

TEST(ProfileRecord, AbsentValuesAreWrittenAsNull) {
    // Members not named here keep their defaults, which gives a profile without avatar or kids
    // age.
    const Profile standBy({.id = QStringLiteral("i"),
                           .name = QStringLiteral("Profile"),
                           .createdAt = QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, 3600)});
    const QJsonObject json = standBy.toJson();
    EXPECT_TRUE(json.value(QStringLiteral("kids_age")).isNull());
    EXPECT_TRUE(json.value(QStringLiteral("avatar_url")).isNull());
    // Unlike the two optional values, the flags and the sort order have real defaults and are
    // written as false and 0.
    EXPECT_EQ(json.value(QStringLiteral("is_kids")), QJsonValue(false));
    EXPECT_EQ(json.value(QStringLiteral("has_pin")), QJsonValue(false));
    EXPECT_EQ(json.value(QStringLiteral("sort_order")), QJsonValue(0));
    // The time is converted to UTC on writing: 12:00 at an offset of 3600 seconds becomes 11:00Z.
    EXPECT_EQ(json.value(QStringLiteral("created_at")).toString(),
              QStringLiteral("2024-01-01T11:00:00.000Z"));
    const Profile back = Profile::fromJson(json);
    EXPECT_FALSE(back.kidsAge().has_value());
    EXPECT_FALSE(back.avatarUrl().has_value());
    // QDateTime compares points in time, so 11:00 UTC equals 12:00 at one hour ahead.
    EXPECT_EQ(back.createdAt(), standBy.createdAt());
}

}  // namespace
}  // namespace tavix
