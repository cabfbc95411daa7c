#pragma once

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "base/state/providers.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/history/watch_next_service.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/sources/one_shot_event.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/time/manual_clock.h"
#include "models/source.h"

namespace tavix::test {

// A watch-next hook that writes down what it is handed.
class RecordingWatchNext : public WatchNextService {
public:
    QCoro::Task<void> syncFromHistory(QList<WatchHistoryItem> history) override;
    QCoro::Task<void> upsert(WatchNextEntry entry) override;
    QCoro::Task<void> remove(QString id) override;

    QList<QStringList> handed;
    QList<WatchNextEntry> upserted;
    QStringList removed;
};

// The history holders in a container over a FakeBackend (signed in, one
// profile), a real catalogue file, the profile's source list "A", virtual
// time, and a recording watch-next hook.
class HistoryHarness {
public:
    HistoryHarness();
    ~HistoryHarness();

    // Extra overrides replace the defaults of the same holder.
    void makeContainer(std::vector<ProviderOverride> extra = {});
    static void settle();

    // Catalogue rows written straight into the file.
    void addRow(const QString& id, const QString& sourceId, const QString& ref, const QString& type,
                const QString& name, std::optional<qint64> tmdbId = std::nullopt,
                std::optional<qint64> year = std::nullopt);

    fakes::FakeHistoryRoutes& routes() { return backend.history(); }
    QList<fakes::RecordedRequest> requests(const QString& path) const { return backend.requests(path); }
    QString historyPath() const { return QStringLiteral("/profiles/%1/history").arg(profileId); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fakes::FakeBackend backend{clock};
    QTemporaryDir dir;
    QString accountId;
    QString profileId;
    QList<Source> sources;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppLifecycleTracker lifecycle;
    std::shared_ptr<RecordingWatchNext> watchNext = std::make_shared<RecordingWatchNext>();
    std::unique_ptr<ProviderContainer> container;
};

Source makeSource(const QString& id);
// A backend channel object.
QJsonObject channelJson(const QString& id, const QString& type, std::optional<qint64> tmdbId = std::nullopt);
// A history row watched at `watchedAt` (ISO text).
QJsonObject historyRow(const QString& id, const QString& type, std::optional<qint64> tmdbId, qint64 progress,
                       qint64 duration, const QString& watchedAt);

}  // namespace tavix::test
