/*
 * Syncs from local servers that answer badly and checks that a failed sync leaves the stored
 * catalogue as it was. The failure tests sync once from a good provider, keep `catalogueDump()`,
 * make the provider misbehave, sync again and compare. A bad answer reaches the engine by swapping
 * `PlaylistHost::answer`, by a 302 to a `HostileHttpServer`, by injecting it into the harness's
 * panel, or by adding a source that points at the hostile server. Limits and hooks belong to the
 * engine, so `rebuildEngine` has to run before the sync it is meant to affect. One test instead
 * lets a large playlist succeed and checks how little of it is held at a time.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QDir>
#include <QTest>
#include <cstring>

#include "core/m3u/m3u_playlist_stream.h"
#include "core/sync/sync_error_format.h"
#include "fakes/compression/compression.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/http/hostile_http_server.h"
#include "models/sync_failure.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::FakeResponse;
using fakes::HostileHttpServer;
using test::SyncHarness;

// 64 * 1024 is the 65536 that the expected messages spell out, so changing it means changing those
// texts too.
constexpr qint64 kSmallLimit = 64 * 1024;

// The failure a sync ended with, as a SyncFailure; fails the test otherwise.
SyncFailure failureOf(const std::exception_ptr& error) {
    // Rethrowing is how the object behind an `exception_ptr` becomes visible. A null pointer must
    // not get here, because rethrowing it is undefined; the callers assert on the error first.
    // Handlers are tried in order, so the specific type comes first.
    try {
        std::rethrow_exception(error);
    } catch (const SyncFailure& failure) {
        return failure;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "not a SyncFailure: " << other.what();
    } catch (...) {
        ADD_FAILURE() << "not a SyncFailure";
    }
    // Reached only after `ADD_FAILURE`, which records the failure but does not stop the test. The
    // empty value gives the caller something to compare.
    return SyncFailure(QString(), QString());
}

// What another process reading the catalogue file sees right now: the row
// counts of the three tables and the source's sync mark.
QStringList seenFromOutside(const QString& folder) {
    // A connection of its own sees only what has been committed, which is what makes this an
    // outside view of a sync still in progress.
    sqlite3* db = nullptr;
    const QByteArray path = QDir(folder).filePath(QLatin1String(AppDatabase::kFileName)).toUtf8();
    QStringList seen;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and that handle still has to be
        // closed. Closing a null one does nothing.
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    // The results keep this order, so two snapshots can be compared as whole lists. The category
    // names are included because a rename leaves all the counts unchanged. The inner ORDER BY
    // sorts the names before they are joined, so the text does not depend on row order.
    for (const char* sql :
         {"SELECT COUNT(*) FROM local_channels", "SELECT COUNT(*) FROM local_categories",
          "SELECT COUNT(*) FROM local_channel_categories",
          "SELECT group_concat(name, ',') FROM (SELECT name FROM local_categories ORDER BY name)",
          "SELECT last_sync_at || '/' || last_sync_items_count FROM local_source_sync_states"}) {
        // Stays null if preparing fails, and `sqlite3_finalize` accepts null, so both branches can
        // share the cleanup below.
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after finalize, so it is copied into a
            // QString before that. It is null for an SQL NULL, for example `group_concat` over an
            // empty table.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            seen << QString::fromUtf8(text ? text : "");
        } else {
            // An error takes the place of the value, so the list keeps one entry per query and a
            // failed read shows up in the comparison.
            seen << QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
    }
    // Every statement has been finalized by now; with one still open, `sqlite3_close` would refuse
    // and leave the connection open.
    sqlite3_close(db);
    return seen;
}

// Replaces the engine but leaves the catalogue in place, so it can be called between the good sync
// and the bad one. The 5 second deadline is the figure quoted in the trickle test's message.
void useSmallLimits(SyncHarness& h) {
    h.rebuildEngine([](SyncOrchestratorV3::Dependencies& deps) {
        deps.limits.playlistMaxBytes = kSmallLimit;
        deps.limits.listingMaxBytes = kSmallLimit;
        deps.limits.deadline = 5s;
    });
}

// A playlist host whose answer a test swaps between syncs.
struct PlaylistHost {
    fakes::FakeHttpServer server;
    // Read anew for each request, so assigning it is enough to change what the next sync
    // downloads.
    FakeResponse answer;
    // The route handler captures `this`, so the object has to stay at its address while the server
    // can be asked. The check is an EXPECT because gtest's ASSERT macros return from the function,
    // which a constructor does not allow.
    PlaylistHost() {
        EXPECT_TRUE(server.start());
        server.route("GET", "/list.m3u", [this](const fakes::RecordedRequest&) { return answer; });
    }
    QString url() const { return server.url(QStringLiteral("/list.m3u")).toString(); }
};

TEST(HostileProvider, AnAnswerThatIsNoPlaylistFailsAndKeepsTheCatalogue) {
    // 400 entries that share one group, which is why the checks at the end expect one category and
    // 400 links.
    const QByteArray bigPlaylist = [] {
        QByteArray text("#EXTM3U\n");
        for (int i = 0; i < 400; ++i)
            text += "#EXTINF:-1 tvg-id=\"c" + QByteArray::number(i) + "\" group-title=\"News\",Channel " +
                    QByteArray::number(i) + "\nhttp://streams.example/" + QByteArray::number(i) + ".ts\n";
        return text;
    }();
    // Served below without a Content-Encoding header, so the client is not told to unpack it and
    // has to recognise the bytes as compressed data.
    const QByteArray gzip = fakes::gzipCompress(bigPlaylist);
    struct Case {
        const char* name;
        FakeResponse answer;
        const char* expected;  // part of the failure's message
    };
    // Content type and body vary separately: the broken JSON, for instance, must still be reported
    // as JSON rather than as a parse error. The binary body gives its length, 10, because it
    // starts with a zero byte and would otherwise end up empty. In the last case both entries are
    // well formed and only their schemes are refused, hence "skipped 2 entries".
    const Case cases[] = {
        {"expired-account web page",
         FakeResponse::bytes("<!DOCTYPE html><html><body>Account expired</body></html>", "text/html"),
         "is not a playlist: the address answered with a web page (HTML or XML)"},
        {"bare header", FakeResponse::bytes("#EXTM3U\n", "audio/x-mpegurl"), "holds no playable entries"},
        {"JSON error typed as JSON",
         FakeResponse::bytes("{\"error\":\"account expired\"}", "application/json"),
         "is not a playlist: the address answered with JSON data"},
        {"JSON that is not even valid", FakeResponse::bytes("{\"user_info\":", "application/json"),
         "is not a playlist: the address answered with JSON data"},
        {"binary", FakeResponse::bytes(QByteArray("\x00\x01\x02\x03 video", 10), "application/octet-stream"),
         "is not a playlist: the address answered with binary data"},
        {"gzip bytes served as they are", FakeResponse::bytes(gzip, "application/octet-stream"),
         "is not a playlist: the address answered with compressed data"},
        {"only unsafe entries",
         FakeResponse::bytes("#EXTM3U\n#EXTINF:-1,Passwords\nfile:///etc/passwd\n#EXTINF:-1,Script\n"
                             "javascript:alert(1)\n",
                             "audio/x-mpegurl"),
         "holds no playable entries (skipped 2 entries with a stream scheme the player refuses)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness and host per case, so no case starts from the catalogue or the answer of
        // the one before.
        SyncHarness h;
        PlaylistHost host;
        host.answer = FakeResponse::bytes(bigPlaylist, "audio/x-mpegurl");
        const QString source = h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url()}});
        // The good sync must really have stored something; otherwise an unchanged catalogue later
        // would prove nothing.
        ASSERT_EQ(h.sync(source).items, 400);
        const QStringList before = h.catalogueDump();

        host.answer = c.answer;
        const std::exception_ptr error = h.syncError(source);
        ASSERT_TRUE(error);
        const SyncFailure failure = failureOf(error);
        EXPECT_EQ(failure.kind(), QStringLiteral("provider"));
        EXPECT_TRUE(failure.message().contains(QLatin1String(c.expected))) << failure.message().toStdString();
        // The culprit is the playlist's host, never our own server.
        EXPECT_TRUE(failure.message().contains(QLatin1String("127.0.0.1")))
            << failure.message().toStdString();
        // The raw message and the text shown to the user are built separately, so the wording
        // about whose fault it is gets checked in both.
        const QString shown = formatSyncErrorMessage(error, QStringLiteral("en"));
        EXPECT_FALSE(shown.contains(QLatin1String("Tavix server"))) << shown.toStdString();
        EXPECT_EQ(h.catalogueDump(), before);
        EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_categories"), 1);
        EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channel_categories"), 400);
    }
}

TEST(HostileProvider, ATruncatedGzipEncodedPlaylistNeverReplacesTheCatalogue) {
    QByteArray playlist("#EXTM3U\n");
    for (int i = 0; i < 3000; ++i)
        playlist += "#EXTINF:-1 tvg-id=\"c" + QByteArray::number(i) + "\" group-title=\"G" +
                    QByteArray::number(i % 7) + "\",Channel " + QByteArray::number(i) +
                    "\nhttp://streams.example/" + QByteArray::number(i) + ".ts\n";
    const QByteArray gzip = fakes::gzipCompress(playlist);
    SyncHarness h;
    PlaylistHost host;
    // Whole, the gzip-encoded playlist syncs like the plain one.
    host.answer = FakeResponse::bytes(gzip, "audio/x-mpegurl").withHeader("Content-Encoding", "gzip");
    const QString source = h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url()}});
    ASSERT_EQ(h.sync(source).items, 3000);
    // The engine asks for gzip and nothing else, so it has to be able to unpack what it gets.
    EXPECT_EQ(host.server.lastRequest().header("accept-encoding"), QByteArray("gzip"));
    const QStringList before = h.catalogueDump();

    // Cut inside the compressed stream, announced with its cut length.
    host.answer = FakeResponse::bytes(gzip.left(gzip.size() / 2), "audio/x-mpegurl")
                      .withHeader("Content-Encoding", "gzip");
    // The announced length matches the cut body, so to HTTP the download is complete. Only the
    // unpacking can notice that the end is missing.
    const std::exception_ptr error = h.syncError(source);
    ASSERT_TRUE(error);
    EXPECT_TRUE(failureOf(error).message().startsWith(
        QLatin1String("The playlist from 127.0.0.1 could not be unpacked: ")))
        << failureOf(error).message().toStdString();
    EXPECT_EQ(h.catalogueDump(), before);
}

TEST(HostileProvider, EndlessAndOversizedDownloadsStopAtTheirLimit) {
    const QByteArray line = "#EXTINF:-1 group-title=\"News\",Endless\nhttp://streams.example/x.ts\n";
    struct Case {
        const char* name;
        // Chooses the path under test: the `get_vod_streams` listing when true, the M3U download
        // when false.
        bool xtream;
        // True for a body that never ends, so the limit has to act while bytes are arriving. False
        // for a finite body of at least twice the limit.
        bool endless;
        const char* expected;
    };
    const Case cases[] = {
        {"endless playlist", false, true,
         "The playlist from 127.0.0.1 is larger than the limit of 65536 bytes (setting "
         "TAVIX_PLAYLIST_MAX_BYTES)."},
        {"announced oversized playlist", false, false,
         "The playlist from 127.0.0.1 is larger than the limit of 65536 bytes (setting "
         "TAVIX_PLAYLIST_MAX_BYTES)."},
        {"endless listing", true, true,
         "Xtream endpoint \"get_vod_streams\" is larger than the limit of 65536 bytes (setting "
         "TAVIX_LISTING_MAX_BYTES)."},
        {"announced oversized listing", true, false,
         "Xtream endpoint \"get_vod_streams\" is larger than the limit of 65536 bytes (setting "
         "TAVIX_LISTING_MAX_BYTES)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness h({.seed = 3, .films = 10, .liveChannels = 6, .series = 3, .categoriesPerKind = 2});
        PlaylistHost host;
        host.answer = FakeResponse::bytes("#EXTM3U\n" + line, "audio/x-mpegurl");
        const QString source = c.xtream
                                   ? h.addXtreamSource()
                                   : h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url()}});
        h.sync(source);
        const QStringList before = h.catalogueDump();
        ASSERT_FALSE(before.isEmpty());
        // Done after the good sync, so only the sync under test runs with the small limits.
        useSmallLimits(h);

        // Repeated pieces form the inside of a JSON array or the lines of a playlist, so the
        // content looks plausible and size is what stops the download.
        const QByteArray piece = c.xtream ? QByteArray("{\"stream_id\":1,\"name\":\"x\"},") : line;
        HostileHttpServer endless(HostileHttpServer::Mode::Endless, piece,
                                  c.xtream ? "application/json" : "audio/x-mpegurl");
        ASSERT_TRUE(endless.start());
        if (c.endless) {
            if (c.xtream) {
                // An Xtream source is addressed by its host, so the endless case needs a second
                // source that points straight at the hostile server. The dump must then still
                // equal the one taken from the first source.
                const QString host = endless.url(QString());
                const QString redirected = h.addSource(QJsonObject{{"xtream_host", host},
                                                                   {"xtream_username", test::kPanelUser},
                                                                   {"xtream_password", test::kPanelPass}});
                // The catalogue of the first source must not move either.
                const std::exception_ptr error = h.syncError(redirected);
                ASSERT_TRUE(error);
                // Only the start is compared, over the length of the expected text, so the message
                // may go on after it.
                EXPECT_EQ(failureOf(error).message().left(qsizetype(std::strlen(c.expected))),
                          QLatin1String(c.expected));
                EXPECT_EQ(h.catalogueDump(), before);
                // The engine has to drop the connection, not just report the error while the
                // download carries on. The byte bound is 1024 times the limit, which leaves ample
                // room for data already in socket buffers.
                EXPECT_TRUE(SyncHarness::waitUntil([&] { return endless.openConnections() == 0; }));
                EXPECT_LT(endless.bytesSent(), 64 * 1024 * 1024);
                // The shared checks below sync `source`, which still has a healthy panel in this
                // case.
                continue;
            }
            // The address of the source stays the same and the redirect leads to the endless body,
            // so the engine must apply the limit to the redirected download as well.
            host.server.route("GET", "/list.m3u", [&](const fakes::RecordedRequest&) {
                return FakeResponse::empty(302).withHeader("Location", endless.url("/list.m3u").toUtf8());
            });
        } else if (c.xtream) {
            // Pieces are added until the body reaches 131072 bytes, twice the limit, and the last
            // element closes the array. The JSON is valid, so size is the only reason to refuse
            // it.
            QByteArray big("[");
            while (big.size() < 2 * kSmallLimit)
                big += piece;
            big += "{\"stream_id\":2}]";
            h.panel->injectAction(QStringLiteral("get_vod_streams"),
                                  {FakeResponse::bytes(big, "application/json")});
        } else {
            QByteArray big("#EXTM3U\n");
            while (big.size() < 2 * kSmallLimit)
                big += line;
            host.answer = FakeResponse::bytes(big, "audio/x-mpegurl");
        }
        const std::exception_ptr error = h.syncError(source);
        ASSERT_TRUE(error);
        EXPECT_EQ(failureOf(error).message(), QLatin1String(c.expected));
        EXPECT_EQ(h.catalogueDump(), before);
        if (c.endless) {
            EXPECT_TRUE(SyncHarness::waitUntil([&] { return endless.openConnections() == 0; }));
            EXPECT_LT(endless.bytesSent(), 64 * 1024 * 1024);
        }
    }
}

// Numbered channels in a few groups, about 90 bytes each.
QByteArray numberedPlaylist(int entries) {
    // The group is `i % 5`, so entry 7 becomes "Numbered 7" in "Group 2" and any playlist of five
    // or more entries yields five categories.
    QByteArray text("#EXTM3U\n");
    for (int i = 0; i < entries; ++i)
        text += "#EXTINF:-1 tvg-id=\"n" + QByteArray::number(i) + "\" group-title=\"Group " +
                QByteArray::number(i % 5) + "\",Numbered " + QByteArray::number(i) +
                "\nhttp://streams.example/" + QByteArray::number(i) + ".ts\n";
    return text;
}

// Keeps what each playlist read of the engine reports.
struct PlaylistReads {
    // Gets one entry per reported playlist read, failed reads included, so the tests can also
    // check that there was exactly one.
    std::vector<M3uPlaylistStreamStats> seen;
    void watch(SyncHarness& h, qint64 maxBytes, qint64 queuedBytes) {
        // The callback keeps `this`, so this object must not move or go away while the engine can
        // still sync. Reads made before the rebuild are not recorded.
        h.rebuildEngine([this, maxBytes, queuedBytes](SyncOrchestratorV3::Dependencies& deps) {
            deps.limits.playlistMaxBytes = maxBytes;
            deps.limits.playlistQueuedBytes = queuedBytes;
            deps.playlistStreamed = [this](const M3uPlaylistStreamStats& stats) { seen.push_back(stats); };
        });
    }
};

TEST(HostileProvider, APlaylistIsReadWhileItArrivesNeverWhole) {
    constexpr qint64 kQueued = 64 * 1024;
    const QByteArray playlist = numberedPlaylist(80000);
    // Guards the memory checks below: a peak under 2 MiB says something only if the playlist is
    // much larger than that.
    ASSERT_GT(playlist.size(), 6 * 1024 * 1024);
    const QByteArray gzip = fakes::gzipCompress(playlist);
    struct Case {
        const char* name;
        FakeResponse answer;
    };
    const Case cases[] = {
        {"plain", FakeResponse::bytes(playlist, "audio/x-mpegurl")},
        {"gzip-encoded", FakeResponse::bytes(gzip, "audio/x-mpegurl").withHeader("Content-Encoding", "gzip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness h;
        PlaylistHost host;
        host.answer = c.answer;
        PlaylistReads reads;
        // The 64 MiB size limit is far above the playlist, so only the 64 KiB queue setting shapes
        // this read.
        reads.watch(h, 64 * 1024 * 1024, kQueued);
        const QString source = h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url()}});
        EXPECT_EQ(h.sync(source).items, 80000);
        EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_categories"), 5);
        ASSERT_EQ(reads.seen.size(), 1u);
        const M3uPlaylistStreamStats& stats = reads.seen.front();
        // Counts unpacked bytes, so the gzip case must report the same size as the plain one.
        EXPECT_EQ(stats.playlistBytes, playlist.size());
        EXPECT_EQ(stats.rows, 80000);
        // A whole copy would hold the playlist's megabytes at once and build
        // no row before its last byte. Beyond the queue, only Qt's own buffer
        // (1 MiB) is handed over once the answer has ended.
        EXPECT_LT(stats.peakQueuedBytes, 2 * 1024 * 1024);
        EXPECT_LT(stats.peakReaderBytes, 64 * 1024);
        // The threshold is 4 * 65536 + 2097152 = 2359296 bytes. A smaller body, as a gzip one may
        // be, can fit in the buffers and end before many rows are built, so the check would say
        // nothing. For a larger one, over half of the 80000 rows must exist when the body ends.
        if (c.answer.body.size() > 4 * kQueued + 2 * 1024 * 1024) {
            EXPECT_GT(stats.rowsAtBodyEnd, 40000);
        }
    }
}

TEST(HostileProvider, AFailureMidStreamWritesNothing) {
    const QByteArray line = "#EXTINF:-1 group-title=\"News\",Endless\nhttp://streams.example/x.ts\n";
    // At about 90 bytes an entry this unpacks to roughly 3.6 MB, well past the 1048576 byte limit
    // set below, although it is much smaller when compressed.
    const QByteArray big = numberedPlaylist(40000);
    const QByteArray webPage =
        "<!DOCTYPE html><html><body>" + QByteArray(3 * 1024 * 1024, ' ') + "</body></html>";
    struct Case {
        const char* name;
        FakeResponse answer;
        bool endless;
        const char* expected;
        bool rowsBuilt;   // rows were being built when it stopped
        bool stopsEarly;  // the rest of a long body is never read
    };
    // The first three cases fail after rows have been built, which is when a partial write would
    // be possible. The web page is over 3 MiB, beyond the limit too, yet must be reported as a web
    // page: it is recognised from its start, before the size matters.
    const Case cases[] = {
        {"endless playlist past the limit", FakeResponse(), true,
         "The playlist from 127.0.0.1 is larger than the limit of 1048576 bytes (setting "
         "TAVIX_PLAYLIST_MAX_BYTES).",
         true, false},
        {"gzip that unpacks past the limit",
         FakeResponse::bytes(fakes::gzipCompress(big), "audio/x-mpegurl")
             .withHeader("Content-Encoding", "gzip"),
         false,
         "The playlist from 127.0.0.1 is larger than the limit of 1048576 bytes once unpacked (setting "
         "TAVIX_PLAYLIST_MAX_BYTES).",
         true, false},
        {"cut gzip",
         FakeResponse::bytes(fakes::gzipCompress(big).left(60000), "audio/x-mpegurl")
             .withHeader("Content-Encoding", "gzip"),
         false, "The playlist from 127.0.0.1 could not be unpacked: the gzip data is cut short", true, false},
        {"large web page", FakeResponse::bytes(webPage, "text/html"), false,
         "The playlist from 127.0.0.1 is not a playlist: the address answered with a web page (HTML or XML).",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness h;
        PlaylistHost host;
        host.answer = FakeResponse::bytes(numberedPlaylist(300), "audio/x-mpegurl");
        const QString source = h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url()}});
        ASSERT_EQ(h.sync(source).items, 300);
        const QStringList before = h.catalogueDump();
        PlaylistReads reads;
        // Started after the good sync, so `seen` holds just the failing read. The 1024 * 1024 is
        // the 1048576 in the expected messages.
        reads.watch(h, 1024 * 1024, 64 * 1024);

        HostileHttpServer endless(HostileHttpServer::Mode::Endless, line, "audio/x-mpegurl");
        if (c.endless) {
            ASSERT_TRUE(endless.start());
            host.server.route("GET", "/list.m3u", [&](const fakes::RecordedRequest&) {
                return FakeResponse::empty(302).withHeader("Location", endless.url("/list.m3u").toUtf8());
            });
        } else {
            host.answer = c.answer;
        }
        const std::exception_ptr error = h.syncError(source);
        ASSERT_TRUE(error);
        EXPECT_TRUE(failureOf(error).message().startsWith(QLatin1String(c.expected)))
            << failureOf(error).message().toStdString();
        EXPECT_EQ(h.catalogueDump(), before);
        ASSERT_EQ(reads.seen.size(), 1u);
        // Together with the unchanged dump this shows that rows built before the failure were not
        // written.
        EXPECT_EQ(reads.seen.front().rows > 0, c.rowsBuilt);
        // Stopped where it failed, not read to the end first.
        if (c.stopsEarly)
            EXPECT_LT(reads.seen.front().receivedBytes, c.answer.body.size());
    }
}

TEST(HostileProvider, ATricklingServerIsStoppedByTheDeadline) {
    SyncHarness h;
    PlaylistHost host;
    host.answer =
        FakeResponse::bytes("#EXTM3U\n#EXTINF:-1,One\nhttp://streams.example/1.ts\n", "audio/x-mpegurl");
    const QString source = h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url()}});
    h.sync(source);
    const QStringList before = h.catalogueDump();
    useSmallLimits(h);

    HostileHttpServer trickle(HostileHttpServer::Mode::Trickle, "#EXTINF:-1,Slow\n", "audio/x-mpegurl", 10ms);
    ASSERT_TRUE(trickle.start());
    host.server.route("GET", "/list.m3u", [&](const fakes::RecordedRequest&) {
        return FakeResponse::empty(302).withHeader("Location", trickle.url("/list.m3u").toUtf8());
    });

    std::exception_ptr error;
    bool done = false;
    // The sync runs as a coroutine, not through `syncError`, because the test has to move the
    // clock while the download is still going. The lambda is a named variable since its captures
    // live in the lambda object, which must outlast the suspended coroutine.
    auto run = [&]() -> QCoro::Task<void> {
        try {
            co_await h.engine->syncSource(source, std::nullopt, h.profileId);
        } catch (...) {
            error = std::current_exception();
        }
        // Set on success as well as on failure; a null `error` would then mean that the sync went
        // through.
        done = true;
    };
    auto task = run();
    // Bytes keep coming, so no silence timer would ever end it; the whole
    // download's deadline does.
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return trickle.bytesSent() >= 5; }));
    EXPECT_FALSE(done);
    // Moves the harness clock past the 5 second deadline, so the test need not wait for real time
    // to pass.
    h.clock->advance(6s);
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(failureOf(error).message(),
              QStringLiteral("The playlist from 127.0.0.1 did not finish downloading within the limit of 5 "
                             "seconds (setting TAVIX_PROVIDER_DEADLINE_SECONDS)."));
    EXPECT_EQ(h.catalogueDump(), before);
}

TEST(HostileProvider, AListingThatLosesAWholeTypeFailsInsteadOfWipingIt) {
    SyncHarness h({.seed = 13, .films = 12, .liveChannels = 6, .series = 4, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    const QStringList before = h.catalogueDump();

    // An empty array is valid JSON and a normal answer, so neither parsing nor HTTP reports a
    // fault. The refusal comes from comparing it with the 12 films already stored, the number the
    // message repeats.
    h.panel->injectAction(QStringLiteral("get_vod_streams"), {FakeResponse::json(QJsonArray())});
    const std::exception_ptr error = h.syncError(source);
    ASSERT_TRUE(error);
    EXPECT_EQ(
        failureOf(error).message(),
        QStringLiteral("Xtream endpoint \"get_vod_streams\" returned no usable rows while the catalogue "
                       "holds 12 of them (provider error or rate-limit). Skipping this sync to avoid "
                       "wiping the catalogue."));
    // Categories and links of the films stay too.
    EXPECT_EQ(h.catalogueDump(), before);
}

TEST(HostileProvider, AStopInsideTheApplyLeavesTheOldCatalogueWhole) {
    // One run per stage of the apply, so the rollback is checked with differing amounts of work
    // already done.
    for (const char* step : {"rows", "categories", "links", "mark"}) {
        SCOPED_TRACE(step);
        SyncHarness h({.seed = 5, .films = 20, .liveChannels = 10, .series = 6, .categoriesPerKind = 2});
        const QString source = h.addXtreamSource();
        h.sync(source);
        const QStringList before = h.catalogueDump();
        const QStringList outsideBefore = seenFromOutside(h.folder.path());
        const QVariant syncedAt =
            h.scalar("SELECT last_sync_at FROM local_source_sync_states WHERE source_id = ?1", {source});
        const qint64 itemsBefore = h.count(
            "SELECT last_sync_items_count FROM local_source_sync_states WHERE source_id = ?1", {source});

        // The next catalogue drops a film and renames every live category, so
        // rows, categories and links all change.
        QJsonArray films = h.panel->vodStreams();
        // The single removed film is the one deletion expected from the final sync.
        films.removeAt(0);
        h.panel->injectAction(QStringLiteral("get_vod_streams"), {FakeResponse::json(films)});
        QJsonArray live = h.panel->liveCategories();
        for (qsizetype i = 0; i < live.size(); ++i) {
            QJsonObject category = live.at(i).toObject();
            category["category_name"] = category.value("category_name").toString() + " (new)";
            live[i] = category;
        }
        h.panel->injectAction(QStringLiteral("get_live_categories"), {FakeResponse::json(live)});
        // Without this a new sync mark could carry the same time as the old one, and the check
        // that it did not change would prove nothing.
        h.clock->advance(60s);

        QStringList seenByReader;
        h.rebuildEngine([&](SyncOrchestratorV3::Dependencies& deps) {
            deps.applyStepHook = [&, step](const QString& name) {
                if (name != QLatin1String(step))
                    return;
                // What a reader sees meanwhile: the catalogue before this sync.
                seenByReader = seenFromOutside(h.folder.path());
                // Not a `SyncFailure`, so this also covers an error the engine does not raise
                // itself. That is why the check below only asks for some error.
                throw std::runtime_error("stopped at the step");
            };
        });
        ASSERT_TRUE(h.syncError(source));
        EXPECT_EQ(h.catalogueDump(), before);
        // Also proves that the hook ran: `seenByReader` stays empty if the step is never reached,
        // and would then differ from the five entries taken before.
        EXPECT_EQ(seenByReader, outsideBefore);
        EXPECT_EQ(seenFromOutside(h.folder.path()), outsideBefore);
        EXPECT_EQ(
            h.scalar("SELECT last_sync_at FROM local_source_sync_states WHERE source_id = ?1", {source}),
            syncedAt);
        EXPECT_EQ(h.count("SELECT last_sync_items_count FROM local_source_sync_states WHERE source_id = ?1",
                          {source}),
                  itemsBefore);

        // Without the stop the same sync lands whole.
        h.panel->injectAction(QStringLiteral("get_vod_streams"), {FakeResponse::json(films)});
        h.panel->injectAction(QStringLiteral("get_live_categories"), {FakeResponse::json(live)});
        h.rebuildEngine();
        const SyncResult result = h.sync(source);
        EXPECT_EQ(result.deleted, 1);
        // Two, because `categoriesPerKind` is 2 and every live category was renamed. The next
        // query makes sure that no link still points to a live category with an old name.
        EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_categories WHERE name LIKE '% (new)'"), 2);
        EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channel_categories l JOIN local_categories c ON "
                          "c.id = l.category_id WHERE c.type = 'live' AND c.name NOT LIKE '% (new)'"),
                  0);
        EXPECT_EQ(h.count("SELECT last_sync_items_count FROM local_source_sync_states WHERE source_id = ?1",
                          {source}),
                  result.items);
    }
}

}  // namespace
}  // namespace tavix
