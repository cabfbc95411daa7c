/*
 * Checks how long cached film and series details stay usable, and how a saved user-state entry is
 * turned back into a channel. The tests share a catalogue database, a clock moved by hand and a
 * detail cache built on both, so ages are exact and nothing waits for real time. Details are
 * stored through the cache and the clock is moved before they are read again. Resolution then
 * draws on the same cache and on catalogue rows, and the cases pin which of the two answers first.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <stdexcept>

#include "catalogue_fixture.h"
#include "data/local/repositories/local_detail_cache_repository.h"
#include "data/local/user_state_hydration.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

// 30 days of 86,400 seconds, handed to the cache as its freshness window.
constexpr std::chrono::seconds kThirtyDays{2592000};

// Member order matters here: the cache is initialised from the database in `f` and from `m_clock`,
// so both must be declared before it.
class DetailCacheAndHydration : public ::testing::Test {
protected:
    test::CatalogueFixture f;
    // The start lies 800 ms into a second on purpose: only with a fraction present can the tests
    // tell ages cut to whole seconds from exact ones.
    std::shared_ptr<ManualClock> m_clock =
        std::make_shared<ManualClock>(QDateTime::fromString("2026-01-05T10:00:00.800Z", Qt::ISODateWithMs));
    LocalDetailCacheRepository m_cache{f.dbPointer(), kThirtyDays, m_clock};

    // Resolves for a profile that may use sources A and B, so rows of source C stand for another
    // profile's. An empty `maxAge` means no kids rule.
    std::optional<Channel> resolve(std::optional<QString> source, std::optional<QString> ref, qint64 tmdbId,
                                   QString type, std::optional<QString> name,
                                   std::optional<qint64> maxAge = {}) {
        return test::waitFor(resolveVirtualUserStateChannel(
            f.repo(), m_cache, source, ref, tmdbId, type, name, UserStateScope{{"A", "B"}, maxAge}, m_clock));
    }
};

TEST_F(DetailCacheAndHydration, FreshnessEndsAfterThirtyDaysCountedInWholeSeconds) {
    test::waitFor(m_cache.put(603, "movie", R"({"title":"Matrix"})"));
    // The key is the id together with the type: the film stored under 603 is no answer for a
    // series 603.
    EXPECT_FALSE(test::waitFor(m_cache.get(603, "series")).has_value());
    m_clock->advance(kThirtyDays - std::chrono::seconds(1));
    EXPECT_TRUE(test::waitFor(m_cache.get(603, "movie")).has_value());
    m_clock->advance(std::chrono::seconds(1));  // exactly 30 days: still fresh
    EXPECT_TRUE(test::waitFor(m_cache.get(603, "movie")).has_value());
    // Stored at 10:00:00.800 but aged from 10:00:00: 200 ms later it is stale.
    m_clock->advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(test::waitFor(m_cache.get(603, "movie")).has_value());
    // The stale entry is withheld, not deleted, so its row is still in the table after the failed
    // read.
    const auto stored = test::waitFor(f.db().select("SELECT COUNT(*) AS n FROM local_detail_cache"));
    EXPECT_EQ(stored.front().value("n").toInt(), 1);
    // Storing again makes it fresh; one row per key.
    test::waitFor(m_cache.putJson(603, "movie", QJsonObject{{"title", "Again"}}));
    EXPECT_EQ(test::waitFor(m_cache.getJson(603, "movie"))->value("title").toString(), "Again");
    EXPECT_EQ(test::waitFor(f.db().select("SELECT COUNT(*) AS n FROM local_detail_cache"))
                  .front()
                  .value("n")
                  .toInt(),
              1);
}

TEST_F(DetailCacheAndHydration, FutureEntriesAreFreshAndDeleteIsIdempotent) {
    test::waitFor(m_cache.put(1, "movie", "{}"));
    // The entry now lies one hour in the future. Its negative age must count as fresh, not as an
    // error.
    m_clock->advanceTo(m_clock->now().addSecs(-3600));  // clock set back
    EXPECT_TRUE(test::waitFor(m_cache.get(1, "movie")).has_value());
    test::waitFor(m_cache.remove(1, "movie"));
    // Removing a key that is already gone must finish without throwing.
    test::waitFor(m_cache.remove(1, "movie"));
    EXPECT_FALSE(test::waitFor(m_cache.get(1, "movie")).has_value());
}

TEST_F(DetailCacheAndHydration, GetJsonRejectsTextThatIsNoObject) {
    // `put` takes the text as it is, so both bad values are stored without complaint and fail only
    // when `getJson` parses them. The first is valid JSON but an array, the second does not parse
    // at all.
    test::waitFor(m_cache.put(2, "movie", "[1,2]"));
    test::waitFor(m_cache.put(3, "movie", "{broken"));
    EXPECT_THROW(test::waitFor(m_cache.getJson(2, "movie")), std::runtime_error);
    EXPECT_THROW(test::waitFor(m_cache.getJson(3, "movie")), std::runtime_error);
}

TEST_F(DetailCacheAndHydration, HydrationKeepsLengthAndOrder) {
    // An empty list gives an empty list, not an error.
    EXPECT_TRUE(test::waitFor(hydrateUserStateChannels({})).isEmpty());
    const QDateTime now = m_clock->now();
    const QList<Channel> input{Channel("1", "s", "One", "u", "live", now),
                               Channel("2", "s", "Two", "u", "movie", now),
                               Channel("3", "s", "Three", "u", "series", now)};
    const auto out = test::waitFor(hydrateUserStateChannels(input));
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0]->channel.id(), "1");
    EXPECT_EQ(out[1]->channel.id(), "2");
    EXPECT_EQ(out[2]->channel.id(), "3");
}

// The rows are built to compete. "ref" carries TMDB id 11 while the first case asks for 42, so
// returning it proves that the reference was followed. "foreign" has the lowest source order but
// belongs to source C, outside the profile.
TEST_F(DetailCacheAndHydration, ResolvesInOrderReferenceTmdbCacheName) {
    f.add("ref", "A", "movie", "By Ref", 5, [](auto& r) { r.tmdbId = 11; });
    f.add("twin", "B", "movie", "Twin", 1, [](auto& r) { r.tmdbId = 42; });
    f.add("foreign", "C", "movie", "Foreign", 0, [](auto& r) { r.tmdbId = 77; });
    f.add("live", "A", "live", "Été Plus", 3, [](auto& r) { r.liveGroupKey = QString("ete plus"); });
    test::waitFor(m_cache.putJson(1399, "series", QJsonObject{{"title", "Alpha"}}));
    // Holds both plain and French fields, so the checks at the end show which one is taken. The
    // year is given as a double and the rating as an integer, and both must still be read as
    // numbers.
    test::waitFor(m_cache.putJson(77, "movie",
                                  QJsonObject{{"title_fr", "Étranger"},
                                              {"title", "Stranger"},
                                              {"poster_url", "p"},
                                              {"poster_url_fr", "pfr"},
                                              {"year", 2001.0},
                                              {"rating", 7}}));

    struct Case {
        // An empty `expectedId` means that nothing may be resolved.
        const char* label;
        std::optional<QString> source, ref;
        qint64 tmdbId;
        QString type;
        std::optional<QString> name;
        std::optional<QString> expectedId;
    };
    // Names count only for live or untyped entries without a TMDB id: series 1400 carries the name
    // of an existing live row and still gives null. For film 77 the only matching row is in source
    // C, so the cached detail answers with the made-up id "tmdb:77".
    const std::vector<Case> cases = {
        {"reference wins over TMDB id", "A", "ref", 42, "movie", std::nullopt, "ref"},
        {"gone reference falls to TMDB id", "A", "gone", 42, "movie", std::nullopt, "twin"},
        {"cached detail placeholder", std::nullopt, std::nullopt, 1399, "series", std::nullopt, "tmdb:1399"},
        {"no row, no cache: null", std::nullopt, std::nullopt, 1400, "series", QString("Été Plus"),
         std::nullopt},
        {"TMDB id 0 for a film: null", std::nullopt, std::nullopt, 0, "movie", QString("Été Plus"),
         std::nullopt},
        {"live by folded name", std::nullopt, std::nullopt, 0, "live", QString("Été Plus"), "live"},
        {"untyped by name", std::nullopt, std::nullopt, 0, "", QString("ÉTÉ PLUS"), "live"},
        {"untyped with TMDB id: null", std::nullopt, std::nullopt, 42, "", QString("Été Plus"), std::nullopt},
        {"another profile's row is not used", std::nullopt, std::nullopt, 77, "movie", std::nullopt,
         "tmdb:77"},
        {"another profile's source is not followed", "C", "foreign", 0, "movie", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto channel = resolve(c.source, c.ref, c.tmdbId, c.type, c.name);
        EXPECT_EQ(channel ? std::optional<QString>(channel->id()) : std::nullopt, c.expectedId) << c.label;
    }

    // A channel built from the cache has a title but no stream and no source. It counts as one
    // variant and takes the clock's current time as its creation time.
    const Channel alpha = *resolve(std::nullopt, std::nullopt, 1399, "series", std::nullopt);
    EXPECT_EQ(alpha.name(), "Alpha");
    EXPECT_TRUE(alpha.streamUrl().isEmpty());
    EXPECT_TRUE(alpha.sourceId().isEmpty());
    EXPECT_EQ(alpha.qualityVariantCount(), 1);
    EXPECT_TRUE(alpha.isTmdbOnly());
    EXPECT_EQ(alpha.createdAt(), m_clock->now());
    const Channel stranger = *resolve(std::nullopt, std::nullopt, 77, "movie", std::nullopt);
    EXPECT_EQ(stranger.name(), "Étranger");
    EXPECT_EQ(stranger.tmdbPosterUrl(), "pfr");
    EXPECT_EQ(stranger.tmdbYear(), 2001);
    EXPECT_EQ(stranger.tmdbRating(), 7.0);
}

TEST_F(DetailCacheAndHydration, KidsProfilesResolveOnlyRowsTheirRulePasses) {
    f.add("adult", "A", "movie", "Adult", 1, [](auto& r) {
        r.tmdbId = 5;
        r.tmdbCertificationAge = 18;
    });
    test::waitFor(m_cache.putJson(5, "movie", QJsonObject{{"title", "Adult"}}));
    // The row is rated 18, above the limit of 8. The cached detail for the same TMDB id must not
    // stand in for it, or the title would come back as a placeholder.
    EXPECT_FALSE(resolve("A", "adult", 5, "movie", std::nullopt, 8).has_value());
    EXPECT_EQ(resolve("A", "adult", 5, "movie", std::nullopt)->id(), "adult");
}

}  // namespace
}  // namespace tavix
