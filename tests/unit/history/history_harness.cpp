/*
 * Sets up everything a history or favourites test needs around one provider container. The
 * constructor starts the fake backend and stores a signed-in account's tokens, makeContainer()
 * then wires the providers to the harness's own fields, and addRow() writes to the catalogue
 * through that container, so the calls have to come in this order. The recording hook stores what
 * it is handed, and the JSON helpers build rows in the backend's shape.
 */
#include "history_harness.h"

#include <gtest/gtest.h>

#include "base/config/app_config.h"
#include "core/auth/token_storage.h"
#include "models/profile.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/history_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix::test {

// Adds one list of channel ids per call, an empty history included, so the length of `handed` also
// tells how often a sync ran.
QCoro::Task<void> RecordingWatchNext::syncFromHistory(QList<WatchHistoryItem> history) {
    QStringList ids;
    for (const auto& item : history)
        ids << item.channel().id();
    handed.append(ids);
    co_return;
}

QCoro::Task<void> RecordingWatchNext::upsert(WatchNextEntry entry) {
    upserted.append(entry);
    co_return;
}

QCoro::Task<void> RecordingWatchNext::remove(QString id) {
    removed.append(id);
    co_return;
}

Source makeSource(const QString& id) {
    return Source::fromJson(
        QJsonObject{{QStringLiteral("id"), id},
                    {QStringLiteral("user_id"), QStringLiteral("user-1")},
                    {QStringLiteral("name"), id},
                    {QStringLiteral("url"), QStringLiteral("http://provider.invalid/") + id},
                    {QStringLiteral("is_active"), true},
                    {QStringLiteral("created_at"), QStringLiteral("2025-06-01T00:00:00Z")}});
}

// Without a TMDB id the key is left out and not written as null. The source is fixed to "A", the
// one source the harness sets up by default.
QJsonObject channelJson(const QString& id, const QString& type, std::optional<qint64> tmdbId) {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("source_id"), QStringLiteral("A")},
                     {QStringLiteral("name"), QStringLiteral("Name ") + id},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
    if (tmdbId)
        json.insert(QStringLiteral("tmdb_id"), *tmdbId);
    return json;
}

QJsonObject historyRow(const QString& id, const QString& type, std::optional<qint64> tmdbId, qint64 progress,
                       qint64 duration, const QString& watchedAt) {
    return QJsonObject{{QStringLiteral("channel"), channelJson(id, type, tmdbId)},
                       {QStringLiteral("progress_seconds"), progress},
                       {QStringLiteral("duration_seconds"), duration},
                       {QStringLiteral("watched_at"), watchedAt}};
}

// Uses EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
// constructor. A failed start is therefore reported, but the steps after it still run.
HistoryHarness::HistoryHarness() {
    EXPECT_TRUE(dir.isValid());
    EXPECT_TRUE(backend.start());
    accountId = backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    profileId = backend.addProfile(accountId, QStringLiteral("Ada"));
    const auto tokens = backend.issueTokens(accountId);
    // Storing the tokens is asynchronous, so each write is waited for. Both are in place before a
    // container can exist, and so its providers start signed in.
    test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kAccessToken), tokens.accessToken));
    test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kRefreshToken), tokens.refreshToken));
    sources = {makeSource(QStringLiteral("A"))};
}

// The container goes first, while the backend, the clock and the lifecycle tracker it refers to
// are still alive. Events it leaves behind are then run before those members are destroyed.
HistoryHarness::~HistoryHarness() {
    container.reset();
    settle();
}

// One handled event can post another, so a single pass is not enough. The fixed number of rounds
// also ends when something keeps posting events, and virtual time does not move here.
void HistoryHarness::settle() {
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void HistoryHarness::makeContainer(std::vector<ProviderOverride> extra) {
    AppConfig config;
    config.backendUrl = backend.apiBaseUrl();
    config.dataDir = dir.filePath(QStringLiteral("data"));
    config.configDir = dir.filePath(QStringLiteral("config"));
    // A local copy lets the profile override capture the id by value, without holding on to the
    // harness.
    const QString id = profileId;
    std::vector<ProviderOverride> overrides{
        appConfigProvider.overrideWithValue(config),
        preferenceStoreProvider.overrideWithValue(preferences),
        secureStoreProvider.overrideWithValue(secrets),
        appLifecycleTrackerProvider.overrideWithValue(&lifecycle),
        currentProfileProvider.overrideWith([id](Ref&) -> QCoro::Task<Profile> {
            co_return Profile::fromJson(
                QJsonObject{{QStringLiteral("id"), id},
                            {QStringLiteral("name"), QStringLiteral("Ada")},
                            {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
        }),
        sourcesProvider.overrideWithValue(sources),
        bootSyncCompletedProvider.overrideWithValue(true),
        watchNextServiceProvider.overrideWithValue(watchNext),
    };
    for (ProviderOverride& replacement : extra) {
        // The default for the same provider is removed first, so one override remains per
        // provider. If `extra` names a provider twice, the later entry wins.
        std::erase_if(overrides, [&](const ProviderOverride& o) { return o.target == replacement.target; });
        overrides.push_back(std::move(replacement));
    }
    // On a second call the new container is built before the old one is destroyed. Preferences and
    // secrets belong to the harness and carry over, so a test can use this to imitate a restart.
    container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
}

// Needs makeContainer() first, since the database is read from the container. The row is in the
// file when this returns, and an absent TMDB id or year is stored as null.
void HistoryHarness::addRow(const QString& id, const QString& sourceId, const QString& ref,
                            const QString& type, const QString& name, std::optional<qint64> tmdbId,
                            std::optional<qint64> year) {
    auto row = LocalChannelsCompanion::insert(id, sourceId, ref, type, name, name, 0);
    row.tmdbId = tmdbId;
    row.year = year;
    const auto database = container->read(appDatabaseProvider);
    test::waitFor(database->insert(database->localChannels(), row));
}

}  // namespace tavix::test
