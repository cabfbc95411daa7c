/*
 * Runs category-limited syncs through a SyncCoordinator against a generated Xtream panel, then
 * compares the catalogue rows, the requests the panel received and the progress events with what
 * the panel holds. A test first shapes what the panel or the backend will answer, awaits the sync,
 * and only then counts. Two ids name the same category: a local one to ask for it, and a provider
 * one to find its films and its request. Two further cases expect other behaviour: an M3U source
 * gets a complete sync, and an empty set joins a full sync already running.
 */
#include <gtest/gtest.h>

#include "core/sync/category_identity.h"
#include "core/sync/sync_coordinator.h"
#include "fakes/http/fake_http_server.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::SyncHarness;

// Members initialise in declaration order, and each needs the one before it: the source is
// registered on the harness, and the coordinator takes the engine the harness has built.
// Reordering them would use a member before it exists.
struct PartialFixture {
    SyncHarness h{{.seed = 41, .films = 40, .liveChannels = 12, .series = 8, .categoriesPerKind = 3}};
    QString source = h.addXtreamSource();
    SyncCoordinator coordinator{h.engine};

    // The local id is computed from the panel's category name, the source and the kind, not read
    // from the database, so it can be had before a sync has written any category row.
    QString localIdOfFilmCategory(int index) {
        const QJsonObject category = h.panel->vodCategories().at(index).toObject();
        return canonicalCategoryId(category.value("category_name").toString(), source, "movie");
    }
    QString providerIdOfFilmCategory(int index) {
        return h.panel->vodCategories().at(index).toObject().value("category_id").toString();
    }
    // Counts in the panel's own list, which keeps the expected number independent of what the sync
    // wrote.
    qint64 filmsIn(const QString& providerId) {
        qint64 n = 0;
        for (const auto& row : h.panel->vodStreams())
            n += row.toObject().value("category_id").toString() == providerId ? 1 : 0;
        return n;
    }
    // Blocks until the sync ends. An exception from the sync comes out of this call, which the
    // failed-request test relies on.
    SyncResult partial(QSet<QString> ids) {
        return test::waitFor(coordinator.syncCategories(source, std::move(ids), h.profileId));
    }
    // Requests without a category_id are left out, so category lists and unfiltered downloads do
    // not show up here. An empty result means that no single category's streams were asked for.
    QStringList streamRequests() {
        QStringList out;
        for (const auto& request : h.panel->server().requests("/player_api.php")) {
            if (!request.queryValue("category_id").isEmpty())
                out << request.queryValue("action") + "=" + request.queryValue("category_id");
        }
        return out;
    }
};

