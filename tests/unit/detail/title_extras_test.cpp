/*
 * Checks how the title and actor providers turn backend replies and local rows into credits,
 * videos, similar titles, collections and filmographies. Each test first sets replies on
 * backend.detail() and, where needed, rows in the local database, then calls makeContainer(), and
 * only then awaits providers. Expected results cover wrong types, missing ids and unknown titles,
 * because some of these must give an empty result and others a JsonReadError. The last test keeps
 * its holders listened to and changes the row beneath them, to see them computed again after
 * sign-out.
 */
#include <QJsonArray>

#include "detail_test_support.h"
#include "models/json_read_error.h"
#include "providers/auth_providers.h"
#include "providers/channel_detail_providers.h"
#include "providers/title_extras_providers.h"

namespace tavix::test {
namespace {

using namespace std::chrono_literals;

// The name also forms the picture address. The character key is left out when empty, so the same
// helper serves for directors and for cast entries without a role.
QJsonObject person(qint64 id, const QString& name, const QString& character = {}) {
    QJsonObject json{{"id", id}, {"name", name}, {"profile_url", "http://img/" + name + ".jpg"}};
    if (!character.isEmpty())
        json.insert("character", character);
    return json;
}

// Joins each id and name as "id=name", so one list comparison checks ids, names, order and count
// together.
QStringList namesOf(const QList<Channel>& channels) {
    QStringList names;
    for (const Channel& channel : channels)
        names.append(channel.id() + "=" + channel.name());
    return names;
}

class TitleExtrasTest : public DetailHoldersTest {};

TEST_F(TitleExtrasTest, DirectorWhoAlsoActsIsListedOnceFirstAsDirector) {
    // Person 7 appears as director and again in the cast as "Cameo". Three entries therefore give
    // two credits: Mann as director first, then Pacino, with the cast entry for 7 dropped.
    backend.detail().setCredits(
        "movie", 1,
        QJsonObject{{"directors", QJsonArray{person(7, "Mann")}},
                    {"cast", QJsonArray{person(3, "Pacino", "Hanna"), person(7, "Mann", "Cameo")}}});
    // A director alone is not enough: without a cast the whole credits list is empty.
    backend.detail().setCredits("movie", 2, QJsonObject{{"directors", QJsonArray{person(7, "Mann")}}});
    // The id is a string here. This must end in an empty list and not in an error, unlike the
    // similar titles and collections below.
    backend.detail().setCredits("movie", 3, QJsonObject{{"cast", QJsonArray{QJsonObject{{"id", "x"}}}}});
    makeContainer();

    const QList<CastMember> credits = await(detailCreditsProvider({1, "movie"}));
    ASSERT_EQ(credits.size(), 2);
    EXPECT_TRUE(credits.at(0).isDirector());
    EXPECT_EQ(credits.at(0).id(), 7);
    EXPECT_EQ(credits.at(1).name(), "Pacino");
    EXPECT_EQ(credits.at(1).character(), "Hanna");
    EXPECT_TRUE(await(detailCreditsProvider({2, "movie"})).isEmpty()) << "no cast: nothing";
    EXPECT_TRUE(await(detailCreditsProvider({3, "movie"})).isEmpty()) << "wrong types: nothing";
    EXPECT_TRUE(await(detailCreditsProvider({404, "movie"})).isEmpty()) << "unknown title: nothing";
}

TEST_F(TitleExtrasTest, RowHoldersUseOnlyTheRowsOwnTmdbId) {
    // Both rows share source, type and name, but only "own" carries TMDB id 949. An empty answer
    // for "twin" shows that credits are not borrowed from a row that merely looks the same.
    addRow("own", "A", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    addRow("twin", "A", "movie", "Heat");
    backend.detail().setCredits("movie", 949, QJsonObject{{"cast", QJsonArray{person(3, "Pacino")}}});
    backend.detail().setVideos(
        "movie", 949,
        QJsonObject{{"videos", QJsonArray{QJsonObject{{"id", "v1"},
                                                      {"name", "Trailer"},
                                                      {"type", "Trailer"},
                                                      {"url", "https://videos.example/v1"}}}}});
    makeContainer();

    EXPECT_EQ(await(creditsProvider("own")).size(), 1);
    EXPECT_TRUE(await(creditsProvider("twin")).isEmpty());
    EXPECT_TRUE(await(creditsProvider("missing")).isEmpty());
    const QList<TmdbVideo> videos = await(videosProvider({"own", "fr"}));
    ASSERT_EQ(videos.size(), 1);
    EXPECT_EQ(videos.at(0).url(), "https://videos.example/v1");
    // The path proves that the row's type and id 949 reached the request, and the count that one
    // videos call was enough. The language travels as a query value, not in the path.
    const auto sent = backend.requests(QStringLiteral("/profiles/%1/tmdb/movie/949/videos").arg(profileId));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).queryValue("lang"), "fr");
    EXPECT_TRUE(await(videosProvider({"twin", "fr"})).isEmpty());
    EXPECT_TRUE(await(detailVideosProvider({{5, "movie"}, "en"})).isEmpty());
}

TEST_F(TitleExtrasTest, EmptySimilarItemsFallBackToTheIdsWithOnlyPositiveOnesLoaded) {
    // The list similar_items is present but empty, so the plain ids in "similar" are used. Of
    // these, 0, -4 and null are dropped and 12.7 is cut to 12, which leaves 11, 12, 13 and 14 to
    // load.
    backend.detail().setDetail(
        "series", 1,
        QJsonObject{{"similar_items", QJsonArray{}},
                    {"similar", QJsonArray{0, 11, -4, QJsonValue::Null, 12.7, 13, 14}}});
    // Of the four ids, 13 has a number as its title and 14 has no detail set, so both drop out
    // without failing the list. Id 11 shows that title_fr wins over title, and the year 2020.6 is
    // read as 2020.
    backend.detail().setDetail("series", 11, QJsonObject{{"title", "Eleven"}, {"title_fr", "Onze"}});
    backend.detail().setDetail("series", 12, QJsonObject{{"title", "Twelve"}, {"year", 2020.6}});
    backend.detail().setDetail("series", 13, QJsonObject{{"title", 13}});
    makeContainer();

    const QList<Channel> similar = await(detailSimilarProvider({1, "series"}));

    EXPECT_EQ(namesOf(similar), (QStringList{"tmdb:11=Onze", "tmdb:12=Twelve"}));
    EXPECT_EQ(similar.at(1).type(), "series");
    EXPECT_EQ(similar.at(1).tmdbYear(), 2020);
    // Zero must be filtered out before loading. Without this check, a request for 0 that merely
    // failed would give the same list.
    EXPECT_EQ(backend.requestCount("GET", QStringLiteral("/profiles/%1/detail/series/0").arg(profileId)), 0);
}

TEST_F(TitleExtrasTest, SimilarItemsKeepTheirOwnTypeElseThePages) {
    // Entry 5 names no type and takes "series" from the page, while entry 6 keeps its own "movie"
    // and, having no title, is called "TMDB 6". The entry with id 0 and the bare string are
    // skipped.
    backend.detail().setDetail(
        "series", 1,
        QJsonObject{
            {"similar_items",
             QJsonArray{QJsonObject{{"tmdb_id", 5}, {"title", "Five"}, {"poster_url", "http://img/5.jpg"}},
                        QJsonObject{{"tmdb_id", 6}, {"type", "movie"}},
                        QJsonObject{{"tmdb_id", 0}, {"title", "Zero"}}, "junk"}}});
    // A string among the ids fails the whole provider, although null in the same list is merely
    // skipped.
    backend.detail().setDetail("movie", 2, QJsonObject{{"similar", QJsonArray{"x"}}});
    // An entry that is an object but holds a field of the wrong type, here a text rating, is an
    // error too. Only entries that are no object or have no usable id are passed over.
    backend.detail().setDetail(
        "movie", 3,
        QJsonObject{{"similar_items", QJsonArray{QJsonObject{{"tmdb_id", 9}, {"rating", "high"}}}}});
    makeContainer();

    const QList<Channel> similar = await(detailSimilarProvider({1, "series"}));
    EXPECT_EQ(namesOf(similar), (QStringList{"tmdb:5=Five", "tmdb:6=TMDB 6"}));
    EXPECT_EQ(similar.at(0).type(), "series");
    EXPECT_EQ(similar.at(0).tmdbPosterUrl(), "http://img/5.jpg");
    EXPECT_EQ(similar.at(1).type(), "movie");
    EXPECT_THROW(std::rethrow_exception(awaitError(detailSimilarProvider({2, "movie"}))), JsonReadError);
    EXPECT_THROW(std::rethrow_exception(awaitError(detailSimilarProvider({3, "movie"}))), JsonReadError);
}

TEST_F(TitleExtrasTest, CollectionPartsAreFilmsWithAnId) {
    // The id 10.0 is read as the whole number 10. The part without a tmdb_id is dropped, and the
    // third one takes its name from title_fr. No part states a type, so "movie" has to be filled
    // in.
    backend.detail().setDetail(
        "movie", 1,
        QJsonObject{
            {"collection",
             QJsonObject{{"id", 10.0},
                         {"name", "Trilogy"},
                         {"parts", QJsonArray{QJsonObject{{"tmdb_id", 1}, {"title", "One"}},
                                              QJsonObject{{"title", "No id"}},
                                              QJsonObject{{"tmdb_id", 3}, {"title_fr", "Trois"}}}}}}});
    // Three cases to keep apart: null means no collection, a string is an error, and an empty
    // object is a collection with id 0, an empty name and no parts.
    backend.detail().setDetail("movie", 2, QJsonObject{{"collection", QJsonValue::Null}});
    backend.detail().setDetail("movie", 3, QJsonObject{{"collection", "Trilogy"}});
    backend.detail().setDetail("movie", 4, QJsonObject{{"collection", QJsonObject{}}});
    makeContainer();

    const std::optional<CollectionPayload> collection = await(detailCollectionProvider({1, "movie"}));
    ASSERT_TRUE(collection.has_value());
    EXPECT_EQ(collection->id, 10);
    EXPECT_EQ(collection->name, "Trilogy");
    EXPECT_EQ(namesOf(collection->parts), (QStringList{"tmdb:1=One", "tmdb:3=Trois"}));
    EXPECT_EQ(collection->parts.at(1).type(), "movie");
    EXPECT_FALSE(await(detailCollectionProvider({2, "movie"})).has_value());
    EXPECT_THROW(std::rethrow_exception(awaitError(detailCollectionProvider({3, "movie"}))), JsonReadError);
    const auto empty = await(detailCollectionProvider({4, "movie"}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->id, 0);
    EXPECT_TRUE(empty->name.isEmpty());
    EXPECT_TRUE(empty->parts.isEmpty());
}

// Adds builders for actor replies. A reply has two lists: filmography_items holds TMDB titles to
// be matched with local rows, and filmography holds complete channels that are used when nothing
// matches.
class ActorProfileTest : public DetailHoldersTest {
protected:
    static QJsonObject film(qint64 id, const QString& title, const QString& mediaType = "movie") {
        return QJsonObject{{"tmdb_id", id}, {"media_type", mediaType}, {"title", title}};
    }
    // The person is fixed to id 31. The biography is null and there is no deathday key, so a
    // profile built from this also covers missing optional fields.
    QJsonObject actor(const QJsonArray& items, const QJsonArray& filmography = {}) {
        return QJsonObject{{"person", QJsonObject{{"id", 31},
                                                  {"name", "Tom Hanks"},
                                                  {"biography", QJsonValue::Null},
                                                  {"birthday", "1956-07-09"},
                                                  {"place_of_birth", "Concord"}}},
                           {"filmography_items", items},
                           {"filmography", filmography}};
    }
};

TEST_F(ActorProfileTest, FilmographyShowsOnlyTitlesWithALocalCopyOnceEach) {
    // Rows 13 and 15 sit on sources A and B and are expected in the result. Row 14 sits on source
    // Z and must be left out, although its TMDB id matches.
    addRow("local-13", "A", "movie", "Forrest Gump", [](auto& r) { r.tmdbId = std::optional<qint64>(13); });
    addRow("foreign-14", "Z", "movie", "Cast Away", [](auto& r) { r.tmdbId = std::optional<qint64>(14); });
    addRow("series-15", "B", "series", "Band", [](auto& r) { r.tmdbId = std::optional<qint64>(15); });
    // Six entries shrink to two: 12 has no row, 14 is on source Z, the second 13 is a repeat, and
    // 15 comes once as "tv" and once as "series", which both lead to the same series row.
    backend.detail().setActor(
        31, actor(QJsonArray{film(12, "Big"), film(13, "Forrest Gump"), film(14, "Cast Away"),
                             film(13, "Again"), film(15, "Band", "tv"), film(15, "Band", "series")}));
    makeContainer();

    const ActorProfile profile = await(actorProfileProvider({31, "en"}));

    EXPECT_EQ(profile.name, "Tom Hanks");
    EXPECT_EQ(profile.birthday, "1956-07-09");
    EXPECT_EQ(profile.placeOfBirth, "Concord");
    EXPECT_FALSE(profile.deathday.has_value());
    // The ids are those of the local rows, not "tmdb:" ids, so an entry opens the copy the profile
    // has.
    EXPECT_EQ(namesOf(profile.filmography), (QStringList{"local-13=Forrest Gump", "series-15=Band"}));
    EXPECT_EQ(profile.filmography.at(1).type(), "series");
    EXPECT_EQ(
        backend.requests(QStringLiteral("/profiles/%1/actors/31").arg(profileId)).at(0).queryValue("lang"),
        "en");
}

TEST_F(ActorProfileTest, WithoutLocalMatchesTheRepliesFilmographyIsShownWithoutHiddenChannels) {
    addCategory("hidden-cat", "A", "Hidden", "movie", 1);
    addRow("hidden-row", "A", "movie", "Hidden film");
    link("hidden-row", "hidden-cat");
    // Hiding works through the category: the row is linked to hidden-cat, and the profile hides
    // that category for source A.
    sync.setHidden(profileId,
                   QJsonArray{QJsonObject{{"local_category_id", "hidden-cat"}, {"source_id", "A"}}});
    const auto channel = [](const QString& id) {
        return QJsonObject{{"id", id},
                           {"source_id", "A"},
                           {"name", "Film " + id},
                           {"type", "movie"},
                           {"created_at", "2026-01-01T00:00:00Z"}};
    };
    // Title 99 has no local row, so the second list is shown. There remote-1 stays although it has
    // no row either, while hidden-row is removed because of its hidden category.
    backend.detail().setActor(
        31, actor(QJsonArray{film(99, "Not here")}, QJsonArray{channel("remote-1"), channel("hidden-row")}));
    makeContainer();

    EXPECT_EQ(namesOf(await(actorProfileProvider({31, "en"})).filmography),
              QStringList{"remote-1=Film remote-1"});
}

TEST_F(ActorProfileTest, KidsProfileIsNotLedToAnAdultCopy) {
    // The TMDB id matches, but the row is rated 18 and marked as not safe for kids, while the
    // profile's age is 8. The match must be discarded, and the empty second list offers nothing in
    // its place.
    addRow("adult", "A", "movie", "Grim", [](auto& r) {
        r.tmdbId = std::optional<qint64>(13);
        r.tmdbCertificationAge = std::optional<qint64>(18);
        r.tmdbIsKidsSafe = std::optional<bool>(false);
    });
    backend.detail().setActor(31, actor(QJsonArray{film(13, "Grim")}));
    kidsAge = 8;
    makeContainer();

    EXPECT_TRUE(await(actorProfileProvider({31, "en"})).filmography.isEmpty());
}

TEST_F(ActorProfileTest, PersonWithoutNameOrAnUnknownPersonFails) {
    // The name is required: an id alone gives a JsonReadError, not a nameless profile.
    backend.detail().setActor(32, QJsonObject{{"person", QJsonObject{{"id", 32}}}});
    makeContainer();

    EXPECT_THROW(std::rethrow_exception(awaitError(actorProfileProvider({32, "en"}))), JsonReadError);
    // No reply is set for 33. Only the failure matters here, so the type of the error is not
    // checked.
    awaitError(actorProfileProvider({33, "en"}));
}

TEST_F(TitleExtrasTest, SignOutRecomputesTheTitleHolders) {
    addRow("own", "A", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    backend.detail().setDetail("movie", 949, QJsonObject{{"title", "Heat"}});
    backend.detail().setCredits("movie", 949, QJsonObject{{"cast", QJsonArray{person(3, "Pacino")}}});
    makeContainer();
    // The listeners are kept until the end of the test, so the later reads look at holders that
    // are in use during the sign-out.
    const auto keepPage = container->listen(channelDetailProvider("own"), [] {});
    const auto keepCredits = container->listen(creditsProvider("own"), [] {});
    // The test clock moves only when told to, so each poll advances it by 100 ms to let delayed
    // work run.
    ASSERT_TRUE(until([&] {
        clock->advance(100ms);
        return container->read(channelDetailProvider("own")).hasValue() &&
               container->read(creditsProvider("own")).hasValue();
    }));
    ASSERT_EQ(container->read(creditsProvider("own")).value().size(), 1);

    // The row now points to 950, which has no credits set, and has a new name. A holder that kept
    // its old result would still show "Heat" and one credit, so both changes reveal whether it was
    // computed again.
    tavix::test::waitFor(
        database->execute("UPDATE local_channels SET cleaned_name = 'Heat (1995)', tmdb_id = 950 "
                          "WHERE id = 'own'"));
    tavix::test::waitFor(container->notifier(authProvider).logout());

    // A value can be present while a reload is still running, so the check waits for loading to
    // end before it compares the name.
    EXPECT_TRUE(until([&] {
        clock->advance(100ms);
        const auto page = container->read(channelDetailProvider("own"));
        return page.hasValue() && !page.isLoading() && page.value().channel.name() == "Heat (1995)";
    }));
    EXPECT_TRUE(until([&] {
        const auto credits = container->read(creditsProvider("own"));
        return credits.hasValue() && !credits.isLoading() && credits.value().isEmpty();
    }));
}

}  // namespace
}  // namespace tavix::test
