/*
 * Sets up a signed-in playback environment over a fake backend and drives it through two kinds of
 * time. Virtual time moves when a test advances the manual clock, while requests to the fakes
 * finish in real time as the Qt event loop turns, so the helpers pair clock steps with event
 * processing. A test first adds its sources, then calls makeContainer, which hands the settings,
 * stores and source list to the providers, and after that writes catalogue rows through the
 * container's database. Teardown drains pending work before and after the container goes.
 */
#include "playback_harness.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

#include "base/config/app_config.h"
#include "core/auth/token_storage.h"
#include "models/profile.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/playback_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix::test {

PlaybackHarness::PlaybackHarness() {
    EXPECT_TRUE(dir.isValid());
    EXPECT_TRUE(backend.start());
    accountId = backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    profileId = backend.addProfile(accountId, QStringLiteral("Ada"));
    const auto tokens = backend.issueTokens(accountId);
    // The tokens are in the store before any container exists, so the services find a signed-in
    // account from their first read.
    test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kAccessToken), tokens.accessToken));
    test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kRefreshToken), tokens.refreshToken));
}

PlaybackHarness::~PlaybackHarness() {
    // Pauses a closed page left waiting (a switch's hold, a restart's
    // back-off) end on their own in the app; here virtual time must reach
    // them, or their coroutines never finish and their frames leak.
    settle();
    // The settle before this lets coroutines reach their virtual waits, the jump ends those waits,
    // and the settle after it lets the resumed coroutines run to their end while the container
    // still exists.
    clock->advance(std::chrono::minutes(5));
    settle();
    container.reset();
    settle();
}