// The first full sync runs while the category is hidden, so its films are missing from the
// catalogue; the partial sync after unhiding must add exactly those films.
TEST(PartialSync, UnhiddenCategoryChannelsComeBackWithoutDeletingAnything) {
    PartialFixture f;
    const QString hiddenLocal = f.localIdOfFilmCategory(0);
    const QString hiddenProvider = f.providerIdOfFilmCategory(0);
    const qint64 films = f.filmsIn(hiddenProvider);
    // With no films in the category, the equalities below would hold as 0 == 0 and prove nothing.
    ASSERT_GT(films, 0);
    f.h.routes->setHidden(f.h.profileId,
                          QJsonArray{fakes::FakeSyncRoutes::hiddenEntry(hiddenLocal, f.source)});
    const SyncResult first = f.h.sync(f.source);
    const auto before = f.h.idsByRef(f.source);

    f.h.routes->setHidden(f.h.profileId, QJsonArray());
    // Events and requests of the full sync are dropped, so the checks below see the partial sync
    // alone.
    f.h.events.clear();
    f.h.panel->server().clearRequests();
    const SyncResult result = f.partial({hiddenLocal});

    EXPECT_EQ(result.items, films);
    EXPECT_EQ(result.inserted, films);
    EXPECT_EQ(result.updated, 0);
    EXPECT_EQ(result.deleted, 0);
    EXPECT_EQ(f.h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1", {f.source}),
              first.items + films);
    // Row counts would not notice a row deleted and inserted again under a new id, so every
    // earlier row is looked up by its reference and must still carry the same id.
    const auto after = f.h.idsByRef(f.source);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value());
    EXPECT_EQ(
        f.h.count("SELECT COUNT(*) FROM local_channel_categories WHERE category_id = ?1", {hiddenLocal}),
        films);
    EXPECT_EQ(f.streamRequests(), QStringList{"get_vod_streams=" + hiddenProvider});

    // The list is compared whole, so order and repetition both count: Download is expected twice.
    QList<SyncPhase> phases = f.h.phasesOf(f.source);
    EXPECT_EQ(phases,
              (QList<SyncPhase>{SyncPhase::Credentials, SyncPhase::Download, SyncPhase::Download,
                                SyncPhase::Parse, SyncPhase::Upsert, SyncPhase::Push, SyncPhase::Complete}));
    EXPECT_EQ(f.h.eventsOf(f.source).last().message, QStringLiteral("partial: ") + QString::number(films));
    // A partial sync records nothing in the sync state.
    EXPECT_EQ(f.h.count("SELECT last_sync_items_count FROM local_source_sync_states WHERE source_id = ?1",
                        {f.source}),
              first.items);
}

// The panel now lists a single film for a category that had been synced in full. That film is
// updated, and the films missing from the reply stay in the catalogue: a partial sync does not
// read absence as deletion.
TEST(PartialSync, AShrunkenCategoryKeepsItsOtherRows) {
    PartialFixture f;
    f.h.sync(f.source);
    const QString provider = f.providerIdOfFilmCategory(1);
    QJsonArray some;
    for (const auto& row : f.h.panel->vodStreams()) {
        // The isEmpty() check stops after the first match, so the reply holds one film however
        // many the category has.
        if (row.toObject().value("category_id").toString() == provider && some.isEmpty())
            some.append(row);
    }
    f.h.panel->injectAction("get_vod_streams", {FakeResponse::json(some)});
    const qint64 before = f.h.count("SELECT COUNT(*) FROM local_channels");

    const SyncResult result = f.partial({f.localIdOfFilmCategory(1)});

    EXPECT_EQ(result.items, 1);
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(result.deleted, 0);
    EXPECT_EQ(f.h.count("SELECT COUNT(*) FROM local_channels"), before);
}

// No full sync runs first, so the tables start empty and the zero counts cover all the steps of
// this test together.
TEST(PartialSync, NoMatchingCategoryOrANonListReplyWritesNothing) {
    PartialFixture f;
    // A renamed category no longer matches its local id.
    SyncResult none = f.partial({canonicalCategoryId("Gone", f.source, "movie")});
    EXPECT_EQ(none, SyncResult{});
    EXPECT_TRUE(f.streamRequests().isEmpty());
    // The run reports no phase after Credentials: with no category matched, there is nothing to
    // download or write.
    EXPECT_EQ(f.h.phasesOf(f.source), QList<SyncPhase>{SyncPhase::Credentials});

    // The category's streams answer with an object: neither rows nor the category row.
    f.h.panel->injectAction("get_vod_streams", {FakeResponse::json(QJsonObject{{"error", "busy"}})});
    const SyncResult skipped = f.partial({f.localIdOfFilmCategory(2)});
    EXPECT_EQ(skipped.items, 0);
    EXPECT_EQ(f.h.count("SELECT COUNT(*) FROM local_channels"), 0);
    EXPECT_EQ(f.h.count("SELECT COUNT(*) FROM local_categories"), 0);
    // An empty set asks for nothing at all.
    f.h.events.clear();
    // Called on the engine directly, which takes the ids first and the source last, unlike the
    // coordinator.
    const SyncResult empty = test::waitFor(f.h.engine->syncCategories({}, f.h.profileId, f.source));
    EXPECT_EQ(empty, SyncResult{});
    EXPECT_TRUE(f.h.events.isEmpty());
}

