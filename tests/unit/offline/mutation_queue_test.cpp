/*
 * Exercises the stored queue of pending writes and the service that replays it, with a real HTTP
 * client talking to a FakeBackend. A test enqueues entries, chooses a status per entry id, drains
 * the queue and then compares the number sent, the entries left and the order in which the backend
 * saw them. The onRequest hook lets a test change the queue while a drain is waiting for its
 * answer. Debounce times run on a ManualClock, while the HTTP exchanges need the real event loop.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "base/async/spawn.h"
#include "base/storage/file_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/offline/mutation_queue.h"
#include "core/offline/mutation_replay_service.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using namespace std::chrono_literals;

// Builds a POST whose path ends in the id, which is how the backend route finds the status to
// answer with. Without a key the entry is never merged with another; pass an empty body to get a
// request without one.
PendingMutation entry(const QString& id, std::optional<QString> key = std::nullopt,
                      std::optional<QJsonObject> body = QJsonObject{{QStringLiteral("position"), 1}}) {
    PendingMutation m;
    m.id = id;
    m.method = QStringLiteral("POST");
    m.path = QStringLiteral("/writes/") + id;
    m.body = std::move(body);
    // The text has no zone, so this is a local time. It is written back without a zone suffix too,
    // as the round trip test expects.
    m.createdAt = QDateTime::fromString(QStringLiteral("2026-01-05T12:00:00"), Qt::ISODate);
    m.dedupeKey = std::move(key);
    return m;
}

// A signed-in backend client over a FakeBackend whose "/writes/{id}" route
// answers with the status set per id (200 by default), and a queue in a
// preference folder on disk.
struct QueueHarness {
    QueueHarness() {
        backend = std::make_unique<FakeBackend>(clock);
        EXPECT_TRUE(backend->start());
        accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        preferences = std::make_shared<FilePreferenceStore>(dir.path());
        tokens = std::make_shared<TokenStorage>(preferences, std::make_shared<MemorySecureStore>(), clock);
        const auto issued = backend->issueTokens(accountId);
        // Waits until the tokens are stored, so that the first request of a test already goes out
        // signed in.
        auto saving = tokens->saveTokens(issued.accessToken, issued.refreshToken);
        test::waitFor(saving);
        health = std::make_shared<ApiHealthTracker>(clock);
        BackendClientParts parts;
        parts.baseUrl = backendApiBase(backend->origin());
        parts.clock = clock;
        parts.version = std::make_shared<AppVersion>([] { return AppVersion::PackageVersion{}; });
        parts.tokens = tokens;
        parts.health = health;
        parts.sessionExpiry = std::make_shared<SessionExpiry>();
        client = makeBackendClient(parts);
        queue = std::make_shared<MutationQueue>(preferences);
        // The handler keeps a pointer to the harness, so the harness must stay where it was built.
        backend->route("POST", QStringLiteral("/writes/{id}"), [this](const BackendRequest& request) {
            const QString id = request.param(QStringLiteral("id"));
            // Noted before the status is chosen, so received lists refused and failed attempts as
            // well as accepted ones.
            received << id;
            // Runs before the answer is made, that is, while the drain is still waiting for this
            // very request.
            if (onRequest)
                onRequest(id);
            const int status = statuses.value(id, 200);
            return status < 300 ? FakeResponse::json(QJsonObject{}, status) : FakeBackend::error(status, id);
        });
    }

    // Waits for the write to finish, so entries from successive calls are stored in the order of
    // the calls.
    void enqueue(const PendingMutation& m) {
        auto task = queue->enqueue(m);
        test::waitFor(task);
    }
    QStringList ids() {
        auto task = queue->entries();
        QStringList result;
        for (const auto& m : test::waitFor(task))
            result << m.id;
        return result;
    }
    // Returns how many entries the backend accepted, not how many were tried.
    int drain() {
        auto task = queue->drain(client);
        return test::waitFor(task);
    }

    // Declared first and so destroyed last: the folder outlives the store that works in it.
    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<FilePreferenceStore> preferences;
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<ApiHealthTracker> health;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<MutationQueue> queue;
    QString accountId;
    // Status to answer with, per entry id. An id that is not in here gets 200.
    QHash<QString, int> statuses;
    QStringList received;
    std::function<void(const QString&)> onRequest;
};

TEST(PendingMutation, JsonRoundTripAndRejections) {
    const PendingMutation full = entry(QStringLiteral("a"), QStringLiteral("progress:1:"));
    const QJsonObject json = full.toJson();
    EXPECT_EQ(json.keys().size(), 6);
    EXPECT_EQ(json.value(QLatin1String("createdAt")).toString(), QStringLiteral("2026-01-05T12:00:00.000"));
    const auto back = PendingMutation::fromJson(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->dedupeKey, full.dedupeKey);
    EXPECT_EQ(back->body, full.body);
    EXPECT_EQ(back->createdAt, full.createdAt);

    // Absent optional values are left out of the JSON, not written as null.
    const QJsonObject bare = entry(QStringLiteral("b"), std::nullopt, std::nullopt).toJson();
    EXPECT_FALSE(bare.contains(QLatin1String("body")));
    EXPECT_FALSE(bare.contains(QLatin1String("dedupeKey")));

    // Each row spoils one key of a good entry. Body and dedupeKey may be missing, but with the
    // wrong type they make the whole entry unreadable. The reader reports this with an empty
    // optional, not with an exception.
    for (const auto& [key, value] : std::vector<std::pair<QString, QJsonValue>>{
             {QStringLiteral("id"), QJsonValue()},
             {QStringLiteral("createdAt"), QStringLiteral("yesterday")},
             {QStringLiteral("body"), QJsonArray{}},
             {QStringLiteral("dedupeKey"), 3}}) {
        QJsonObject broken = json;
        broken.insert(key, value);
        EXPECT_FALSE(PendingMutation::fromJson(broken).has_value()) << key.toStdString();
    }
}

TEST(MutationQueue, DedupeOrderCapAndUnreadableText) {
    QueueHarness h;
    h.enqueue(entry(QStringLiteral("p1"), QStringLiteral("progress:ch:ep")));
    h.enqueue(entry(QStringLiteral("other"), QStringLiteral("progress:ch2:")));
    h.enqueue(entry(QStringLiteral("p2"), QStringLiteral("progress:ch:ep")));
    h.enqueue(entry(QStringLiteral("free1")));
    h.enqueue(entry(QStringLiteral("free2")));
    h.enqueue(entry(QStringLiteral("p3"), QStringLiteral("progress:ch:ep")));
    // The entries p1, p2 and p3 share a key, so only the newest is left. It stands at the end,
    // behind free2, and does not take over the place of p1. The entry "other" has a different key
    // and the free ones have none, so they all stay.
    EXPECT_EQ(h.ids(), (QStringList{QStringLiteral("other"), QStringLiteral("free1"), QStringLiteral("free2"),
                                    QStringLiteral("p3")}));

    // Survives a restart: a new store over the same folder reads it back.
    auto reopened = std::make_shared<MutationQueue>(std::make_shared<FilePreferenceStore>(h.dir.path()));
    auto reading = reopened->entries();
    EXPECT_EQ(test::waitFor(reading).size(), 4);

    auto clearing = h.queue->clear();
    test::waitFor(clearing);
    // The loop runs one past the limit, adding 0 up to kMaxEntries. The oldest entry, 0, has to
    // give way, which leaves 1 as the first and kMaxEntries as the last.
    for (int i = 0; i <= MutationQueue::kMaxEntries; ++i)
        h.enqueue(entry(QString::number(i)));
    const QStringList capped = h.ids();
    ASSERT_EQ(capped.size(), MutationQueue::kMaxEntries);
    EXPECT_EQ(capped.first(), QStringLiteral("1"));
    EXPECT_EQ(capped.last(), QString::number(MutationQueue::kMaxEntries));

    // Four kinds of unreadable content: no JSON, no array, an element that is no object, and an
    // entry without createdAt.
    for (const QString& text : {QStringLiteral("not json"), QStringLiteral("{}"), QStringLiteral("[1]"),
                                QStringLiteral(R"([{"id":"x","method":"POST","path":"/p"}])")}) {
        auto storing = h.preferences->setString(QLatin1String(MutationQueue::kKey), text);
        test::waitFor(storing);
        // The read must come before the check of the key below: reading yields an empty list and
        // also removes the unreadable text from the store.
        EXPECT_TRUE(h.ids().isEmpty()) << text.toStdString();
        EXPECT_FALSE(h.preferences->getString(QLatin1String(MutationQueue::kKey)).has_value());
    }
}

TEST(MutationQueue, DrainSendsInOrderDropsRefusedAndStopsOnTransientFailure) {
    struct Case {
        const char* name;
        QHash<QString, int> statuses;
        int sent;
        QStringList left;
    };
    // A 404 or 422 drops that entry and the drain moves on, so two of three are sent and nothing
    // is left. A 503 or 408 ends the drain and keeps the failed entry together with everything
    // behind it.
    const std::vector<Case> cases = {
        {"all accepted", {}, 3, {}},
        {"404 dropped", {{QStringLiteral("a"), 404}}, 2, {}},
        {"422 dropped", {{QStringLiteral("b"), 422}}, 2, {}},
        {"503 stops", {{QStringLiteral("b"), 503}}, 1, {QStringLiteral("b"), QStringLiteral("c")}},
        {"408 stops",
         {{QStringLiteral("a"), 408}},
         0,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueueHarness h;
        h.statuses = c.statuses;
        h.enqueue(entry(QStringLiteral("a")));
        h.enqueue(entry(QStringLiteral("b"), std::nullopt, std::nullopt));
        h.enqueue(entry(QStringLiteral("c")));
        EXPECT_EQ(h.drain(), c.sent);
        EXPECT_EQ(h.ids(), c.left);
        // The entry that stopped the drain was tried too, so it counts as received. With b and c
        // left, 3 - (2 - 1) = 2 gives a, b; with all three left, 3 - (3 - 1) = 1 gives just a.
        const QStringList expectedOrder =
            QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}.mid(
                0, 3 - (c.left.isEmpty() ? 0 : c.left.size() - 1));
        EXPECT_EQ(h.received, expectedOrder);
    }

    QueueHarness h;
    h.enqueue(entry(QStringLiteral("nobody"), std::nullopt, std::nullopt));
    EXPECT_EQ(h.drain(), 1);
    // An entry without a body must send nothing at all, not an empty object. value(0) would also
    // give an empty body if no request had come, so it is the count of 1 above that proves one
    // did.
    EXPECT_TRUE(h.backend->requests(QStringLiteral("/writes/nobody")).value(0).body.isEmpty());
}

TEST(MutationQueue, DrainAfterAnExpiredTokenRefreshesAndCounts) {
    QueueHarness h;
    h.enqueue(entry(QStringLiteral("a")));
    // The expired token costs one refresh inside the client. The drain must not treat it as a
    // refusal of the entry, which would drop the write.
    h.backend->expireAccessTokens();
    EXPECT_EQ(h.drain(), 1);
    EXPECT_EQ(h.backend->refreshCount(), 1);
    EXPECT_TRUE(h.ids().isEmpty());
}

TEST(MutationQueue, WritesDuringADrainAreKeptAndAClearIsNotUndone) {
    {
        QueueHarness h;
        h.statuses = {{QStringLiteral("b"), 503}};
        h.enqueue(entry(QStringLiteral("a")));
        h.enqueue(entry(QStringLiteral("b")));
        // Spawned and not waited for, because the handler has to return before the backend can
        // answer. The drain stops at b, and the queue must then hold b and late: writing back the
        // list as it was at the start would lose the new entry.
        h.onRequest = [&h](const QString& id) {
            if (id == QStringLiteral("a"))
                spawn(h.queue->enqueue(entry(QStringLiteral("late"))), QStringLiteral("test enqueue"));
        };
        EXPECT_EQ(h.drain(), 1);
        EXPECT_EQ(h.ids(), (QStringList{QStringLiteral("b"), QStringLiteral("late")}));
    }
    {
        QueueHarness h;
        h.statuses = {{QStringLiteral("b"), 503}};
        h.enqueue(entry(QStringLiteral("a")));
        h.enqueue(entry(QStringLiteral("b")));
        h.enqueue(entry(QStringLiteral("c")));
        // Sign-out clears the queue while the drain is sending.
        h.onRequest = [&h](const QString& id) {
            if (id == QStringLiteral("a"))
                spawn(h.queue->clear(), QStringLiteral("test clear"));
        };
        // The request for a was already on its way and still counts. The entries b and c must not
        // be written back after the clear, and the stored key must stay gone.
        EXPECT_EQ(h.drain(), 1);
        EXPECT_TRUE(h.ids().isEmpty());
        EXPECT_FALSE(h.preferences->getString(QLatin1String(MutationQueue::kKey)).has_value());
    }
}

TEST(MutationReplayService, DebouncedDrainOnlyOnceStartedAndHealthy) {
    QueueHarness h;
    h.enqueue(entry(QStringLiteral("a")));
    MutationReplayService service(h.queue, h.health, h.clock);
    QSignalSpy drained(&service, &MutationReplayService::drained);

    // Before start() there is no client to send with, so nothing goes out even after twice the
    // debounce time.
    service.requestDrain();
    h.clock->advance(1s);
    EXPECT_TRUE(h.received.isEmpty());

    // One failure is enough to make the tracker report a degraded backend, and starting the
    // service in that state sends nothing.
    h.health->recordFailure();
    ASSERT_TRUE(h.health->isDegraded());
    service.start(h.client);
    h.clock->advance(1s);
    EXPECT_TRUE(h.received.isEmpty());

    // Recovery, a foreground return and a reconnection in one burst: one drain
    // 500 ms after the last.
    h.health->recordSuccess();
    ASSERT_FALSE(h.health->isDegraded());
    h.clock->advance(200ms);
    service.requestDrain();
    h.clock->advance(200ms);
    service.requestDrain();
    h.clock->advance(499ms);
    // Each trigger starts the wait again. Counted from the recovery, the requests come at 200 and
    // 400 ms, so nothing may happen at 899 ms and the drain is due at 900 ms.
    EXPECT_EQ(drained.count(), 0);
    h.clock->advance(1ms);
    // The clock only triggers the drain. The request itself needs the real event loop, so this
    // waits in real time, up to 10 seconds.
    ASSERT_TRUE(drained.wait(10000));
    EXPECT_EQ(drained.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(h.received, QStringList{QStringLiteral("a")});
    EXPECT_TRUE(h.ids().isEmpty());
    // takeFirst removed the one signal, so a count of 0 means that the burst did not lead to a
    // second drain.
    EXPECT_EQ(drained.count(), 0);
}

}  // namespace
}  // namespace tavix
