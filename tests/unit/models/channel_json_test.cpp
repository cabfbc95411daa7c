/*
 * Checks how a channel record is read from backend JSON, from a full payload down to the fewest
 * keys that are accepted. The minimal object is the base for the later tests, which insert or
 * remove keys to try defaults, accepted shapes and rejected values. Optional keys may be missing
 * or null, but a present value of the wrong type fails the whole record with an error naming its
 * path. Some expectations go beyond the fields themselves and cover what the record derives from
 * them, such as route, runtime text, genre names and programme progress.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "json_test_support.h"
#include "models/channel.h"
#include "models/json_read_error.h"

namespace tavix {
namespace {

using test::jsonObject;

// A watch-history "channel" object as the backend sends it, with every key.
constexpr const char* kBackendChannel = R"json({
    "id": "9b2f4c1e-3d5a-4e6f-8a7b-0c1d2e3f4a5b",
    "source_id": "src-42",
    "name": "The Matrix (1999)",
    "stream_url": "http://panel.example:8080/movie/u/p/1234.mkv",
    "logo_url": "http://panel.example/logo.png",
    "group_title": "Films | Action",
    "type": "movie",
    "tvg_id": null,
    "tmdb_id": 603,
    "tmdb_title": "The Matrix",
    "tmdb_title_fr": "Matrix",
    "tmdb_title_es": "Matrix",
    "tmdb_title_tr": "Matrix TR",
    "tmdb_poster_url": "/poster.jpg",
    "tmdb_poster_url_fr": "/poster_fr.jpg",
    "tmdb_poster_url_es": "/poster_es.jpg",
    "tmdb_poster_url_tr": "/poster_tr.jpg",
    "tmdb_backdrop_url": "/backdrop.jpg",
    "tmdb_backdrop_url_fr": "/backdrop_fr.jpg",
    "tmdb_backdrop_url_es": "/backdrop_es.jpg",
    "tmdb_backdrop_url_tr": "/backdrop_tr.jpg",
    "tmdb_logo_url": "/logo.png",
    "tmdb_logo_url_fr": "/logo_fr.png",
    "tmdb_logo_url_es": "/logo_es.png",
    "tmdb_logo_url_tr": "/logo_tr.png",
    "tmdb_overview": "A hacker learns the truth.",
    "tmdb_overview_fr": "Un pirate apprend la vérité.",
    "tmdb_overview_es": "Un hacker descubre la verdad.",
    "tmdb_overview_tr": "Bir hacker gerçeği öğrenir.",
    "tmdb_rating": 8.2,
    "tmdb_genres": [28, 878],
    "tmdb_year": 1999,
    "tmdb_certification": "R",
    "tmdb_matched_at": "2024-02-01T12:00:00.123456+00:00",
    "series_name": null,
    "season_number": null,
    "episode_number": null,
    "created_at": "2024-01-15T10:30:00.000Z",
    "xtream_id": 1234,
    "container_extension": "mkv",
    "cover_url": "http://panel.example/cover.jpg",
    "plot": "Provider plot",
    "rating_value": "8.2",
    "quality": "1080p",
    "tmdb_runtime": 136,
    "tv_archive": false,
    "tv_archive_duration": 0,
    "epg": {"current_program": null, "future_programs": []},
    "favorite_position": 3,
    "live_group_key": "ignored",
    "quality_variant_count": 9,
    "is_remote": false
})json";

// Compares the fields one by one; of the translated texts it samples some languages rather than
// repeating them all.
TEST(ChannelJson, ReadsARealBackendPayload) {
    const Channel c = Channel::fromJson(jsonObject(kBackendChannel));
    EXPECT_EQ(c.id(), QStringLiteral("9b2f4c1e-3d5a-4e6f-8a7b-0c1d2e3f4a5b"));
    EXPECT_EQ(c.sourceId(), QStringLiteral("src-42"));
    EXPECT_EQ(c.name(), QStringLiteral("The Matrix (1999)"));
    EXPECT_EQ(c.streamUrl(), QStringLiteral("http://panel.example:8080/movie/u/p/1234.mkv"));
    EXPECT_EQ(c.logoUrl(), QStringLiteral("http://panel.example/logo.png"));
    EXPECT_EQ(c.groupTitle(), QStringLiteral("Films | Action"));
    EXPECT_EQ(c.type(), QStringLiteral("movie"));
    // The key is present but null, which reads the same as a missing key.
    EXPECT_FALSE(c.tvgId().has_value());
    EXPECT_EQ(c.tmdbId(), 603);
    EXPECT_EQ(c.tmdbTitle(), QStringLiteral("The Matrix"));
    EXPECT_EQ(c.tmdbTitleFr(), QStringLiteral("Matrix"));
    EXPECT_EQ(c.tmdbTitleTr(), QStringLiteral("Matrix TR"));
    EXPECT_EQ(c.tmdbPosterUrlEs(), QStringLiteral("/poster_es.jpg"));
    EXPECT_EQ(c.tmdbBackdropUrlTr(), QStringLiteral("/backdrop_tr.jpg"));
    EXPECT_EQ(c.tmdbLogoUrlFr(), QStringLiteral("/logo_fr.png"));
    EXPECT_EQ(c.tmdbOverviewTr(), QStringLiteral("Bir hacker gerçeği öğrenir."));
    EXPECT_EQ(c.tmdbRating(), 8.2);
    EXPECT_EQ(c.tmdbGenres(), (QList<qint64>{28, 878}));
    EXPECT_EQ(c.tmdbYear(), 1999);
    EXPECT_EQ(c.tmdbCertification(), QStringLiteral("R"));
    // Kept as text, so the microseconds and the offset come through unchanged, unlike the creation
    // time, which is parsed.
    EXPECT_EQ(c.tmdbMatchedAt(), QStringLiteral("2024-02-01T12:00:00.123456+00:00"));
    EXPECT_FALSE(c.seriesName().has_value());
    EXPECT_FALSE(c.seasonNumber().has_value());
    EXPECT_EQ(c.createdAt(), QDateTime(QDate(2024, 1, 15), QTime(10, 30), Qt::UTC));
    EXPECT_EQ(c.xtreamId(), 1234);
    EXPECT_EQ(c.containerExtension(), QStringLiteral("mkv"));
    EXPECT_EQ(c.coverUrl(), QStringLiteral("http://panel.example/cover.jpg"));
    EXPECT_EQ(c.plot(), QStringLiteral("Provider plot"));
    EXPECT_EQ(c.ratingValue(), QStringLiteral("8.2"));
    EXPECT_EQ(c.quality(), QStringLiteral("1080p"));
    EXPECT_EQ(c.tmdbRuntime(), 136);
    EXPECT_FALSE(c.tvArchive());
    EXPECT_EQ(c.tvArchiveDuration(), 0);
    // A guide object without programmes still gives a guide, just an empty one. The check is fatal
    // because the next line dereferences the optional.
    ASSERT_TRUE(c.epg().has_value());
    EXPECT_FALSE(c.epg()->currentProgram().has_value());
    EXPECT_EQ(c.favoritePosition(), 3);
    // Keys without a JSON reading are not taken from the payload.
    EXPECT_FALSE(c.liveGroupKey().has_value());
    // The payload says 9 here and false for "is_remote", so the expected 1 and true show that
    // neither key is read.
    EXPECT_EQ(c.qualityVariantCount(), 1);
    EXPECT_TRUE(c.isRemote());
    EXPECT_FALSE(c.virtualFavoriteId().has_value());
    // 136 minutes are 2 x 60 + 16.
    EXPECT_EQ(c.formattedRuntime(), QStringLiteral("2h 16min"));
    // Genre ids 28 and 878 are translated in the order of the payload.
    EXPECT_EQ(c.localizedGenreNames(QStringLiteral("fr")),
              (QStringList{QStringLiteral("Action"), QStringLiteral("Science-Fiction")}));
    // With a TMDB id, a remote channel is routed by type and that id instead of its own id;
    // compare the minimal channel below, which has none.
    EXPECT_EQ(c.detailRoute(), QStringLiteral("/detail/movie/603"));
}

// Holds the five keys that have no default. The bad-value table relies on everything else here
// being valid, so that the altered key is the sole cause of an error.
constexpr const char* kMinimalChannel =
    R"({"id": "c1", "source_id": "s1", "name": "CNN", "type": "live", "created_at": "2024-01-15T10:30:00Z"})";

// Reads the object twice, first with the optional keys missing and then with several of them null;
// both have to give the same defaults.
TEST(ChannelJson, MinimalObjectTakesTheDefaults) {
    const Channel c = Channel::fromJson(jsonObject(kMinimalChannel));
    EXPECT_EQ(c.streamUrl(), QString());
    EXPECT_FALSE(c.tvArchive());
    EXPECT_EQ(c.tvArchiveDuration(), 0);
    EXPECT_TRUE(c.isRemote());
    // Neither a stream URL nor a TMDB id is present, so this result does not depend on having a
    // TMDB id.
    EXPECT_TRUE(c.isTmdbOnly());
    EXPECT_EQ(c.qualityVariantCount(), 1);
    EXPECT_FALSE(c.epg().has_value());
    EXPECT_FALSE(c.tmdbId().has_value());
    EXPECT_FALSE(c.tmdbGenres().has_value());
    EXPECT_FALSE(c.logoUrl().has_value());
    EXPECT_EQ(c.detailRoute(), QStringLiteral("/channel/c1"));

    QJsonObject withNulls = jsonObject(kMinimalChannel);
    // Mixes text, boolean, integer, decimal, list and object fields, so null is tried on each kind
    // of reader.
    for (const char* key : {"stream_url", "tv_archive", "tv_archive_duration", "tmdb_rating", "tmdb_genres",
                            "tmdb_id", "epg", "logo_url"}) {
        withNulls.insert(QLatin1String(key), QJsonValue::Null);
    }
    const Channel n = Channel::fromJson(withNulls);
    EXPECT_EQ(n.streamUrl(), QString());
    EXPECT_FALSE(n.tvArchive());
    EXPECT_EQ(n.tvArchiveDuration(), 0);
    EXPECT_FALSE(n.tmdbRating().has_value());
    EXPECT_FALSE(n.tmdbGenres().has_value());
    EXPECT_FALSE(n.epg().has_value());
}

// Lists the values that are accepted although their shape is unusual: a whole number for a decimal
// field, 2019.0 for an integer field and an unknown key holding an object.
TEST(ChannelJson, AcceptedValueShapes) {
    QJsonObject json = jsonObject(kMinimalChannel);
    json.insert(QStringLiteral("tmdb_rating"), 7);
    json.insert(QStringLiteral("tmdb_year"), 2019.0);
    json.insert(QStringLiteral("tv_archive"), true);
    json.insert(QStringLiteral("tv_archive_duration"), 7);
    // A guide that is an array counts as no guide instead of failing the record.
    json.insert(QStringLiteral("epg"), QJsonArray{});
    json.insert(QStringLiteral("tmdb_genres"), QJsonArray{});
    json.insert(QStringLiteral("unknown_key"), QJsonObject{{QStringLiteral("x"), 1}});
    const Channel c = Channel::fromJson(json);
    EXPECT_EQ(c.tmdbRating(), 7.0);
    EXPECT_EQ(c.tmdbYear(), 2019);
    EXPECT_TRUE(c.tvArchive());
    EXPECT_EQ(c.tvArchiveDuration(), 7);
    EXPECT_FALSE(c.epg().has_value());
    // An empty list stays a list with no entries, which differs from the missing value that an
    // absent or null key gives.
    EXPECT_EQ(c.tmdbGenres(), QList<qint64>{});
    EXPECT_TRUE(c.localizedGenreNames(QStringLiteral("en")).isEmpty());
}

// Nothing is converted to make a value fit: "603" is not an id, 1 is not a boolean and 2019.5 is
// not cut to a year. Only text that is no readable date counts as a Format error; the other rows
// are Type errors.
TEST(ChannelJson, BadValuesFailTheRecord) {
    struct Case {
        const char* key;
        QJsonValue value;  // undefined removes the key
        JsonReadError::Kind kind;
        const char* path;
    };
    // This programme also lacks its dates, so the path expected in the last row depends on the
    // title being read before them.
    const QJsonObject badEpg{{QStringLiteral("current_program"), QJsonObject{{QStringLiteral("title"), 5}}}};
    // A bad genre is reported by its position: in 28, "12" the second entry fails, hence
    // tmdb_genres[1], while a lone 28.5 gives tmdb_genres[0]. A value that is no list at all is
    // reported under the bare key.
    const Case cases[] = {
        {"id", QJsonValue::Undefined, JsonReadError::Kind::Type, "id"},
        {"id", 12, JsonReadError::Kind::Type, "id"},
        {"source_id", QJsonValue::Null, JsonReadError::Kind::Type, "source_id"},
        {"name", QJsonValue::Undefined, JsonReadError::Kind::Type, "name"},
        {"type", false, JsonReadError::Kind::Type, "type"},
        {"created_at", QJsonValue::Undefined, JsonReadError::Kind::Type, "created_at"},
        {"created_at", 1705314600, JsonReadError::Kind::Type, "created_at"},
        {"created_at", "15.01.2024", JsonReadError::Kind::Format, "created_at"},
        {"stream_url", 5, JsonReadError::Kind::Type, "stream_url"},
        {"tmdb_id", "603", JsonReadError::Kind::Type, "tmdb_id"},
        {"tmdb_year", 2019.5, JsonReadError::Kind::Type, "tmdb_year"},
        {"season_number", 1.5, JsonReadError::Kind::Type, "season_number"},
        {"episode_number", "3", JsonReadError::Kind::Type, "episode_number"},
        {"xtream_id", true, JsonReadError::Kind::Type, "xtream_id"},
        {"tmdb_runtime", "90", JsonReadError::Kind::Type, "tmdb_runtime"},
        {"favorite_position", 0.5, JsonReadError::Kind::Type, "favorite_position"},
        {"tv_archive_duration", "7", JsonReadError::Kind::Type, "tv_archive_duration"},
        {"tv_archive", 1, JsonReadError::Kind::Type, "tv_archive"},
        {"tmdb_rating", "8.2", JsonReadError::Kind::Type, "tmdb_rating"},
        {"tmdb_genres", 28, JsonReadError::Kind::Type, "tmdb_genres"},
        {"tmdb_genres", QJsonArray{28, "12"}, JsonReadError::Kind::Type, "tmdb_genres[1]"},
        {"tmdb_genres", QJsonArray{28.5}, JsonReadError::Kind::Type, "tmdb_genres[0]"},
        {"logo_url", 1, JsonReadError::Kind::Type, "logo_url"},
        {"tmdb_title_fr", QJsonArray{}, JsonReadError::Kind::Type, "tmdb_title_fr"},
        {"tmdb_matched_at", 5, JsonReadError::Kind::Type, "tmdb_matched_at"},
        {"quality", QJsonObject{}, JsonReadError::Kind::Type, "quality"},
        {"epg", badEpg, JsonReadError::Kind::Type, "epg.current_program.title"},
    };
    for (const Case& c : cases) {
        QJsonObject json = jsonObject(kMinimalChannel);
        // Missing and null are different inputs, so undefined takes the key out while null is
        // inserted like other values.
        if (c.value.isUndefined()) {
            json.remove(QLatin1String(c.key));
        } else {
            json.insert(QLatin1String(c.key), c.value);
        }
        try {
            (void)Channel::fromJson(json);
            // Does not end the test, so one wrongly accepted value does not hide the rows after
            // it.
            ADD_FAILURE() << c.key << " accepted";
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.key;
            // Compared with the path, not the key, because nested errors lie deeper than the key
            // that was changed.
            EXPECT_EQ(e.keyPath(), QString::fromLatin1(c.path));
        }
    }
}

// The programme has no id or source, which is allowed because those texts have defaults; its dates
// are needed.
TEST(ChannelJson, GuideIsReadAndDrivesTheProgrammeHelpers) {
    QJsonObject json = jsonObject(kMinimalChannel);
    json.insert(QStringLiteral("epg"), jsonObject(R"({"current_program": {"title": "  Evening News ",
        "start_time": "2024-05-01T18:00:00Z", "end_time": "2024-05-01T19:00:00Z",
        "created_at": "2024-05-01T10:00:00Z"}})"));
    const Channel c = Channel::fromJson(json);
    // The blanks around the title in the JSON are trimmed off by this helper.
    EXPECT_EQ(c.currentProgramTitle(), QStringLiteral("Evening News"));
    const QDateTime start(QDate(2024, 5, 1), QTime(18, 0), Qt::UTC);
    // The moment is passed in, so the result does not depend on the clock: 15 of the programme's
    // 60 minutes have gone, which is 0.25.
    EXPECT_DOUBLE_EQ(*c.currentProgramProgress(start.addSecs(15 * 60)), 0.25);
}

}  // namespace
}  // namespace tavix
