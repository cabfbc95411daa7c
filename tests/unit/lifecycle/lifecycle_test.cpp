/*
 * Covers what the app tracks and decides around start-up and playback: player and lifecycle
 * counters, the providers that follow them and the connection, the check for sources, the
 * bootstrap states and the one-time removal of old cache folders. In-memory stores, temporary
 * folders and a fake backend stand in for the real surroundings, and a manual clock moves only
 * when a test advances it. Asynchronous calls return tasks, which are held in a local variable and
 * driven to their end by test::waitFor(). The class with Q_OBJECT is defined in this source, so
 * its moc output is included at the very end.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/lifecycle/bootstrap_state_notifier.h"
#include "core/lifecycle/has_sources_check.h"
#include "core/lifecycle/platform_utils.h"
#include "core/lifecycle/v3_migration_service.h"
#include "core/startup/startup_cache.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "message_capture.h"
#include "providers/lifecycle_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;

TEST(AppLifecycleTracker, CountsPlayersAndNeverGoesBelowZero) {
    AppLifecycleTracker tracker;
    QSignalSpy flips(&tracker, &AppLifecycleTracker::playerActiveChanged);
    // A close with no player open must change nothing, and the spy's count further down shows that
    // it sends no signal either.
    tracker.setPlayerActive(false);
    EXPECT_EQ(tracker.activePlayers(), 0);
    tracker.setPlayerActive(true);
    tracker.setPlayerActive(true);
    tracker.setPlayerActive(false);
    // One of two players closed: still active.
    EXPECT_TRUE(tracker.playerActive());
    EXPECT_EQ(tracker.activePlayers(), 1);
    tracker.setPlayerActive(false);
    // One close too many. If the count sank to -1 here, the next open would only bring it back to
    // 0 and the tracker would still call itself inactive.
    tracker.setPlayerActive(false);
    EXPECT_FALSE(tracker.playerActive());
    EXPECT_EQ(tracker.activePlayers(), 0);
    tracker.setPlayerActive(true);
    EXPECT_TRUE(tracker.playerActive());
    // Seven calls make three flips: on at the first open, off when the last player closes, on at
    // the reopening. The steps from 1 to 2 and back to 1 are silent, as are the surplus closes.
    // Fatal, because the at() calls below need the entries.
    ASSERT_EQ(flips.size(), 3);
    EXPECT_EQ(flips.at(0).at(0).toBool(), true);
    EXPECT_EQ(flips.at(1).at(0).toBool(), false);

    // Each note raises the version by one, even when nothing else has changed in between.
    tracker.noteLifecycleChange();
    tracker.noteLifecycleChange();
    EXPECT_EQ(tracker.lifecycleVersion(), 2);
}

TEST(PlayerActivityProvider, FollowsTheTracker) {
    AppLifecycleTracker tracker;
    // The override makes the provider use this tracker, so the test can drive it directly. The
    // container gets a bare pointer; the tracker is declared first and is therefore destroyed
    // after it.
    ProviderContainer container(std::make_shared<ManualClock>(),
                                {appLifecycleTrackerProvider.overrideWithValue(&tracker)});
    int changes = 0;
    auto listening = container.listen(playerActivityProvider, [&] { ++changes; });
    EXPECT_FALSE(container.read(playerActivityProvider));
    tracker.setPlayerActive(true);
    EXPECT_TRUE(container.read(playerActivityProvider));
    tracker.setPlayerActive(true);
    tracker.setPlayerActive(false);
    EXPECT_TRUE(container.read(playerActivityProvider));
    tracker.setPlayerActive(false);
    EXPECT_FALSE(container.read(playerActivityProvider));
    // Four calls but two changes: the second open and the first close leave the value true, and
    // listeners hear nothing of them.
    EXPECT_EQ(changes, 2);
}

// A connectivity monitor the test switches.
class SwitchableConnectivity : public QObject, public ConnectivityService {
    Q_OBJECT
public:
    bool isOnline() const override { return m_online; }
    // With the context as receiver, Qt drops the connection when that object dies, so the callback
    // is not run for a listener that is gone. Subscribing does not deliver the current state;
    // isOnline() gives that.
    void subscribe(QObject* context, std::function<void(bool)> onChange) override {
        connect(this, &SwitchableConnectivity::changed, context,
                [onChange](bool online) { onChange(online); });
    }
    // The flag changes before the signal goes out, so a listener that asks isOnline() from its
    // handler sees the new value. The signal is sent even if the value stays the same.
    void set(bool online) {
        m_online = online;
        Q_EMIT changed(online);
    }
Q_SIGNALS:
    void changed(bool online);

private:
    bool m_online = true;
};

TEST(ConnectivityProvider, FollowsTheMonitor) {
    auto monitor = std::make_shared<SwitchableConnectivity>();
    ProviderContainer container(std::make_shared<ManualClock>(),
                                {connectivityServiceProvider.overrideWithValue(monitor)});
    auto listening = container.listen(connectivityProvider, [] {});
    EXPECT_TRUE(container.read(connectivityProvider));
    monitor->set(false);
    EXPECT_FALSE(container.read(connectivityProvider));
    monitor->set(true);
    EXPECT_TRUE(container.read(connectivityProvider));
}

TEST(PlatformUtils, ADesktopIsNeverATelevision) {
    auto tv = PlatformUtils::isTV();
    EXPECT_FALSE(test::waitFor(tv));
    // This answers at once with a plain bool, where the calls around it give something to wait
    // for.
    EXPECT_FALSE(PlatformUtils::useUltraSafePlaybackCached());
    auto name = getDeviceName();
    // On a desktop the name is an empty string and not an error, so callers have to cope with an
    // empty one.
    EXPECT_EQ(test::waitFor(name), QString(""));
}

// A signed-in backend client and a start-up snapshot over in-memory stores.
struct SourcesHarness {
    // The clock and the preferences have initialisers at their declarations, so they exist before
    // this body runs. The server is started before its address is read, and the tokens are saved
    // before the client is built, so that requests can go out signed in.
    SourcesHarness() {
        backend = std::make_unique<FakeBackend>(clock);
        EXPECT_TRUE(backend->start());
        const QString account = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        const auto issued = backend->issueTokens(account);
        tokens = std::make_shared<TokenStorage>(preferences, std::make_shared<MemorySecureStore>(), clock);
        auto saving = tokens->saveTokens(issued.accessToken, issued.refreshToken);
        test::waitFor(saving);
        // The cache shares the preferences object that the tests read, so a hint it stores can be
        // checked there directly.
        startup = std::make_shared<StartupCache>(tokens, preferences);
        BackendClientParts parts;
        parts.baseUrl = backend->apiBaseUrl();
        parts.clock = clock;
        parts.version = std::make_shared<AppVersion>([] { return AppVersion::PackageVersion{}; });
        parts.tokens = tokens;
        parts.health = std::make_shared<ApiHealthTracker>(clock);
        parts.sessionExpiry = std::make_shared<SessionExpiry>();
        client = makeBackendClient(parts);
        // The handler reads the answer through this when a request arrives, so a test can set it
        // late or change it between checks. For the same reason the harness must stay where it was
        // built. An answer that was never set is a JSON null, which toObject() turns into an empty
        // object.
        backend->route("GET", QStringLiteral("/users/me/sources"), [this](const BackendRequest&) {
            return answer.isArray() ? FakeResponse::json(answer.toArray())
                                    : FakeResponse::json(answer.toObject());
        });
    }

    // Runs one check to its end, so both the result and the stored hint can be read straight
    // afterwards.
    bool check() {
        auto checking = checkHasSources(client, startup);
        return test::waitFor(checking);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<StartupCache> startup;
    std::shared_ptr<HttpClient> client;
    QJsonValue answer;
};

TEST(HasSources, AnswersAreStoredAsTheHint) {
    SourcesHarness h;
    h.answer =
        QJsonObject{{QStringLiteral("sources"), QJsonArray{QJsonObject{{QStringLiteral("id"), "s1"}}}}};
    EXPECT_TRUE(h.check());
    // The hint lives in two places, and both have to follow the answer: an optional bool in memory
    // and the text "true" or "false" in the preferences.
    EXPECT_EQ(h.startup->hasSourcesHint, true);
    EXPECT_EQ(h.preferences->getString(QLatin1String(StartupCache::kHasSourcesHint)), QStringLiteral("true"));
    // An empty list is a valid answer, not a failure, so it replaces the earlier true.
    h.answer = QJsonObject{{QStringLiteral("sources"), QJsonArray{}}};
    EXPECT_FALSE(h.check());
    EXPECT_EQ(h.preferences->getString(QLatin1String(StartupCache::kHasSourcesHint)),
              QStringLiteral("false"));
}

TEST(HasSources, FailuresKeepTheHintOrAssumeSources) {
    struct Case {
        const char* name;
        // No value means that no check has ever stored an answer, which is different from a stored
        // false.
        std::optional<bool> hint;
        bool expected;
    };
    for (const Case& c : std::vector<Case>{
             {"no hint", std::nullopt, true}, {"hint false", false, false}, {"hint true", true, true}}) {
        SCOPED_TRACE(c.name);
        for (const char* failure : {"status", "shape", "unreachable"}) {
            SCOPED_TRACE(failure);
            // Three hints times three failures make nine rounds, each with a fresh harness, so no
            // round inherits a hint or a broken server.
            SourcesHarness h;
            if (c.hint) {
                auto storing = h.startup->setHasSourcesHint(*c.hint);
                test::waitFor(storing);
            }
            // Read after the hint was set up, so it is what the failed check has to leave
            // untouched; without a hint it holds no value.
            const auto storedBefore = h.preferences->getString(QLatin1String(StartupCache::kHasSourcesHint));
            // QByteArray compares the characters, where comparing two const char pointers would
            // compare addresses. The failures are a status of 500, a bare array in place of an
            // object with "sources", and a server that is gone before the request.
            if (QByteArray(failure) == "status")
                h.backend->injectFailure("GET", QStringLiteral("/users/me/sources"),
                                         InjectedFailure::status(500));
            else if (QByteArray(failure) == "shape")
                h.answer = QJsonArray{QJsonObject{{QStringLiteral("id"), "s1"}}};
            else
                h.backend.reset();
            EXPECT_EQ(h.check(), c.expected);
            // With no hint the check returns true, but that is an assumption and must not be
            // recorded: the hint stays unset in memory and in the store.
            EXPECT_EQ(h.startup->hasSourcesHint, c.hint);
            EXPECT_EQ(h.preferences->getString(QLatin1String(StartupCache::kHasSourcesHint)), storedBefore);
        }
    }
}

TEST(BootstrapState, RunsOnceAtATimeAndReportsFailuresInEnglish) {
    int runs = 0;
    bool fail = false;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The job sleeps on the manual clock, so a run stays in progress until the test advances it by
    // 100 ms. That leaves room to trigger it again and to try a reset in the middle.
    BootstrapStateNotifier notifier([&]() -> QCoro::Task<bool> {
        ++runs;
        co_await clock->sleep(std::chrono::milliseconds(100));
        // Captured by reference and read after the sleep, so the same job succeeds in the first
        // run and throws in the later one.
        if (fail)
            throw std::runtime_error("disk on fire");
        co_return true;
    });
    QList<BootstrapState::Kind> seen;
    // Collects the kind at each change, in order, for the comparison of the whole history at the
    // end.
    QObject::connect(&notifier, &NotifierBase::changed, [&] { seen << notifier.state().kind(); });
    EXPECT_EQ(notifier.state().kind(), BootstrapState::Kind::Idle);

    // Two triggers at once run the migration once.
    auto first = notifier.run();
    auto second = notifier.run();
    EXPECT_EQ(notifier.state(), BootstrapState::inProgress());
    EXPECT_EQ(notifier.state().phase(), QStringLiteral("migrating"));
    // A reset during a run must be ignored, or the state would read Idle while the job is still
    // working.
    notifier.reset();
    EXPECT_EQ(notifier.state().kind(), BootstrapState::Kind::InProgress);
    // Waiting for either task before this step could not succeed, because the job's sleep ends
    // only when the clock moves.
    clock->advance(std::chrono::milliseconds(100));
    test::waitFor(first);
    test::waitFor(second);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(notifier.state().kind(), BootstrapState::Kind::Done);
    EXPECT_FALSE(notifier.isRunning());

    // Done still passes through the progress state on a later run.
    fail = true;
    // Only overlapping calls are merged; once a run is over, the next call starts the job anew.
    auto failing = notifier.run();
    clock->advance(std::chrono::milliseconds(100));
    test::waitFor(failing);
    EXPECT_EQ(notifier.state().kind(), BootstrapState::Kind::Errored);
    // One readable English sentence, whatever the UI language.
    EXPECT_TRUE(notifier.state().message().startsWith(QStringLiteral("Something went wrong during the sync")))
        << notifier.state().message().toStdString();
    // No run is under way now, so this time the reset takes effect.
    notifier.reset();
    EXPECT_EQ(notifier.state().kind(), BootstrapState::Kind::Idle);
    using K = BootstrapState::Kind;
    // The two overlapping triggers left one InProgress, and the ignored reset left no Idle between
    // it and Done. The extra parentheses keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(seen, (QList<K>{K::InProgress, K::Done, K::InProgress, K::Errored, K::Idle}));
}

TEST(V3MigrationService, RemovesTheOldCacheFoldersOnce) {
    QTemporaryDir data;
    QTemporaryDir cache;
    QTemporaryDir outside;
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    auto clock = std::make_shared<ManualClock>();
    // The nested folder with a file in it makes the removal go through a whole tree; a plain rmdir
    // fails on a folder that is not empty.
    QDir(data.path()).mkpath(QStringLiteral("tmdb_cache/nested"));
    QFile file(QDir(data.path()).filePath(QStringLiteral("tmdb_cache/nested/a.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir(data.path()).mkpath(QStringLiteral("keep_me"));
    // A link in place of a folder goes as a link; what it points at stays.
    QFile precious(QDir(outside.path()).filePath(QStringLiteral("precious.txt")));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.close();
    ASSERT_TRUE(QFile::link(outside.path(), QDir(cache.path()).filePath(QStringLiteral("poster_cache"))));

    V3MigrationService service(preferences, clock, data.path(), cache.path());
    auto running = service.runIfNeeded();
    EXPECT_TRUE(test::waitFor(running));
    EXPECT_FALSE(QFileInfo::exists(QDir(data.path()).filePath(QStringLiteral("tmdb_cache"))));
    // isSymLink() looks at the link itself, whereas QFileInfo::exists() would follow it to its
    // target.
    EXPECT_FALSE(QFileInfo(QDir(cache.path()).filePath(QStringLiteral("poster_cache"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(precious.fileName()));
    EXPECT_TRUE(QFileInfo::exists(QDir(data.path()).filePath(QStringLiteral("keep_me"))));
    const auto stamp = preferences->getString(QLatin1String(V3MigrationService::kDoneKey));
    ASSERT_TRUE(stamp);
    // The mark is the clock's time in ISO form with milliseconds, so it reads back as exactly the
    // manual clock's now().
    EXPECT_EQ(QDateTime::fromString(*stamp, Qt::ISODateWithMs), clock->now());

    // The folder is put back to show that the stored mark is what stops a second run: the result
    // is false and the folder stays, although there would be something to remove.
    QDir(data.path()).mkpath(QStringLiteral("tmdb_cache"));
    auto again = service.runIfNeeded();
    EXPECT_FALSE(test::waitFor(again));
    EXPECT_TRUE(QFileInfo::exists(QDir(data.path()).filePath(QStringLiteral("tmdb_cache"))));
}

TEST(V3MigrationService, ReportsWhatItWipedAndNeverDeletesInASharedFolder) {
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("tmdb_cache"));
    // The generic cache folder is shared with other programs: a leftover name
    // there is not ours to delete.
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    ASSERT_TRUE(QDir().mkpath(QDir(shared).filePath(QStringLiteral("poster_cache"))));
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    // The shared location is passed where the previous test had a private cache folder, so the
    // service has to recognise it by itself.
    V3MigrationService service(preferences, std::make_shared<ManualClock>(), data.path(), shared);

    // The capture starts before the run, because the lines checked below are logged during it.
    test::MessageCapture console;
    auto running = service.runIfNeeded();
    EXPECT_TRUE(test::waitFor(running));
    const QString wiped = QDir(data.path()).filePath(QStringLiteral("tmdb_cache"));
    EXPECT_FALSE(QFileInfo::exists(wiped));
    EXPECT_EQ(console.linesWith(QStringLiteral("[v3-migration] wiped ") + wiped).size(), 1)
        << console.joined().toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(shared).filePath(QStringLiteral("poster_cache"))));
    // Turning down the shared folder is reported but does not end the run: the data folder is
    // still wiped and the result is true.
    EXPECT_EQ(console.linesWith(QStringLiteral("[v3-migration] temp dir unavailable:")).size(), 1)
        << console.joined().toStdString();
    // This folder lies outside the temporary ones, so nothing else would remove it after the test.
    QDir(QDir(shared).filePath(QStringLiteral("poster_cache"))).removeRecursively();
}

TEST(V3MigrationService, AMarkThatCannotBeStoredFailsTheRunSoTheNextRunTriesAgain) {
    QTemporaryDir data;
    QTemporaryDir cache;
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    preferences->setWritesFail(true);
    V3MigrationService service(preferences, std::make_shared<ManualClock>(), data.path(), cache.path());
    auto failing = service.runIfNeeded();
    // The failed write must reach the caller as an exception. Which one is left open, as long as
    // it derives from std::exception.
    EXPECT_THROW(test::waitFor(failing), std::exception);

    preferences->setWritesFail(false);
    auto retried = service.runIfNeeded();
    // True means that the work was done again: the failed run left no mark, and the same service
    // object can be used for the retry.
    EXPECT_TRUE(test::waitFor(retried));
}

}  // namespace
}  // namespace tavix

#include "lifecycle_test.moc"