// Asking for a category by id does not override the profile's hidden list. Each film of the panel
// names one category, so hiding that one removes all its films, and items counts what is left
// after the filter: 0.
TEST(PartialSync, AStillHiddenCategoryIsFilteredOut) {
    PartialFixture f;
    const QString local = f.localIdOfFilmCategory(0);
    f.h.routes->setHidden(f.h.profileId, QJsonArray{fakes::FakeSyncRoutes::hiddenEntry(local, f.source)});
    const SyncResult result = f.partial({local});
    EXPECT_EQ(result.items, 0);
    EXPECT_EQ(f.h.count("SELECT COUNT(*) FROM local_channels"), 0);
    // The category row itself is written.
    EXPECT_EQ(f.h.count("SELECT COUNT(*) FROM local_categories WHERE id = ?1", {local}), 1);
}

TEST(PartialSync, AFailedListRequestEmitsOneErrorEventAndRethrows) {
    PartialFixture f;
    // The series list fails although a film category is asked for: a partial sync needs the
    // category lists of the other kinds too, and one failure ends the whole run.
    f.h.panel->injectAction("get_series_categories", {FakeResponse::empty(500)});
    EXPECT_THROW(f.partial({f.localIdOfFilmCategory(0)}), RequestError);
    // Errors are counted over all events, not just looked up in the last one, so a second report
    // of the same failure would be caught.
    int errors = 0;
    for (const auto& event : f.h.eventsOf(f.source)) {
        if (event.phase == SyncPhase::Error) {
            ++errors;
            EXPECT_TRUE(event.message && event.message->contains("500"));
        }
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(f.h.count("SELECT COUNT(*) FROM local_source_sync_states"), 0);
}

// The id passed in matches no category of the playlist, yet items arrive: for an M3U source the
// set of ids does not limit the sync.
TEST(PartialSync, AnM3uSourceGetsAFullSync) {
    SyncHarness h({.seed = 43, .films = 6, .liveChannels = 6, .series = 0, .categoriesPerKind = 2});
    fakes::FakeHttpServer host;
    ASSERT_TRUE(host.start());
    host.route("GET", "/p.m3u", [&](const fakes::RecordedRequest&) {
        return FakeResponse::bytes(h.panel->m3uPlaylist(), "audio/x-mpegurl");
    });
    const QString source =
        h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url("/p.m3u").toString()}});
    SyncCoordinator coordinator(h.engine);
    const SyncResult result =
        test::waitFor(coordinator.syncCategories(source, {QStringLiteral("any-category")}, h.profileId));
    EXPECT_GT(result.items, 0);
    EXPECT_EQ(result.inserted, result.items);
    // A state row exists afterwards, the mark of a full sync, since a partial one leaves the sync
    // state alone.
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_source_sync_states WHERE source_id = ?1", {source}), 1);
    // Credentials is reported twice: by the partial run, and again by the full sync it turns into.
    EXPECT_EQ(h.phasesOf(source).count(SyncPhase::Credentials), 2);
}

TEST(PartialSync, AnEmptySetJoinsARunningFullSync) {
    PartialFixture f;
    // The task starts when it is called, not when it is awaited, so the full sync is already under
    // way when the second call arrives.
    auto full = f.coordinator.syncOne(f.source, std::nullopt, f.h.profileId);
    auto joined = f.coordinator.syncCategories(f.source, {}, f.h.profileId);
    const SyncResult a = test::waitFor(full);
    EXPECT_EQ(test::waitFor(joined), a);
    // Equal results alone would not prove a shared run; a single credentials request does.
    EXPECT_EQ(f.h.backend->requestCount(
                  "GET", "/profiles/" + f.h.profileId + "/sources/" + f.source + "/credentials"),
              1);
}

}  // namespace
}  // namespace tavix
