#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/state/providers.h"
#include "core/sources/active_sync_progress_notifier.h"
#include "core/sources/boot_sync_state_notifier.h"
#include "core/sources/source_actions.h"
#include "core/sources/source_stats.h"
#include "core/sources/source_sync_controller.h"
#include "core/sources/source_sync_runner.h"
#include "models/source.h"
#include "models/xtream_account_info.h"

namespace tavix {

// ---- the source list ----------------------------------------------------------------

// The current profile's sources from the backend, persisted per profile in the
// secure store; when the backend cannot be reached the persisted copy stands in.
extern const Provider<QList<Source>> sourcesProvider;
// Every source of the account (all profiles), stale-while-revalidate.
extern const Provider<QList<Source>> userSourcesProvider;
// More than one active source.
extern const ValueProvider<bool> hasMultipleSourcesProvider;
// Name of every source by id.
extern const ValueProvider<QHash<QString, QString>> sourceNameMapProvider;
// "id:catalog_version" of the active sources, sorted and joined with "|"; the
// catalogue holders of other features watch it.
extern const ValueProvider<QString> sourceSignatureProvider;
// Some source reports a content sync, or TMDB matching before its first match.
extern const ValueProvider<bool> anySourceActivelySyncingProvider;
// While a backend sync runs, reloads the source list from the network every
// 1.5 s. Watch it (the main shell, a settings source tile) to start it.
extern const ValueProvider<bool> sourcesPollingProvider;
inline constexpr std::chrono::milliseconds kSourcesPollInterval{1500};

extern const Family<QString, Provider<SourceStats>> localSourceStatsProvider;
extern const Family<QString, Provider<std::optional<QDateTime>>> deviceLastSyncedProvider;
extern const Family<QString, Provider<XtreamAccountInfo>> xtreamAccountInfoProvider;

// The sources at hand without waiting for the network: the list the holder
// has now, else the current profile's persisted copy, else none.
QCoro::Task<QList<Source>> resolveSourcesImmediately(ProviderContainer& container);

// ---- source operations and sync -----------------------------------------------------

// The sync engine as the source layer uses it: the coordinator's syncOne and
// the engine's progress events.
extern const ValueProvider<std::shared_ptr<SourceSyncRunner>> sourceSyncRunnerProvider;
// The guide refresh of one source through the programme-guide refresher
// (`force` skips its six-hour rule).
using SourceGuideRefresh = std::function<QCoro::Task<void>(QString sourceId, QString profileId, bool force)>;
extern const ValueProvider<SourceGuideRefresh> sourceGuideRefreshProvider;
// The operations on the current profile's sources; fails for a malformed
// profile id ("Invalid profile id: \"…\"").
extern const Provider<std::shared_ptr<SourceActions>> sourceActionsProvider;
extern const NotifierProvider<ActiveSyncProgressNotifier> activeSyncProgressProvider;
extern const Family<QString, ValueProvider<std::optional<SyncProgress>>> activeSyncForSourceProvider;
extern const ValueProvider<std::shared_ptr<SourceSyncController>> sourceSyncControllerProvider;

// ---- boot sync --------------------------------------------------------------------

// Lives for the app run; reset at every sign-out.
extern const NotifierProvider<BootSyncStateNotifier> bootSyncStateProvider;
// Computing it runs the boot sync once; completes when run() returns.
extern const Provider<bool> bootSyncTriggerProvider;
// False only while a gate run is in progress.
extern const ValueProvider<bool> bootSyncCompletedProvider;

// ---- what a catalogue change recomputes ---------------------------------------------

// Holders of other features register how they are recomputed, under their
// holder name (a family invalidates every member), once at start.
void registerCatalogueHolder(const QString& name, std::function<void(ProviderContainer&)> invalidate);
void registerCatalogueHolder(const ProviderBase& holder);

// The holders a catalogue change found by the freshness check recomputes, in order.
QStringList catalogueHoldersAfterExternalSync();
// The catalogue's own views (rows, lists, recommendations) that reload after
// the catalogue changed.
QStringList catalogueViewHolders();
// The holders a boot-sync run with a success recomputes, in order.
QStringList catalogueHoldersAfterBootSync();
// Names in those lists whose holders the app does not have yet; every other
// name must be registered (an unknown one is reported, not skipped quietly).
QStringList catalogueHoldersNotBuiltYet();
// Invalidates the named holders in order: sourcesProvider here, the others
// when registered. A failing one does not stop the rest.
QList<std::function<void()>> catalogueInvalidations(ProviderContainer& container, const QStringList& names);
void invalidateAfterBootSync(ProviderContainer& container);

// The freshness check of the app-level watcher, for the current profile and list.
QCoro::Task<void> checkCatalogueFreshness(ProviderContainer& container, std::function<bool()> isViewAlive,
                                          QString profileId, QList<Source> sources);

}  // namespace tavix
