/*
 * Starts guide refreshes and invalidates the holders behind the live lists. The two invalidators
 * nest: the wider one calls the narrower and adds the plain category pages, so a holder added to
 * the narrower one is covered by both.
 */
#include "providers/live_refresh.h"

#include "core/epg/local_epg_refresh_service.h"
#include "core/guide/guide_refresh.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/epg_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

void kickActiveGuideRefresh(ProviderContainer& container, const QString& tag) {
    // Profile and sources are taken as they stand, without waiting; one that has no value yet goes
    // on as an empty optional.
    const AsyncValue<Profile> profile = container.read(currentProfileProvider);
    const AsyncValue<QList<Source>> sources = container.read(sourcesProvider);
    // The callback below shares ownership of the service, which therefore lives as long as the
    // callback does.
    const std::shared_ptr<LocalEpgRefreshService> service = container.read(localEpgRefreshServiceProvider);
    kickGuideNetworkRefresh(
        profile.valueOrNull() ? std::optional<QString>(profile.valueOrNull()->id()) : std::nullopt,
        sources.valueOrNull(),
        [service](QString sourceId, QString profileId) {
            return service->refreshIfNeeded(std::move(sourceId), std::move(profileId));
        },
        tag);
}

void invalidateLiveLists(ProviderContainer& container) {
    container.invalidate(liveCatalogueProvider);
    container.invalidate(mergedLiveCatalogueProvider);
    mergedLiveCategoryPageProvider.invalidateAll(container);
}

void invalidateLiveCatalogueHolders(ProviderContainer& container) {
    invalidateLiveLists(container);
    categoryPageProvider.invalidateAll(container);
}

}  // namespace tavix
