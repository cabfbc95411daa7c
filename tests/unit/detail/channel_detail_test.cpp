/*
 * Follows a title from a stored row, or from a bare TMDB id, to the page that shows it, against a
 * fake backend, a local database and a clock moved by hand. A page load finds the row, settles its
 * TMDB id from a twin row or the resolver, and warms the detail for a limited time. The detail
 * loader below it asks the backend and uses its cache when the request fails. Rows, fake answers
 * and the kids age are set before makeContainer(); cache entries are stored after it, because the
 * repository is read from the container.
 */
#include <QJsonArray>

#include "core/api/request_error.h"
#include "core/detail/channel_detail_loader.h"
#include "core/detail/detail_json_loader.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_detail_cache_repository.h"
#include "detail_test_support.h"
#include "fakes/backend/injected_failure.h"
#include "models/json_read_error.h"
#include "providers/channel_detail_providers.h"

namespace tavix::test {
namespace {

using fakes::InjectedFailure;
using namespace std::chrono_literals;

class ChannelDetailTest : public DetailHoldersTest {
protected:
    QString detailPathOf(const QString& type, qint64 id) const {
        return QStringLiteral("/profiles/%1/detail/%2/%3").arg(profileId, type).arg(id);
    }
    int detailRequests(const QString& type, qint64 id) const {
        return backend.requestCount("GET", detailPathOf(type, id));
    }
    int resolveRequests(const QString& sourceId) const {
        return backend.requestCount(
            "POST", QStringLiteral("/profiles/%1/sources/%2/tmdb-resolve").arg(profileId, sourceId));
    }
    // Reads the row back from the local repository rather than from the page, which tells a saved
    // id from one that is merely shown. The row must exist, since the result is dereferenced
    // unchecked.
    std::optional<qint64> storedTmdbId(const QString& id) {
        const auto channels = container->read(localChannelRepositoryProvider);
        return tavix::test::waitFor(channels->findById(id))->tmdbId;
    }
    // Runs a page load whose detail warm-up is left waiting on the clock.
    ChannelDetail openPage(const QString& id) {
        // The future is taken before the polling starts, so the loop watches a load that is
        // already under way and the same load delivers the result.
        auto loading = container->future(channelDetailProvider(id));
        EXPECT_TRUE(until([&] {
            // Each turn moves the clock by 100 ms, so a load that sits out the 500 ms warm-up
            // still ends without real waiting.
            clock->advance(100ms);
            return !container->read(channelDetailProvider(id)).isLoading();
        }));
        return tavix::test::waitFor(std::move(loading));
    }
};

TEST_F(ChannelDetailTest, FilmWithoutIdTakesItsTwinsIdWithoutAskingTheBackend) {
    addRow("f1", "A", "movie", "Heat", [](auto& r) { r.year = std::optional<qint64>(1995); });
    // The twin sits in another source but has the same name, type and year, and already carries
    // the id the first row lacks.
    addRow("f2", "B", "movie", "Heat", [](auto& r) {
        r.year = std::optional<qint64>(1995);
        r.tmdbId = std::optional<qint64>(949);
    });
    backend.detail().setDetail("movie", 949, QJsonObject{{"title", "Heat"}});
    makeContainer();

    const ChannelDetail page = openPage("f1");

    EXPECT_EQ(page.channel.id(), "f1");
    EXPECT_EQ(page.channel.tmdbId(), 949);
    EXPECT_EQ(resolveRequests("A"), 0);
    EXPECT_EQ(page.channel.name(), "Heat");
    EXPECT_EQ(page.channel.tmdbYear(), 1995);
    EXPECT_FALSE(page.channel.tvArchive());
}

TEST_F(ChannelDetailTest, ResolverAnswersThatAreNoMatchLeaveTheFilmWithoutId) {
    // Zero, a negative number, a fraction and a number sent as a string: none of them may be taken
    // for an id.
    const QList<QJsonObject> answers{
        QJsonObject{{"tmdb_id", 0}},
        QJsonObject{{"tmdb_id", -7}},
        QJsonObject{{"tmdb_id", 12.5}},
        QJsonObject{{"tmdb_id", "12"}},
    };
    for (int i = 0; i < answers.size(); ++i) {
        const QString id = QStringLiteral("odd%1").arg(i);
        addRow(id, "A", "movie", QStringLiteral("Odd %1").arg(i));
        // The resolver's answers are keyed by the row's reference in its source, which for these
        // rows is "ref-" plus the row id.
        sync.setResolution(QStringLiteral("ref-") + id, answers.at(i));
    }
    makeContainer();

    for (int i = 0; i < answers.size(); ++i) {
        const QString id = QStringLiteral("odd%1").arg(i);
        const ChannelDetail page = openPage(id);
        EXPECT_FALSE(page.channel.tmdbId().has_value()) << id.toStdString();
        EXPECT_FALSE(storedTmdbId(id).has_value()) << id.toStdString();
    }
    // Four films cost four requests: each page asks for itself, and an unusable answer to one does
    // not stop the next from asking.
    EXPECT_EQ(resolveRequests("A"), answers.size());
}

TEST_F(ChannelDetailTest, ResolvedMatchIsWrittenToTheCatalogueAndWarmsTheDetail) {
    addRow("s1", "A", "series", "Dark", [](auto& r) { r.year = std::optional<qint64>(2017); });
    sync.setResolution("ref-s1", QJsonObject{{"tmdb_id", 70523}});
    backend.detail().setDetail("series", 70523, QJsonObject{{"title", "Dark"}});
    makeContainer();

    const ChannelDetail page = openPage("s1");

    EXPECT_EQ(page.channel.tmdbId(), 70523);
    // The match must reach the database as well as the page, so that the row keeps its id after
    // the page is gone.
    EXPECT_EQ(storedTmdbId("s1"), 70523);
    ASSERT_EQ(sync.askedItems().size(), 1);
    const QJsonObject item = sync.askedItems().at(0).toObject();
    const QList<fakes::RecordedRequest> sent =
        backend.requests(QStringLiteral("/profiles/%1/sources/A/tmdb-resolve").arg(profileId));
    ASSERT_EQ(sent.size(), 1);
    // The body is compared as text, so the order of the keys and the lack of spaces count too. A
    // new or reordered key in the request breaks this check.
    EXPECT_EQ(
        sent.at(0).body,
        R"({"items":[{"source_local_ref":"ref-s1","name":"Dark","type":"series","year":2017,"live":true}]})");
    EXPECT_EQ(item.value("year").toInt(), 2017);
    EXPECT_EQ(item.value("live").toBool(), true);
    // The detail was requested once during the page load, without the test reading the detail
    // provider itself.
    EXPECT_EQ(detailRequests("series", 70523), 1);
}

TEST_F(ChannelDetailTest, RowWithoutYearSendsNoYearAndLiveRowsNeverAsk) {
    addRow("f1", "A", "movie", "Untitled");
    addRow("l1", "A", "live", "News 24");
    makeContainer();

    openPage("f1");
    const ChannelDetail live = openPage("l1");

    ASSERT_EQ(sync.askedItems().size(), 1);
    // An unknown year is left out of the item altogether; it is not sent as null or zero.
    EXPECT_FALSE(sync.askedItems().at(0).toObject().contains("year"));
    EXPECT_EQ(live.channel.type(), "live");
    EXPECT_FALSE(live.channel.tmdbId().has_value());
    // The one request belongs to the film, so opening the live row added none.
    EXPECT_EQ(resolveRequests("A"), 1);
}

TEST_F(ChannelDetailTest, SlowDetailDoesNotHoldThePageLongerThanTheWarmUp) {
    addRow("f1", "A", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    backend.detail().setDetail("movie", 949, QJsonObject{{"title", "Heat"}, {"overview", "LA crime"}});
    // The answer takes 600 ms, longer than the 500 ms the page is ready to wait.
    backend.detail().setDetailDelay(600ms);
    makeContainer();

    auto loading = container->future(channelDetailProvider("f1"));
    // The clock stands still until the detail request has gone out, so the 499 ms and the final 1
    // ms are measured from a warm-up that has begun.
    ASSERT_TRUE(until([&] { return detailRequests("movie", 949) == 1; }));
    clock->advance(499ms);
    // Pending work gets its turn first; otherwise the page could look as if it were loading merely
    // because nothing had run yet.
    settle();
    EXPECT_TRUE(container->read(channelDetailProvider("f1")).isLoading());
    clock->advance(1ms);
    const ChannelDetail page = tavix::test::waitFor(std::move(loading));
    EXPECT_EQ(page.channel.tmdbId(), 949);
    // At 500 ms the page is complete while its detail is still on the way: the warm-up limits the
    // wait and does not cancel the request.
    EXPECT_TRUE(container->read(detailProvider({949, "movie"})).isLoading());

    // The request ran on; the page's overlay arrives with it.
    ASSERT_TRUE(until([&] { return !container->read(detailProvider({949, "movie"})).isLoading(); }));
    EXPECT_EQ(await(detailProvider({949, "movie"})).value("overview").toString(), "LA crime");
    // Reading the detail afterwards joins the request the warm-up started instead of sending a
    // second one.
    EXPECT_EQ(detailRequests("movie", 949), 1);
}

TEST_F(ChannelDetailTest, RowOutsideTheProfileIsNotFound) {
    // Source "Z" is not one of the profile's sources, so this row is in the database but out of
    // the profile's reach.
    addRow("other", "Z", "movie", "Elsewhere");
    addRow("adult", "A", "movie", "Grim", [](auto& r) {
        r.tmdbId = std::optional<qint64>(5);
        r.tmdbCertificationAge = std::optional<qint64>(18);
        r.tmdbIsKidsSafe = std::optional<bool>(false);
    });
    addRow("family", "A", "movie", "Cartoon", [](auto& r) {
        r.tmdbId = std::optional<qint64>(6);
        r.tmdbCertificationAge = std::optional<qint64>(0);
        r.tmdbIsKidsSafe = std::optional<bool>(true);
        r.tmdbGenres = std::optional<QString>("[16]");
    });
    // With a kids age of 10, the row rated 18 is hidden and the row rated 0 stays visible.
    kidsAge = 10;
    makeContainer();

    // An absent row, another source's row and a row above the kids age all end in the same 404, so
    // the error does not reveal that a hidden row exists.
    for (const QString id : {"missing", "other", "adult"}) {
        try {
            await(channelDetailProvider(id));
            // Reached when the load did not throw. An exception of another type passes the handler
            // and fails the test as well.
            ADD_FAILURE() << id.toStdString() << " opened";
        } catch (const RequestError& error) {
            EXPECT_EQ(error.status(), 404) << id.toStdString();
            EXPECT_EQ(error.request().path, "/channels/" + id);
            EXPECT_EQ(error.kind(), RequestError::Kind::BadResponse);
        }
    }
    // The refusal comes before the warm-up: although the hidden film has an id, its detail is not
    // requested.
    EXPECT_EQ(backend.requestCount("GET", detailPathOf("movie", 5)), 0);
    EXPECT_EQ(openPage("family").channel.tmdbId(), 6);
}

// Adds direct access to the detail cache, past the provider, so a test can plant an entry or see
// what a load left behind. Both helpers use the type "movie" and need makeContainer() to have run.
class DetailJsonTest : public ChannelDetailTest {
protected:
    void storeCached(qint64 id, const QJsonObject& detail) {
        const auto cache = container->read(localDetailCacheRepositoryProvider);
        tavix::test::waitFor(cache->putJson(id, "movie", detail));
    }
    std::optional<QJsonObject> cached(qint64 id) {
        const auto cache = container->read(localDetailCacheRepositoryProvider);
        return tavix::test::waitFor(cache->getJson(id, "movie"));
    }
};

TEST_F(DetailJsonTest, AnswerIsStoredInTheCache) {
    backend.detail().setDetail("movie", 1, QJsonObject{{"title", "One"}});
    makeContainer();

    EXPECT_EQ(await(detailProvider({1, "movie"})).value("title").toString(), "One");
    EXPECT_EQ(cached(1)->value("title").toString(), "One");
}

TEST_F(DetailJsonTest, FailedRequestFallsBackToACacheEntryYoungerThanThirtyDays) {
    makeContainer();
    // Both entries are stored at the same moment; their ids tell how many days old each will be
    // when it is read.
    storeCached(10, QJsonObject{{"title", "Ten days"}});
    storeCached(31, QJsonObject{{"title", "Thirty-one days"}});
    backend.injectFailure("GET", "/profiles/{p}/detail/{t}/{id}", InjectedFailure::status(500));

    clock->advance(std::chrono::hours(24 * 10));
    EXPECT_EQ(await(detailProvider({10, "movie"})).value("title").toString(), "Ten days");

    // 10 + 21 = 31 days, one more than the limit, so the entry no longer helps and the failed
    // request surfaces as the error.
    clock->advance(std::chrono::hours(24 * 21));
    const std::exception_ptr error = awaitError(detailProvider({31, "movie"}));
    EXPECT_THROW(std::rethrow_exception(error), RequestError);
}

TEST_F(DetailJsonTest, NotFoundDeletesTheCacheEntry) {
    makeContainer();
    storeCached(404404, QJsonObject{{"title", "Gone"}});

    // The backend was given no detail for this id. Not found is a definite answer, unlike the
    // status 500 above, so the cached copy is not served.
    awaitError(detailProvider({404404, "movie"}));

    EXPECT_FALSE(cached(404404).has_value());
}

TEST_F(DetailJsonTest, ReplyThatIsNotAnObjectFailsWithoutTheCache) {
    backend.detail().setDetail("movie", 2, QJsonArray{1, 2});
    makeContainer();
    storeCached(2, QJsonObject{{"title", "Cached"}});

    // The request succeeded but its content is unusable. The cache covers failed requests, not
    // malformed replies, so the planted entry must not hide the error.
    EXPECT_THROW(std::rethrow_exception(awaitError(detailProvider({2, "movie"}))), JsonReadError);
}

class TmdbDetailTest : public ChannelDetailTest {};

TEST_F(TmdbDetailTest, LocalCopyByTmdbIdIsThePage) {
    addRow("s1", "B", "series", "Dark", [](auto& r) { r.tmdbId = std::optional<qint64>(70523); });
    backend.detail().setDetail("series", 70523, QJsonObject{{"title", "Dark"}});
    makeContainer();

    // The local copy's page has a warm-up too, so the clock is moved in steps here, just as in
    // openPage().
    auto loading = container->future(tmdbDetailProvider({70523, "series"}));
    ASSERT_TRUE(until([&] {
        clock->advance(100ms);
        return !container->read(tmdbDetailProvider({70523, "series"})).isLoading();
    }));
    EXPECT_EQ(tavix::test::waitFor(std::move(loading)).channel.id(), "s1");
}

TEST_F(TmdbDetailTest, AnotherProfilesCopyIsPassedOverForTheNameSearchThenTheVirtualChannel) {
    // This row has the right TMDB id but belongs to source "Z", so it must not be chosen.
    addRow("foreign", "Z", "series", "Dark", [](auto& r) { r.tmdbId = std::optional<qint64>(70523); });
    // The row has neither an id nor a year field. Its name carries the French title and the year,
    // which the detail for 5000 supplies as title_fr and year.
    addRow("byname", "A", "movie", "Le Samouraï (1967)");
    // French values win where they are present: the backdrop has one, while the null title and the
    // absent French poster fall back to the plain keys. Fractions are cut off, so 2017.9 becomes
    // 2017.
    backend.detail().setDetail("series", 70523,
                               QJsonObject{{"title", "Dark"},
                                           {"title_fr", QJsonValue::Null},
                                           {"poster_url", "http://img/p.jpg"},
                                           {"backdrop_url", "http://img/b.jpg"},
                                           {"backdrop_url_fr", "http://img/b-fr.jpg"},
                                           {"overview", "Time travel"},
                                           {"year", 2017.9},
                                           {"rating", 8},
                                           {"runtime", 52.4}});
    backend.detail().setDetail(
        "movie", 5000, QJsonObject{{"title", "Le Samourai"}, {"title_fr", "Le Samouraï"}, {"year", 1967}});
    makeContainer();

    const Channel virtualChannel = await(tmdbDetailProvider({70523, "series"})).channel;
    EXPECT_EQ(virtualChannel.id(), "tmdb:70523");
    EXPECT_TRUE(virtualChannel.isTmdbOnly());
    EXPECT_EQ(virtualChannel.name(), "Dark");
    EXPECT_EQ(virtualChannel.sourceId(), "");
    EXPECT_EQ(virtualChannel.tmdbPosterUrl(), "http://img/p.jpg");
    EXPECT_EQ(virtualChannel.tmdbBackdropUrl(), "http://img/b-fr.jpg");
    EXPECT_EQ(virtualChannel.tmdbYear(), 2017);
    EXPECT_EQ(virtualChannel.tmdbRuntime(), 52);
    EXPECT_EQ(virtualChannel.tmdbRating(), 8.0);
    EXPECT_EQ(virtualChannel.createdAt().toSecsSinceEpoch(), 0);

    const Channel byName = await(tmdbDetailProvider({5000, "movie"})).channel;
    EXPECT_EQ(byName.id(), "byname");
    EXPECT_EQ(byName.tmdbId(), 5000);
    // A match by name gives the page its id but is not written to the row, unlike a match from the
    // resolver.
    EXPECT_FALSE(storedTmdbId("byname").has_value());
}

TEST_F(TmdbDetailTest, WrongTypeInAStrictlyReadKeyFailsThePage) {
    // A number as overview and, below, a list as title are errors; the reader does not skip them
    // or fall back to a page with gaps.
    backend.detail().setDetail("movie", 7, QJsonObject{{"title", "Seven"}, {"overview", 42}});
    backend.detail().setDetail("movie", 8, QJsonObject{{"title", QJsonArray{"x"}}});
    makeContainer();

    EXPECT_THROW(std::rethrow_exception(awaitError(tmdbDetailProvider({7, "movie"}))), JsonReadError);
    EXPECT_THROW(std::rethrow_exception(awaitError(tmdbDetailProvider({8, "movie"}))), JsonReadError);
}

TEST_F(TmdbDetailTest, KidsProfileFindsNoAdultCopyByName) {
    addRow("adult", "A", "movie", "Grim", [](auto& r) {
        r.tmdbCertificationAge = std::optional<qint64>(18);
        r.tmdbIsKidsSafe = std::optional<bool>(false);
    });
    backend.detail().setDetail("movie", 9, QJsonObject{{"title", "Grim"}});
    kidsAge = 8;
    makeContainer();

    // The hidden row has the very name searched for, so a virtual channel here proves that the
    // kids filter also covers the search by name.
    EXPECT_EQ(await(tmdbDetailProvider({9, "movie"})).channel.id(), "tmdb:9");
}

TEST(DetailKeyTest, EqualByBothFieldsAndHashedByBoth) {
    const DetailKey a{603, "movie"};
    EXPECT_EQ(a, (DetailKey{603, "movie"}));
    EXPECT_NE(a, (DetailKey{603, "series"}));
    EXPECT_NE(a, (DetailKey{604, "movie"}));
    EXPECT_EQ(qHash(a), qHash(DetailKey{603, "movie"}));
    // Unequal keys may share a hash in general; this checks that the type takes part in it, for
    // one pair known to differ.
    EXPECT_NE(qHash(a), qHash(DetailKey{603, "series"}));
}

}  // namespace
}  // namespace tavix::test
