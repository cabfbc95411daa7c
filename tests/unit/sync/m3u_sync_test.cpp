#include <gtest/gtest.h>

#include <functional>

#include "core/sync/sync_error_format.h"
#include "fakes/http/fake_http_server.h"
#include "models/sync_failure.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::SyncHarness;

struct M3uHost {
    fakes::FakeHttpServer server;
    M3uHost() { EXPECT_TRUE(server.start()); }
    QString url(const QString& path) const { return server.url(path).toString(); }
};

QString failureMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SyncFailure& failure) {
        return failure.message();
    } catch (...) {
        return QStringLiteral("<other error>");
    }
}

TEST(M3uSync, OnePlaylistBecomesRowsWithTheirAddresses) {
    SyncHarness h({.seed = 21, .films = 12, .liveChannels = 10, .series = 0, .categoriesPerKind = 2});
    M3uHost host;
    host.server.route("GET", "/list.m3u", [&](const fakes::RecordedRequest&) {
        return FakeResponse::bytes(h.panel->m3uPlaylist(), "audio/x-mpegurl");
    });
    const QString source = h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url("/list.m3u")}});

    const SyncResult result = h.sync(source);

    EXPECT_GT(result.items, 0);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1", {source}), result.items);
    EXPECT_EQ(
        h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1 AND stream_url IS NULL", {source}),
        0);
    EXPECT_EQ(host.server.requests("/list.m3u").size(), 1);
    EXPECT_TRUE(h.panel->server().requests("/player_api.php").isEmpty());
    // 0/1 before the download and 1/1 after it.
    QList<std::pair<qint64, qint64>> counts;
    for (const auto& event : h.eventsOf(source)) {
        if (event.phase == SyncPhase::Download && !event.message)
            counts << std::pair{*event.processed, *event.total};
    }
    EXPECT_EQ(counts, (QList<std::pair<qint64, qint64>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(h.eventsOf(source).last().phase, SyncPhase::Complete);

    // A second run re-sees the same rows.
    const SyncResult again = h.sync(source);
    EXPECT_EQ(again.inserted, 0);
    EXPECT_EQ(again.updated, again.items);
    EXPECT_EQ(again.deleted, 0);
}

// A playlist read again: once its bytes repeat and the source's rows are as
// the sync that read them left them, a sync records itself without comparing
// or writing a row; anything else applies the playlist again.
TEST(M3uSync, AnUnchangedPlaylistOverUnchangedRowsIsNotAppliedAgain) {
    struct Case {
        const char* name;
        std::function<void(SyncHarness&, QByteArray& body, const QString& source)> between;
        bool applies;
    };
    const Case cases[] = {
        {"nothing changed", {}, false},
        {"another playlist",
         [](SyncHarness&, QByteArray& body, const QString&) {
             body.append("#EXTINF:-1 group-title=\"Extra\",Added\nhttp://x/1.ts\n");
         },
         true},
        {"a row deleted from the catalogue",
         [](SyncHarness& h, QByteArray&, const QString& source) {
             test::waitFor(h.database->execute(
                 QStringLiteral(
                     "DELETE FROM local_channels WHERE rowid = (SELECT max(rowid) FROM local_channels "
                     "WHERE source_id = ?)"),
                 {source}));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness h({.seed = 21, .films = 12, .liveChannels = 10, .series = 0, .categoriesPerKind = 2});
        M3uHost host;
        QByteArray body = h.panel->m3uPlaylist();
        host.server.route("GET", "/list.m3u", [&body](const fakes::RecordedRequest&) {
            return FakeResponse::bytes(body, "audio/x-mpegurl");
        });
        const QString source =
            h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url("/list.m3u")}});
        QStringList steps;
        h.rebuildEngine([&steps](SyncOrchestratorV3::Dependencies& deps) {
            deps.applyStepHook = [&steps](const QString& step) { steps << step; };
        });
        h.sync(source);
        // The same bytes again: this sync digests the rows it leaves.
        h.sync(source);
        ASSERT_FALSE(steps.isEmpty());
        const QStringList stored = h.catalogueDump();
        const qint64 items = h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1", {source});

        if (c.between)
            c.between(h, body, source);
        steps.clear();
        h.clock->advance(std::chrono::minutes(5));
        const SyncResult third = h.sync(source);

        EXPECT_EQ(!steps.isEmpty(), c.applies) << steps.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(host.server.requests("/list.m3u").size(), 3);
        EXPECT_EQ(h.count("SELECT last_sync_at FROM local_source_sync_states WHERE source_id = ?1", {source}),
                  h.clock->nowSeconds());
        if (!c.applies) {
            EXPECT_EQ(h.catalogueDump(), stored);
            EXPECT_EQ(third.items, items);
            EXPECT_EQ(third.updated, items);
        } else {
            // Applied again: the catalogue holds what the playlist gives.
            EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1", {source}),
                      third.items);
        }
    }
}

TEST(M3uSync, MissingAddressOrEmptyBodyFailsAndIsRecorded) {
    SyncHarness h;
    M3uHost host;
    host.server.route("GET", "/empty.m3u", [](const fakes::RecordedRequest&) {
        return FakeResponse::bytes("", "audio/x-mpegurl");
    });
    struct Case {
        QJsonObject credentials;
        const char* message;
    };
    const Case cases[] = {
        {QJsonObject{{"source_type", "m3u"}}, "M3U source has no playlist URL"},
        {QJsonObject{{"source_type", "m3u"}, {"url", ""}}, "M3U source has no playlist URL"},
        {QJsonObject{{"source_type", "m3u"}, {"url", host.url("/empty.m3u")}},
         "M3U playlist URL returned an empty body"},
    };
    for (const Case& c : cases) {
        const QString source = h.addSource(c.credentials);
        const std::exception_ptr error = h.syncError(source);
        ASSERT_TRUE(error);
        EXPECT_EQ(failureMessage(error), QLatin1String(c.message));
        EXPECT_EQ(h.scalar("SELECT last_sync_error_msg FROM local_source_sync_states WHERE source_id = ?1",
                           {source})
                      .toString(),
                  formatSyncErrorMessage(error, QStringLiteral("en")));
    }
    EXPECT_EQ(host.server.requests().size(), 1);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels"), 0);
}

}  // namespace
}  // namespace tavix
