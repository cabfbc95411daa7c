#include <gtest/gtest.h>

#include <QJsonArray>

#include "json_test_support.h"
#include "models/json_reader.h"

namespace tavix {
namespace {

using test::jsonObject;

TEST(JsonReader, IntegersMustBeWholeNumbersThatFit) {
    const JsonReader r(jsonObject(R"({"whole": 2019, "wholeAsReal": 2019.0, "half": 2019.5, "text": "2019",
        "big": 9007199254740993, "huge": 1e300, "negative": -4, "bool": true, "null": null})"),
                       QStringLiteral("item"));
    EXPECT_EQ(r.requiredInteger("whole"), 2019);
    EXPECT_EQ(r.requiredInteger("wholeAsReal"), 2019);
    EXPECT_EQ(r.requiredInteger("big"), 9007199254740993LL);
    EXPECT_EQ(r.optionalInteger("negative"), -4);
    EXPECT_EQ(r.optionalInteger("null"), std::nullopt);
    EXPECT_EQ(r.optionalInteger("missing"), std::nullopt);
    for (const char* key : {"half", "text", "huge", "bool"}) {
        try {
            (void)r.optionalInteger(key);
            ADD_FAILURE() << key << " was accepted";
        } catch (const JsonReadError& e) {
            EXPECT_TRUE(e.isTypeError()) << key;
            EXPECT_EQ(e.keyPath(), QStringLiteral("item.") + QString::fromLatin1(key));
        }
    }
    EXPECT_THROW((void)r.requiredInteger("missing"), JsonReadError);
    EXPECT_THROW((void)r.requiredInteger("null"), JsonReadError);
}

TEST(JsonReader, TruncatedIntegersTakeAnyFiniteNumber) {
    const JsonReader r(jsonObject(R"({"a": 550.9, "b": -550.9, "c": 7, "d": "7", "e": 1e300})"));
    EXPECT_EQ(r.optionalTruncatedInteger("a"), 550);
    EXPECT_EQ(r.optionalTruncatedInteger("b"), -550);
    EXPECT_EQ(r.optionalTruncatedInteger("c"), 7);
    EXPECT_EQ(r.optionalTruncatedInteger("missing"), std::nullopt);
    EXPECT_THROW((void)r.optionalTruncatedInteger("d"), JsonReadError);
    EXPECT_THROW((void)r.optionalTruncatedInteger("e"), JsonReadError);

    QJsonObject nonFinite;
    nonFinite.insert(QStringLiteral("inf"), std::numeric_limits<double>::infinity());
    const JsonReader fromCode(nonFinite);
    // Qt stores a non-finite number as null, which reads as absent; either way no
    // garbage integer comes out.
    try {
        EXPECT_EQ(fromCode.optionalTruncatedInteger("inf"), std::nullopt);
    } catch (const JsonReadError& e) {
        EXPECT_TRUE(e.isTypeError());
    }
}

TEST(JsonReader, DateTimesDistinguishTypeFromFormatErrors) {
    const JsonReader r(
        jsonObject(R"({"good": "2024-01-15T10:30:00Z", "bad": "yesterday", "number": 1705314600})"));
    EXPECT_EQ(r.requiredDateTime("good").toMSecsSinceEpoch(), 1705314600000LL);
    auto kindOf = [&](const char* key) {
        try {
            (void)r.requiredDateTime(key);
        } catch (const JsonReadError& e) {
            return e.kind();
        }
        ADD_FAILURE() << key << " was accepted";
        return JsonReadError::Kind::Type;
    };
    EXPECT_EQ(kindOf("bad"), JsonReadError::Kind::Format);
    EXPECT_EQ(kindOf("number"), JsonReadError::Kind::Type);
    EXPECT_EQ(kindOf("missing"), JsonReadError::Kind::Type);
}

TEST(JsonReader, ErrorTextNamesThePathButNotTheValue) {
    const JsonReader r(jsonObject(R"({"stream_url": 5, "when": "http://u:secret@host/x"})"),
                       QStringLiteral("channel"));
    try {
        (void)r.requiredDateTime("when");
        FAIL();
    } catch (const JsonReadError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("channel.when"), std::string::npos);
        EXPECT_EQ(text.find("secret"), std::string::npos);
    }
}

TEST(JsonReader, IntegerListsAndOptionalValues) {
    const JsonReader r(jsonObject(R"({"ids": [28, 12.0], "mixed": [28, "12"], "frac": [1.5], "notList": 28,
        "flag": true, "flagText": "true", "text": "x", "empty": "", "num": 7, "obj": {}, "list": []})"));
    EXPECT_EQ(r.optionalIntegerList("ids"), (QList<qint64>{28, 12}));
    EXPECT_EQ(r.optionalIntegerList("missing"), std::nullopt);
    try {
        (void)r.optionalIntegerList("mixed");
        FAIL();
    } catch (const JsonReadError& e) {
        EXPECT_EQ(e.keyPath(), QStringLiteral("mixed[1]"));
    }
    EXPECT_THROW((void)r.optionalIntegerList("frac"), JsonReadError);
    EXPECT_THROW((void)r.optionalIntegerList("notList"), JsonReadError);

    EXPECT_TRUE(r.boolOr("flag", false));
    EXPECT_TRUE(r.boolOr("missing", true));
    EXPECT_THROW((void)r.boolOr("flagText", false), JsonReadError);

    EXPECT_EQ(r.optionalString("text"), QStringLiteral("x"));
    EXPECT_EQ(r.optionalString("empty"), QString());
    EXPECT_TRUE(r.optionalString("empty").has_value());
    EXPECT_EQ(r.stringOrEmpty("missing"), QString());
    EXPECT_THROW((void)r.optionalString("num"), JsonReadError);
    EXPECT_THROW((void)r.requiredString("missing"), JsonReadError);

    EXPECT_TRUE(r.objectIfPresent("obj").has_value());
    EXPECT_FALSE(r.objectIfPresent("list").has_value());
    EXPECT_FALSE(r.objectIfPresent("text").has_value());
}

}  // namespace
}  // namespace tavix
