/*
 * Feeds small JSON objects to the readers of several model records and checks the values they
 * return and the kind of error they throw. The refusal tests share one path: a base object that
 * reads without error goes through failureOf with a single key changed, so a failure can be pinned
 * on that key. Computed results, namely the order of credits, a program's length in minutes and
 * the identity of a favorite, are checked on records built directly with their constructors. The
 * tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "json_test_support.h"
#include "models/cast_member.h"
#include "models/catchup_program.h"
#include "models/json_read_error.h"
#include "models/tmdb_video.h"
#include "models/user.h"
#include "models/virtual_favorite.h"

namespace tavix {
namespace {

using test::jsonObject;

// Builds `base` with `key` replaced (or removed when `value` is undefined) and
// returns the kind of error the reader throws, or nothing when it accepts.
template <typename Read>
std::optional<JsonReadError::Kind> failureOf(Read read, QJsonObject base, const char* key,
                                             const QJsonValue& value) {
    // An undefined value in a table row means that the key is missing. A JSON null is a different
    // case: it goes through insert, so the reader meets the key with null in it.
    if (value.isUndefined()) {
        base.remove(QLatin1String(key));
    } else {
        base.insert(QLatin1String(key), value);
    }
    // Only JsonReadError is turned into a result. An exception of another type leaves this
    // function, and GoogleTest reports it as a failure of the running test.
    try {
        (void)read(base, QString());
    } catch (const JsonReadError& e) {
        return e.kind();
    }
    // An empty result never equals a Kind, so a row whose bad value is accepted fails its
    // EXPECT_EQ instead of passing unnoticed.
    return std::nullopt;
}

// One table row: the key to change in a good object and the value to put there. The key stays a
// plain C string so that it can also be streamed into the failure message.
struct BadField {
    const char* key;
    QJsonValue value;
};

TEST(CastMemberRecord, ActorAndDirectorEntries) {
    // The unknown key "x" must be ignored, so that new fields from the backend do not break
    // reading.
    const CastMember actor = CastMember::fromJson(jsonObject(
        R"({"id": 6384, "name": "Keanu Reeves", "character": "Neo", "profile_url": "/k.jpg", "x": 1})"));
    EXPECT_EQ(actor.id(), 6384);
    EXPECT_EQ(actor.name(), QStringLiteral("Keanu Reeves"));
    EXPECT_EQ(actor.character(), QStringLiteral("Neo"));
    EXPECT_EQ(actor.profileUrl(), QStringLiteral("/k.jpg"));
    EXPECT_FALSE(actor.isDirector());

    // The two optional fields default differently: a null character becomes an empty string, while
    // a missing profile_url becomes an empty optional. Callers have to test them in different
    // ways.
    const CastMember noCharacter =
        CastMember::fromJson(jsonObject(R"({"id": 1, "name": "A", "character": null})"));
    EXPECT_EQ(noCharacter.character(), QString());
    EXPECT_FALSE(noCharacter.profileUrl().has_value());

    // The object carries a character on purpose, to show that director() leaves it out and sets
    // the director flag itself.
    const CastMember director =
        CastMember::director(jsonObject(R"({"id": 9339, "name": "Lana Wachowski", "character": "ignored"})"));
    EXPECT_EQ(director.character(), QString());
    EXPECT_TRUE(director.isDirector());
    EXPECT_EQ(director.id(), 9339);
}

TEST(CastMemberRecord, BadFieldsFail) {
    const QJsonObject base =
        jsonObject(R"({"id": 1, "name": "A", "character": "B", "profile_url": "/p.jpg"})");
    // The id must be a whole JSON number: neither the text "1" nor 1.5 is converted. Optional
    // fields are just as strict once present, so a number as character or a boolean as profile_url
    // fails the whole record.
    const BadField cases[] = {{"id", QJsonValue::Undefined},
                              {"id", "1"},
                              {"id", 1.5},
                              {"name", QJsonValue::Undefined},
                              {"name", 3},
                              {"character", 4},
                              {"profile_url", true}};
    for (const BadField& c : cases) {
        EXPECT_EQ(failureOf(&CastMember::fromJson, base, c.key, c.value), JsonReadError::Kind::Type) << c.key;
    }
    // The director reader applies the same type checks to the fields it does use.
    EXPECT_EQ(failureOf(&CastMember::director, base, "id", "1"), JsonReadError::Kind::Type);
    EXPECT_EQ(failureOf(&CastMember::director, base, "profile_url", 1), JsonReadError::Kind::Type);
    // A director entry does not read the character at all.
    EXPECT_EQ(failureOf(&CastMember::director, base, "character", 4), std::nullopt);
}

TEST(CastMemberRecord, CreditsListDirectorsFirstWithoutRepeats) {
    // Uses the id as the name too, since the order and the director flag are all this test looks
    // at.
    const auto member = [](qint64 id, bool director) {
        return CastMember(id, QString::number(id), QString(), std::nullopt, director);
    };
    // Person 1 is in both lists. The five inputs 1, 2 and 3, 1, 4 must give 1, 2, 3, 4: directors
    // first, then the cast in its own order without the repeated person.
    const QList<CastMember> credits = CastMember::creditsOrder(
        {member(1, true), member(2, true)}, {member(3, false), member(1, false), member(4, false)});
    QList<qint64> ids;
    for (const CastMember& c : credits) {
        ids.append(c.id());
    }
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4}));
    // The ids cannot tell which of the two entries for person 1 was kept. The flag shows that it
    // was the director entry.
    EXPECT_TRUE(credits.first().isDirector());
}

TEST(TmdbVideoRecord, ReadsAndDefaults) {
    // The id of a video is text, unlike the numeric id of a cast member.
    const TmdbVideo video = TmdbVideo::fromJson(jsonObject(
        R"({"id": "5c9294240e0a267cd516835f", "name": "Trailer", "type": "Trailer",
            "url": "https://www.youtube.com/watch?v=abc", "thumbnail_url": "https://img/abc.jpg"})"));
    EXPECT_EQ(video.id(), QStringLiteral("5c9294240e0a267cd516835f"));
    EXPECT_EQ(video.type(), QStringLiteral("Trailer"));
    EXPECT_EQ(video.url(), QStringLiteral("https://www.youtube.com/watch?v=abc"));
    EXPECT_EQ(video.thumbnailUrl(), QStringLiteral("https://img/abc.jpg"));

    // With only the three required fields, type falls back to an empty string and the thumbnail to
    // an empty optional.
    const TmdbVideo bare = TmdbVideo::fromJson(jsonObject(R"({"id": "v", "name": "n", "url": "u"})"));
    EXPECT_EQ(bare.type(), QString());
    EXPECT_FALSE(bare.thumbnailUrl().has_value());

    const QJsonObject base = jsonObject(R"({"id": "v", "name": "n", "url": "u"})");
    // A null name is refused just like a missing id or url, so null does not count as a value for
    // a required field.
    const BadField cases[] = {{"id", QJsonValue::Undefined},  {"id", 5},  {"name", QJsonValue::Null},
                              {"url", QJsonValue::Undefined}, {"url", 1}, {"type", 2},
                              {"thumbnail_url", false}};
    for (const BadField& c : cases) {
        EXPECT_EQ(failureOf(&TmdbVideo::fromJson, base, c.key, c.value), JsonReadError::Kind::Type) << c.key;
    }
}

TEST(UserRecord, ReadsAndRefusesBadFields) {
    // created_at is not part of the record, so even a number there does no harm.
    const User user = User::fromJson(jsonObject(R"({"id": "u-1", "email": "a@b.example", "created_at": 5})"));
    EXPECT_EQ(user.id(), QStringLiteral("u-1"));
    EXPECT_EQ(user.email(), QStringLiteral("a@b.example"));

    const QJsonObject base = jsonObject(R"({"id": "u-1", "email": "a@b.example"})");
    const BadField cases[] = {{"id", QJsonValue::Undefined},
                              {"id", 1},
                              {"email", QJsonValue::Undefined},
                              {"email", QJsonValue::Null}};
    for (const BadField& c : cases) {
        EXPECT_EQ(failureOf(&User::fromJson, base, c.key, c.value), JsonReadError::Kind::Type) << c.key;
    }
}

TEST(CatchupProgramRecord, DurationIsWholeMinutesTruncated) {
    const QDateTime start(QDate(2024, 5, 1), QTime(18, 0), Qt::UTC);
    struct Case {
        qint64 seconds;
        qint64 minutes;
    };
    // The division by 60 cuts towards zero. 59 * 60 + 59 = 3599 seconds is 59 minutes, not 60, and
    // -61 seconds is -1, where rounding down would give -2. A program that ends before it starts
    // therefore gets a negative length and is not clamped to 0.
    for (const Case& c : {Case{59 * 60 + 59, 59}, Case{3600, 60}, Case{59, 0}, Case{0, 0}, Case{-61, -1}}) {
        const CatchupProgram program(QStringLiteral("p"), QStringLiteral("News"), std::nullopt, start,
                                     start.addSecs(c.seconds), QStringLiteral("http://x/timeshift"));
        EXPECT_EQ(program.durationMinutes(), c.minutes) << c.seconds;
    }
}

TEST(VirtualFavoriteRecord, ReadsNumbersByTruncationAndDefaults) {
    // Fractions are cut off, not rounded: 550.9 gives 550 and 3.7 gives 3. This reader is more
    // lenient than the cast member one, which refuses an id of 1.5.
    const VirtualFavorite full = VirtualFavorite::fromJson(jsonObject(
        R"({"id": "fav-1", "tmdb_id": 550.9, "content_type": "movie", "source_id": "s", "source_local_ref": "77",
            "position": 3.7})"));
    EXPECT_EQ(full.id(), QStringLiteral("fav-1"));
    EXPECT_EQ(full.tmdbId(), 550);
    EXPECT_EQ(full.contentType(), QStringLiteral("movie"));
    EXPECT_EQ(full.sourceId(), QStringLiteral("s"));
    EXPECT_EQ(full.sourceLocalRef(), QStringLiteral("77"));
    EXPECT_EQ(full.position(), 3);

    // A null tmdb_id reads as 0, the same as a missing number. As 0 is no usable TMDB id and there
    // is no source either, the identity is None.
    const VirtualFavorite bare = VirtualFavorite::fromJson(jsonObject(R"({"id": "fav-2", "tmdb_id": null})"));
    EXPECT_EQ(bare.tmdbId(), 0);
    EXPECT_EQ(bare.position(), 0);
    EXPECT_EQ(bare.contentType(), QString());
    EXPECT_FALSE(bare.sourceId().has_value());
    EXPECT_EQ(bare.identity(), VirtualFavorite::Identity::None);

    const QJsonObject base = jsonObject(R"({"id": "fav-1"})");
    // Lenient about fractions does not mean lenient about types: "550" is not parsed and true is
    // not taken as 1. The value 1e300 is a number but does not fit in a qint64, so it is refused
    // before any truncation.
    const BadField cases[] = {{"id", QJsonValue::Undefined},
                              {"id", 1},
                              {"tmdb_id", "550"},
                              {"position", true},
                              {"content_type", 1},
                              {"source_id", 2},
                              {"source_local_ref", QJsonArray{}},
                              {"tmdb_id", 1e300}};
    for (const BadField& c : cases) {
        EXPECT_EQ(failureOf(&VirtualFavorite::fromJson, base, c.key, c.value), JsonReadError::Kind::Type)
            << c.key;
    }
}

TEST(VirtualFavoriteRecord, IdentityRules) {
    // The two booleans say which identities a favorite has, each judged by itself. The last column
    // says which one identity() picks.
    struct Case {
        qint64 tmdbId;
        const char* type;
        std::optional<QString> sourceId;
        std::optional<QString> ref;
        bool tmdb;
        bool sourceRef;
        VirtualFavorite::Identity identity;
    };
    using I = VirtualFavorite::Identity;
    const QString s = QStringLiteral("src"), r = QStringLiteral("77");
    // A TMDB identity needs a usable id (0 and -3 are not) and the type movie or series, so 550
    // with "live" has none. A source identity needs both the source id and the reference, and an
    // empty string counts as absent. Type does not matter for it, as the "live" row with "src" and
    // "77" shows.
    const Case cases[] = {
        {550, "movie", std::nullopt, std::nullopt, true, false, I::Tmdb},
        {1399, "series", std::nullopt, std::nullopt, true, false, I::Tmdb},
        {0, "movie", std::nullopt, std::nullopt, false, false, I::None},
        {-3, "movie", s, r, false, true, I::SourceRef},
        {550, "live", std::nullopt, std::nullopt, false, false, I::None},
        {550, "live", s, r, false, true, I::SourceRef},
        {550, "movie", s, r, true, true, I::Tmdb},  // TMDB wins over the source reference
        {0, "movie", s, QString(), false, false, I::None},
        {0, "movie", QString(), r, false, false, I::None},
        {0, "", s, std::nullopt, false, false, I::None},
    };
    for (const Case& c : cases) {
        const VirtualFavorite f(QStringLiteral("f"), c.tmdbId, QString::fromLatin1(c.type), c.sourceId, c.ref,
                                0);
        EXPECT_EQ(f.hasTmdbIdentity(), c.tmdb) << c.tmdbId << c.type;
        EXPECT_EQ(f.hasSourceRefIdentity(), c.sourceRef) << c.tmdbId << c.type;
        EXPECT_EQ(f.identity(), c.identity) << c.tmdbId << c.type;
    }
}

}  // namespace
}  // namespace tavix
