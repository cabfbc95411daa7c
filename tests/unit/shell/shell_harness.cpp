/*
 * Builds the container the shell tests run on and answers some of its providers from fields of the
 * harness. The answers are lambdas that hold the harness pointer and read the fields when a value
 * is computed, so a test changes a field and then makes the provider compute again. advance moves
 * virtual time, while settle and waitUntil run the Qt event loop. On destruction the container
 * goes first and held loads are released afterwards.
 */
#include "shell_harness.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "base/config/app_config.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix::test {

void SwitchableConnectivity::subscribe(QObject* context, std::function<void(bool)> onChange) {
    // The QPointer turns null when the context is destroyed, which silences the callback; one
    // subscribed with a null context is never called.
    m_listeners.append({QPointer<QObject>(context), std::move(onChange)});
}

void SwitchableConnectivity::set(bool online) {
    // Stored before the calls, so a callback that reads isOnline gets the new value.
    m_online = online;
    // Iterates over a copy, because a callback may subscribe and so change the member list during
    // the loop.
    const auto listeners = m_listeners;
    for (const auto& [context, onChange] : listeners) {
        if (context)
            onChange(online);
    }
}

Source makeSource(const QString& id, const QJsonObject& fields) {
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("user_id"), QStringLiteral("user-1")},
        {QStringLiteral("name"), QStringLiteral("Name of ") + id},
        {QStringLiteral("url"), QStringLiteral("http://provider.invalid/") + id},
        {QStringLiteral("is_active"), true},
        {QStringLiteral("created_at"), QStringLiteral("2025-06-01T00:00:00Z")},
    };
    // Inserted last, so a given field replaces its default: is_active false in `fields` wins over
    // the true above.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        json.insert(it.key(), it.value());
    return Source::fromJson(json);
}

Source syncingSource(const QString& id, const QDateTime& progressAt) {
    return makeSource(id,
                      QJsonObject{
                          {QStringLiteral("content_sync_in_progress"), true},
                          {QStringLiteral("sync_updated_at"), progressAt.toUTC().toString(Qt::ISODateWithMs)},
                      });
}

ShellHarness::ShellHarness(std::shared_ptr<SecureStore> secureStore) {
    EXPECT_TRUE(dir.isValid());
    EXPECT_TRUE(backend.start());
    AppConfig config;
    config.backendUrl = backend.apiBaseUrl();
    config.dataDir = dir.filePath(QStringLiteral("data"));
    config.configDir = dir.filePath(QStringLiteral("config"));
    std::vector<ProviderOverride> overrides{
        appConfigProvider.overrideWithValue(config),
        preferenceStoreProvider.overrideWithValue(preferences),
        secureStoreProvider.overrideWithValue(secureStore ? std::move(secureStore)
                                                          : std::shared_ptr<SecureStore>(secrets)),
        appLifecycleTrackerProvider.overrideWithValue(&lifecycle),
        connectivityServiceProvider.overrideWithValue(connectivity),
        sourcesProvider.overrideWith([this](Ref&) -> QCoro::Task<QList<Source>> {
            // Counted before the hold, so a load that is kept waiting counts as well.
            ++sourceLoads;
            if (holdSources) {
                // Shared by the waiting load and the harness list, so the destructor can still
                // reach and fire it.
                auto release = std::make_shared<OneShotEvent>();
                heldSourceLoads.append(release);
                co_await *release;
            }
            // A copy: g++ 12 may move from a member named in co_return.
            const QList<Source> listed = sources;
            co_return listed;
        }),
        currentProfileProvider.overrideWith([this](Ref&) -> QCoro::Task<Profile> {
            if (!profileId)
                throw std::runtime_error("No profile selected");
            co_return Profile::fromJson(QJsonObject{
                {QStringLiteral("id"), *profileId},
                {QStringLiteral("name"), QStringLiteral("Ada")},
                {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")},
            });
        }),
        sourceGuideRefreshProvider.overrideWithValue([this](QString sourceId, QString,
                                                            bool force) -> QCoro::Task<void> {
            // Written before the hook runs, so a refresh that the hook makes fail by throwing is
            // still listed.
            guideRefreshes << sourceId + (force ? QStringLiteral(" forced") : QStringLiteral(" unforced"));
            if (onGuideRefresh)
                onGuideRefresh(sourceId);
            co_return;
        }),
        bootSyncTriggerProvider.overrideWith([this](Ref&) -> QCoro::Task<bool> {
            ++bootSyncRuns;
            co_return true;
        }),
    };
    container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
}

ShellHarness::~ShellHarness() {
    // Gone before the held loads are released, so no living container takes their late results;
    // settle then lets them run while `sources`, which they read, still exists.
    container.reset();
    // A held load would otherwise wait forever, keeping its computation.
    for (const auto& release : std::as_const(heldSourceLoads))
        release->fire();
    settle();
}

void ShellHarness::settle() {
    // Repeated, since handling one event may queue the next. It does not wait for something still
    // on its way, such as a network reply; waitUntil is for that.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool ShellHarness::waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer guard;
    guard.start();
    while (!condition()) {
        // Ten seconds of real time; the virtual clock does not move here.
        if (guard.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void ShellHarness::advance(Clock::Duration by) {
    clock->advance(by);
    settle();
}

std::shared_ptr<Router> ShellHarness::makeRouter(const QString& initial) {
    // Captures nothing, so the router does not depend on the harness staying alive.
    return std::make_shared<Router>(initial, [] {
        RedirectContext context;
        context.disclaimer = DisclaimerGate::Accepted;
        context.signedIn = true;
        context.hasSources = true;
        context.canEnterDefaultProfile = true;
        return context;
    });
}

}  // namespace tavix::test
