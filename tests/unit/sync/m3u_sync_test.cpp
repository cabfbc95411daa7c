#include <gtest/gtest.h>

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
