/*
 * Loads the profile's custom category order from the API, derives one lookup by name and one by
 * id, and supplies the actions that change the order. Both lookups watch the loaded list, so
 * invalidating that list recomputes them. The actions work through callbacks on the container.
 */
#include "providers/category_order_providers.h"

#include "base/logging/console_log.h"
#include "core/api/http_client.h"
#include "core/api/offline_action_exception.h"
#include "core/api/path_segment.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/profile_providers.h"

namespace tavix {

namespace {

// Shared body of the two lookups, which differ only in the function that turns the entries into a
// map.
QCoro::Task<QHash<QString, qint64>> categoryOrderLookup(
    Ref& ref, QHash<QString, qint64> (*derive)(const QList<CategoryOrderEntry>&)) {
    auto waiting = ref.watchFuture(categoryOrdersProvider);
    const QList<CategoryOrderEntry> entries = co_await waiting;
    co_return derive(entries);
}

}  // namespace

const Provider<QList<CategoryOrderEntry>> categoryOrdersProvider(
    "categoryOrdersProvider",
    [](Ref& ref) -> QCoro::Task<QList<CategoryOrderEntry>> {
        const auto client = ref.watch(apiClientProvider);
        // Covers the profile, the request and the reading of the reply. If one of them fails, the
        // failure is logged and the result is an empty list, so the lookups are derived from no
        // entries instead of failing too.
        try {
            auto waiting = ref.watchFuture(currentProfileProvider);
            const Profile profile = co_await waiting;
            auto request =
                client->get(QStringLiteral("/profiles/%1/category-orders").arg(pathSegment(profile.id())));
            const HttpResponse response = co_await request;
            co_return categoryOrdersFromReply(response.json);
        } catch (...) {
            diag("browse") << "category orders unavailable:" << describeError(std::current_exception());
        }
        co_return QList<CategoryOrderEntry>();
    },
    Lifetime::KeepAlive);

const Provider<QHash<QString, qint64>> categoryOrderByNameProvider(
    "categoryOrderByNameProvider", [](Ref& ref) { return categoryOrderLookup(ref, &categoryOrderByName); },
    Lifetime::KeepAlive);

const Provider<QHash<QString, qint64>> categoryOrderMapProvider(
    "categoryOrderMapProvider", [](Ref& ref) { return categoryOrderLookup(ref, &categoryOrderById); },
    Lifetime::KeepAlive);

const ValueProvider<std::shared_ptr<CategoryOrderActions>> categoryOrderActionsProvider(
    "categoryOrderActionsProvider", [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        CategoryOrderActions::Dependencies deps;
        // Watched, so a new client leads to a new actions object. The callbacks below read their
        // holders at the time of the call.
        deps.api = ref.watch(apiClientProvider);
        deps.assertHealthy = [container] { assertApiHealthy(container->read(isApiDegradedProvider)); };
        // Resolved for each call, so after a profile switch the same actions object works on the
        // new profile. It waits if the profile is still loading.
        deps.profileId = [container]() -> QCoro::Task<QString> {
            auto waiting = container->future(currentProfileProvider);
            const Profile profile = co_await waiting;
            co_return profile.id();
        };
        deps.clearResponseCache = [container]() -> QCoro::Task<void> {
            const auto cache = container->read(cacheServiceProvider);
            auto clearing = cache->clear();
            co_await clearing;
        };
        deps.invalidate = [container] { invalidateAfterCategoryOrderChange(*container); };
        return std::make_shared<CategoryOrderActions>(std::move(deps));
    });

}  // namespace tavix
