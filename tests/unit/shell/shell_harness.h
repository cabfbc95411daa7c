#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "base/platform/platform_services.h"
#include "base/state/providers.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/router/router.h"
#include "core/sources/one_shot_event.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "models/profile.h"
#include "models/source.h"

namespace tavix::test {

// A connectivity monitor the test switches.
class SwitchableConnectivity : public ConnectivityService {
public:
    bool isOnline() const override { return m_online; }
    void subscribe(QObject* context, std::function<void(bool)> onChange) override;
    void set(bool online);

private:
    bool m_online = true;
    QList<QPair<QPointer<QObject>, std::function<void(bool)>>> m_listeners;
};

// A source as the backend lists it; `fields` overrides any key.
Source makeSource(const QString& id, const QJsonObject& fields = {});
// A source whose content sync runs, with progress stamped at `progressAt`.
Source syncingSource(const QString& id, const QDateTime& progressAt);

// The root's world: a container on virtual time over a FakeBackend, with
// in-memory stores, a catalogue folder of its own, the lifecycle tracker and
// connectivity monitor of the test, and the source list, current profile,
// guide refresh and boot-sync trigger answered by the test.
struct ShellHarness {
    // `secureStore` stands for the keychain; the in-memory `secrets` without one.
    explicit ShellHarness(std::shared_ptr<SecureStore> secureStore = nullptr);
    ~ShellHarness();

    // Lets queued work (after-frame calls, replies) run.
    static void settle();
    // Runs the event loop until `condition` holds; false when it never does
    // (a guard against hanging, not a measure of time).
    static bool waitUntil(const std::function<bool()>& condition);
    // Moves virtual time forward and lets what it started run.
    void advance(Clock::Duration by);

    // A router on `initial` whose rules let every page through.
    std::shared_ptr<Router> makeRouter(const QString& initial = QStringLiteral("/home"));

    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fakes::FakeBackend backend{clock};
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppLifecycleTracker lifecycle;
    std::shared_ptr<SwitchableConnectivity> connectivity = std::make_shared<SwitchableConnectivity>();

    // What the source list holder answers; each computation is counted.
    QList<Source> sources;
    int sourceLoads = 0;
    // Keeps every load of the list waiting (a list that never arrives).
    bool holdSources = false;
    // One per held load; the harness lets them end when it goes.
    QList<std::shared_ptr<OneShotEvent>> heldSourceLoads;
    // The current profile's id; none makes the profile holder fail.
    std::optional<QString> profileId = QStringLiteral("0d9a3f0e-5a7c-4c59-9f3a-2b0c1d4e5f60");
    // "<source id> forced" or "<source id> unforced", per guide refresh.
    QStringList guideRefreshes;
    std::function<void(const QString& sourceId)> onGuideRefresh;
    int bootSyncRuns = 0;

    std::unique_ptr<ProviderContainer> container;
};

}  // namespace tavix::test
