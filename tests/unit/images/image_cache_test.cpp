/*
 * Runs image downloads end to end against local fake HTTP servers: through a network access
 * manager that caps how many run at once, a disk cache plugged into it, and a store that creates
 * and clears such caches. A request goes in through manager.get(), a fake server answers it, and
 * the test compares the reply with the requests the servers recorded. That record shows whether a
 * download was really sent or came from the cache. Replies progress only while the event loop
 * turns, so waitUntilFinished() comes before a body is read.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/images/image_cache_store.h"
#include "core/images/image_disk_cache.h"
#include "core/images/limited_network_access_manager.h"
#include "fakes/http/fake_http_server.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::FakeHttpServer;
using fakes::FakeResponse;

// Image hosts that answer every "/img/<name>" with "image <name>" after a
// short pause, so the downloads asked for together overlap.
struct ImageHosts {
    explicit ImageHosts(int count) {
        for (int i = 0; i < count; ++i) {
            auto server = std::make_unique<FakeHttpServer>();
            server->routePrefix("GET", QStringLiteral("/img/"), [](const fakes::RecordedRequest& request) {
                // The name is what follows the last slash: "/img/7" gives "7" and the body "image
                // 7", which ties each reply to its request.
                const QByteArray name = request.path.section(QLatin1Char('/'), -1).toUtf8();
                return FakeResponse::bytes("image " + name, "image/png").withDelay(150ms);
            });
            // ASSERT_TRUE returns from the enclosing function with a value-less return that gtest
            // cannot use in a constructor, so a failed start is recorded and the loop goes on.
            EXPECT_TRUE(server->start());
            servers.push_back(std::move(server));
        }
    }
    int requestCount() const {
        int total = 0;
        for (const auto& server : servers)
            total += static_cast<int>(server->requests().size());
        return total;
    }
    std::vector<std::unique_ptr<FakeHttpServer>> servers;
};

// Waits for the replies in turn, up to 10 seconds each, and gives up at the first timeout. The
// isFinished() test comes first because a reply may finish while an earlier one is awaited; its
// signal has then passed, and a new spy would wait in vain. An empty list counts as finished.
bool waitUntilFinished(const std::vector<QNetworkReply*>& replies) {
    for (QNetworkReply* reply : replies) {
        if (!reply->isFinished() && !QSignalSpy(reply, &QNetworkReply::finished).wait(10000))
            return false;
    }
    return true;
}

TEST(LimitedNetworkAccessManager, RunsAtMostItsLimitAtOnceAndCompletesEveryDownload) {
    // Three hosts with five images each: the network layer alone would run
    // all fifteen together (it allows six per host).
    ImageHosts hosts(3);
    LimitedNetworkAccessManager manager(10);
    std::vector<QNetworkReply*> replies;
    for (int i = 0; i < 15; ++i) {
        // The remainder deals the images out in turn, so host 0 serves 0, 3, 6, 9 and 12.
        const auto& server = hosts.servers[static_cast<size_t>(i % 3)];
        replies.push_back(manager.get(QNetworkRequest(server->url(QStringLiteral("/img/%1").arg(i)))));
    }
    ASSERT_TRUE(waitUntilFinished(replies));
    // The peak must be exact: above 10 the limit is broken, below 10 a place stayed free while
    // downloads were waiting.
    EXPECT_EQ(manager.mostRunning(), 10);
    EXPECT_EQ(manager.running(), 0);
    for (int i = 0; i < 15; ++i) {
        QNetworkReply* reply = replies[static_cast<size_t>(i)];
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << i;
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/png"));
        // Reply 7 must hold "image 7", so a queued download that received another one's answer
        // would show up here.
        EXPECT_EQ(reply->readAll(), QByteArray("image ") + QByteArray::number(i));
    }
}

TEST(LimitedNetworkAccessManager, AWaitingDownloadThatIsAbortedNeverReachesTheHost) {
    ImageHosts hosts(1);
    LimitedNetworkAccessManager manager(1);
    QNetworkReply* first = manager.get(QNetworkRequest(hosts.servers[0]->url(QStringLiteral("/img/first"))));
    // The first download holds the only place, so this one and the next have to queue.
    QNetworkReply* waiting =
        manager.get(QNetworkRequest(hosts.servers[0]->url(QStringLiteral("/img/waiting"))));
    QNetworkReply* last = manager.get(QNetworkRequest(hosts.servers[0]->url(QStringLiteral("/img/last"))));
    // The spy has to exist before abort(), because the signal is expected during that call,
    // without a turn of the event loop.
    QSignalSpy abortedFinished(waiting, &QNetworkReply::finished);
    waiting->abort();
    EXPECT_EQ(abortedFinished.size(), 1);
    EXPECT_EQ(waiting->error(), QNetworkReply::OperationCanceledError);

    // The last download can only finish if the aborted entry neither takes the single place nor
    // blocks the queue behind it.
    ASSERT_TRUE(waitUntilFinished({first, last}));
    EXPECT_EQ(last->readAll(), QByteArray("image last"));
    EXPECT_TRUE(hosts.servers[0]->requests(QStringLiteral("/img/waiting")).isEmpty());
    EXPECT_EQ(hosts.requestCount(), 2);
    EXPECT_EQ(abortedFinished.size(), 1) << "an aborted reply finishes once";
}

// The picture loader's thread ends with downloads running and waiting: the
// manager goes with its replies, and no waiting download starts on the way.
TEST(LimitedNetworkAccessManager, GoingAwayWithDownloadsRunningStartsNoWaitingOne) {
    ImageHosts hosts(1);
    auto manager = std::make_unique<LimitedNetworkAccessManager>(1);
    manager->get(QNetworkRequest(hosts.servers[0]->url(QStringLiteral("/img/running"))));
    manager->get(QNetworkRequest(hosts.servers[0]->url(QStringLiteral("/img/waiting-1"))));
    manager->get(QNetworkRequest(hosts.servers[0]->url(QStringLiteral("/img/waiting-2"))));
    // Destroying the manager ends the running download; the place this frees must not go to a
    // queued one.
    manager.reset();
    // A start that was posted to the event loop would happen here, so the loop turns before the
    // server's record is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(hosts.servers[0]->requests(QStringLiteral("/img/waiting-1")).isEmpty());
    EXPECT_TRUE(hosts.servers[0]->requests(QStringLiteral("/img/waiting-2")).isEmpty());
}

// With a limit of 1, the second download can run only once the failed one has given its place
// back.
TEST(LimitedNetworkAccessManager, AFailedDownloadKeepsItsErrorAndFreesItsPlace) {
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/missing"), [](const auto&) { return FakeResponse::empty(404); });
    server.route("GET", QStringLiteral("/present"),
                 [](const auto&) { return FakeResponse::bytes("png", "image/png"); });
    ASSERT_TRUE(server.start());
    LimitedNetworkAccessManager manager(1);
    QNetworkReply* missing = manager.get(QNetworkRequest(server.url(QStringLiteral("/missing"))));
    QNetworkReply* present = manager.get(QNetworkRequest(server.url(QStringLiteral("/present"))));
    ASSERT_TRUE(waitUntilFinished({missing, present}));
    // Qt reports HTTP 404 as ContentNotFoundError; the reply has to carry both that error and the
    // raw status.
    EXPECT_EQ(missing->error(), QNetworkReply::ContentNotFoundError);
    EXPECT_EQ(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    EXPECT_EQ(present->error(), QNetworkReply::NoError);
    EXPECT_EQ(present->readAll(), QByteArray("png"));
}

// Counts the files ending in .d, subfolders included. The iterator moves on in the loop's step,
// since hasNext() alone does not advance it.
int cachedFiles(const QString& directory) {
    int count = 0;
    for (QDirIterator it(directory, {QStringLiteral("*.d")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++count;
    return count;
}

TEST(TavixImageDiskCache, ServesAnImageAgainFromDiskEvenWhenTheHostForbidsCaching) {
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/poster.png"), [](const auto&) {
        // max-age=0 makes the answer stale at once, so by ordinary HTTP caching rules the second
        // run would have to ask the host again.
        return FakeResponse::bytes("poster", "image/png").withHeader("Cache-Control", "max-age=0");
    });
    ASSERT_TRUE(server.start());
    QTemporaryDir folder;
    for (int run = 0; run < 2; ++run) {
        // A new manager and cache each time, as after a restart of the app.
        LimitedNetworkAccessManager manager(10);
        // The cache belongs to this run's manager and goes with it. Only the files in the folder,
        // which outlives the loop body, reach the second run.
        manager.setCache(new TavixImageDiskCache(folder.path(), &manager));
        QNetworkReply* reply = manager.get(QNetworkRequest(server.url(QStringLiteral("/poster.png"))));
        ASSERT_TRUE(waitUntilFinished({reply}));
        EXPECT_EQ(reply->readAll(), QByteArray("poster")) << run;
        EXPECT_EQ(reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool(), run == 1);
    }
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(TavixImageDiskCache, KeepsAtMostItsFileLimitDroppingTheOldestFirst) {
    QTemporaryDir folder;
    constexpr int kLimit = 40;
    // The cache lives on the stack, so it gets no parent that would try to delete it. The loop
    // inserts 45 entries, five more than the limit of 40.
    TavixImageDiskCache cache(folder.path(), nullptr, kLimit);
    const auto address = [](int i) { return QUrl(QStringLiteral("http://images.test/%1.png").arg(i)); };
    for (int i = 0; i < kLimit + 5; ++i) {
        QNetworkCacheMetaData meta;
        meta.setUrl(address(i));
        meta.setSaveToDisk(true);
        QIODevice* device = cache.prepare(meta);
        ASSERT_NE(device, nullptr);
        device->write("x");
        // insert() completes what prepare() began; by Qt's cache contract the device belongs to
        // the cache and must not be touched afterwards.
        cache.insert(device);
        // Counting after each insert catches an overshoot that a later clean-up would hide.
        ASSERT_LE(cachedFiles(folder.path()), kLimit) << "after insert " << i;
    }
    // Qt's data() hands the device over to the caller, hence the unique_ptr; null means that there
    // is no entry.
    const std::unique_ptr<QIODevice> newest(cache.data(address(kLimit + 4)));
    EXPECT_NE(newest, nullptr);
    const std::unique_ptr<QIODevice> oldest(cache.data(address(0)));
    EXPECT_EQ(oldest, nullptr);
}

TEST(ImageCacheStore, ClearingForgetsEveryPictureAndTheCachesKeepWorking) {
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/poster.png"),
                 [](const auto&) { return FakeResponse::bytes("poster", "image/png"); });
    ASSERT_TRUE(server.start());
    QTemporaryDir folder;
    ImageCacheStore store(folder.filePath(QStringLiteral("pictures")));
    LimitedNetworkAccessManager manager(10);
    manager.setCache(store.createDiskCache(&manager));
    // Downloads the poster and tells whether it came from the cache. deleteLater() only queues the
    // deletion, so the reply can still be read in the return statement.
    const auto fetch = [&] {
        QNetworkReply* reply = manager.get(QNetworkRequest(server.url(QStringLiteral("/poster.png"))));
        EXPECT_TRUE(waitUntilFinished({reply}));
        EXPECT_EQ(reply->readAll(), QByteArray("poster"));
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    };
    EXPECT_FALSE(fetch());
    EXPECT_TRUE(fetch());
    EXPECT_GT(cachedFiles(store.directory()), 0);

    QSignalSpy cleared(&store, &ImageCacheStore::cleared);
    store.clear();
    // Both the signal and the removal of the files are expected by the time clear() returns,
    // before the event loop turns.
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(cachedFiles(store.directory()), 0);
    QCoreApplication::processEvents();  // the cache's own clear runs on its thread's loop

    EXPECT_FALSE(fetch()) << "a cleared picture came from the cache";
    EXPECT_TRUE(fetch()) << "the cache stopped storing pictures after a clear";
    // Of the four fetches two are hits, which leaves one request before the clear and one after
    // it.
    EXPECT_EQ(server.requests().size(), 2);
}

}  // namespace
}  // namespace tavix
