/*
 * Builds the guide refresh service from the app's shared objects and gives it callbacks for a
 * source's credentials, its guide address and the work after a refresh. The address and follow-up
 * callbacks ask the container when they run, so they see the source list of that moment, not the
 * one from when the service was built.
 */
#include "providers/epg_providers.h"

#include <QDir>

#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/source_providers.h"
#include "providers/xtream_providers.h"

namespace tavix {

namespace {
// Inside the data folder, beside the response and image caches.
constexpr auto kGuideSpoolFolderName = "guide_spool";
}  // namespace

// The names must equal those the catalogue providers were created with, since they are passed on
// as text.
QStringList holdersReloadedAfterGuideRefresh() {
    return {QStringLiteral("liveCatalogueProvider"), QStringLiteral("mergedLiveCatalogueProvider")};
}

const ValueProvider<std::shared_ptr<LocalEpgRefreshService>> localEpgRefreshServiceProvider(
    "localEpgRefreshServiceProvider", [](Ref& ref) {
        // The callbacks outlive this build call, so they capture the container rather than the
        // Ref. The container must outlive the service.
        ProviderContainer* container = &ref.container();
        LocalEpgRefreshService::Dependencies deps;
        deps.database = ref.watch(appDatabaseProvider);
        deps.repository = ref.watch(localEpgRepositoryProvider);
        deps.httpClient = ref.watch(providerHttpClientProvider);
        deps.preferences = ref.watch(preferenceStoreProvider);
        deps.clock = ref.watch(clockProvider);
        deps.maxUnpackedBytes = ref.watch(appConfigProvider).epgMaxBytes;
        deps.spoolFolder =
            QDir(ref.watch(appConfigProvider).dataDir).filePath(QLatin1String(kGuideSpoolFolderName));

        const std::shared_ptr<XtreamUrlBuilder> urls = ref.watch(xtreamUrlBuilderProvider);
        deps.credentials = [urls](QString profileId, QString sourceId) {
            return urls->getCredentials(std::move(profileId), std::move(sourceId));
        };
        deps.guideAddress = [container](QString sourceId) -> QCoro::Task<std::optional<QString>> {
            QList<Source> sources;
            // A source list that fails to load gives the same answer as an unknown source id: no
            // address, and no error for the refresher.
            try {
                auto list = container->future(sourcesProvider);
                sources = co_await list;
            } catch (...) {
                co_return std::nullopt;
            }
            for (const Source& source : std::as_const(sources)) {
                if (source.id() == sourceId)
                    co_return source.epgUrl();
            }
            co_return std::nullopt;
        };
        deps.afterRefresh = [container]() -> QCoro::Task<void> {
            for (const auto& invalidate :
                 catalogueInvalidations(*container, holdersReloadedAfterGuideRefresh()))
                invalidate();
            // Nothing is awaited here; this statement is what makes the lambda a coroutine that
            // can return a Task.
            co_return;
        };
        return std::make_shared<LocalEpgRefreshService>(std::move(deps));
    });

}  // namespace tavix