void PlaybackHarness::settle() {
    // Handling one event often posts another, so a single pass is not enough. Fifty passes let
    // such chains run out without waiting for anything that needs virtual time.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PlaybackHarness::advanceSettled(Clock::Duration by, Clock::Duration step) {
    while (by.count() > 0) {
        // The last step is cut to what remains: 1200 ms in steps of 500 moves the clock by 500,
        // 500 and 200, never past the requested time.
        const Clock::Duration next = std::min(by, step);
        clock->advance(next);
        by -= next;
        // A short real pause: a loaded machine may not have answered yet.
        QEventLoop pause;
        // Quitting a local loop after 10 ms of real time lets sockets and timers be served
        // meanwhile, which a plain sleep would block.
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

bool eventually(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20'000)
            return false;
        // Each turn handles events for at most 20 ms, so a steady stream of events cannot keep the
        // deadline from being checked.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool PlaybackHarness::settleUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void PlaybackHarness::makeContainer(std::vector<ProviderOverride> extra) {
    AppConfig config;
    config.backendUrl = backend.apiBaseUrl();
    config.dataDir = dir.filePath(QStringLiteral("data"));
    config.configDir = dir.filePath(QStringLiteral("config"));
    // The lambda below may run after this function has returned, so it captures this local copy
    // and not the harness.
    const QString id = profileId;
    std::vector<ProviderOverride> overrides{
        appConfigProvider.overrideWithValue(config),
        preferenceStoreProvider.overrideWithValue(preferences),
        secureStoreProvider.overrideWithValue(secrets),
        currentProfileProvider.overrideWith([id](Ref&) -> QCoro::Task<Profile> {
            co_return Profile::fromJson(
                QJsonObject{{QStringLiteral("id"), id},
                            {QStringLiteral("name"), QStringLiteral("Ada")},
                            {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
        }),
        sourcesProvider.overrideWithValue(sources),
    };
    // An override from the test replaces the default with the same target. The default is erased
    // first, so the container gets one override per provider.
    for (ProviderOverride& replacement : extra) {
        std::erase_if(overrides, [&](const ProviderOverride& o) { return o.target == replacement.target; });
        overrides.push_back(std::move(replacement));
    }
    container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
}

// Called before makeContainer, which passes the source list on. Without a panel the credentials
// stay empty.
QString PlaybackHarness::addSource(const QString& name, fakes::FakeXtreamPanel* panel) {
    QJsonObject credentials;
    if (panel) {
        credentials = QJsonObject{{QStringLiteral("xtream_host"), panel->host()},
                                  {QStringLiteral("xtream_username"), QStringLiteral("user-") + name},
                                  {QStringLiteral("xtream_password"), QStringLiteral("secret-") + name}};
    }
    const QString id = backend.addSource(
        profileId, QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("source_type"), "xtream"}},
        credentials);
    sources.append(Source::fromJson(
        QJsonObject{{QStringLiteral("id"), id},
                    {QStringLiteral("user_id"), accountId},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("url"), QStringLiteral("http://provider.invalid/") + name},
                    {QStringLiteral("source_type"), QStringLiteral("xtream")},
                    {QStringLiteral("is_active"), true},
                    {QStringLiteral("created_at"), QStringLiteral("2025-06-01T00:00:00Z")}}));
    return id;
}

// Builds a row in memory; nothing is stored until addRow. The id doubles as the source's own
// reference, and fixed timestamps keep rows equal from run to run.
LocalChannel PlaybackHarness::row(const QString& id, const QString& sourceId, const QString& type,
                                  const QString& name) {
    LocalChannel row;
    row.id = id;
    row.sourceId = sourceId;
    row.sourceLocalRef = id;
    row.type = type;
    row.rawName = name;
    row.cleanedName = name;
    row.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    row.updatedAt = row.createdAt;
    return row;
}

// Needs makeContainer first, since the database is read from the container. It waits for the
// insert, so the row can be queried once this returns.
LocalChannel PlaybackHarness::addRow(LocalChannel row) {
    auto insert = LocalChannelsCompanion::insert(row.id, row.sourceId, row.sourceLocalRef, row.type,
                                                 row.rawName, row.cleanedName, row.sourceOrder);
    insert.xtreamId = row.xtreamId;
    insert.liveGroupKey = row.liveGroupKey;
    insert.quality = row.quality;
    insert.tmdbId = row.tmdbId;
    insert.streamUrl = row.streamUrl;
    insert.containerExtension = row.containerExtension;
    // Set just for true; otherwise the column is left to the insert's default.
    if (row.tvArchive)
        insert.tvArchive = true;
    const auto database = container->read(appDatabaseProvider);
    test::waitFor(database->insert(database->localChannels(), insert));
    return row;
}

void PlaybackHarness::setPreference(const QString& key, const QString& value) {
    test::waitFor(preferences->setString(key, value));
}

std::optional<QString> PlaybackHarness::preference(const QString& key) const {
    return preferences->getString(key);
}

QList<QJsonObject> PlaybackHarness::bodies(const QString& path) const {
    QList<QJsonObject> list;
    for (const auto& request : backend.requests(path))
        list.append(request.json().object());
    return list;
}

bool chooseQualityCopy(ProviderContainer& container, PlayerSession& session, const QString& id) {
    session.showQualityPicker();
    const auto service = container.read(qualityPickerServiceProvider);
    QElapsedTimer timer;
    timer.start();
    // The request appears asynchronously after the picker is asked for, so events are turned over
    // until the service holds one.
    while (!service->currentRequest()) {
        if (timer.elapsed() > 20'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QualityPickerRequest* request = service->currentRequest();
    for (qsizetype i = 0; i < request->rows().size(); ++i) {
        // The picker is answered by row index, so the copy's channel id is first looked up among
        // the rows shown.
        if (request->rows().at(i).copy.channelId == id) {
            request->choose(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// The login is built the way addSource builds its credentials: startPanel with "A" accepts the
// source named "A", which sends user-A and secret-A.
std::unique_ptr<fakes::FakeXtreamPanel> startPanel(const QString& user, int max, int active) {
    auto panel = std::make_unique<fakes::FakeXtreamPanel>(
        QStringLiteral("user-") + user, QStringLiteral("secret-") + user,
        fakes::XtreamCatalogueSpec{.films = 1, .liveChannels = 1, .series = 0, .categoriesPerKind = 1});
    // Both numbers are in place before the panel starts, so its first answer already carries them.
    panel->userInfo().insert(QStringLiteral("max_connections"), QString::number(max));
    panel->userInfo().insert(QStringLiteral("active_cons"), QString::number(active));
    EXPECT_TRUE(panel->start());
    return panel;
}

}  // namespace tavix::test
