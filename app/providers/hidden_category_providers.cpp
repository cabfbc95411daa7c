/*
 * Loads the current profile's hidden categories and derives the id, name and local id sets from
 * that one list, so a reload of the list reaches each of them through its watch. The local ids
 * lead on to the hidden channels through the local category repository. A failed backend read
 * counts as nothing hidden all the way down this chain. Apart from it stand the category list for
 * the pickers and the actions object, which changes the hidden state and invalidates what depends
 * on it.
 */
#include "providers/hidden_category_providers.h"

#include <algorithm>

#include "base/logging/console_log.h"
#include "core/api/http_client.h"
#include "core/api/offline_action_exception.h"
#include "core/api/path_segment.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/cache_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// Shared by the three derived sets, which differ only in the function passed as `derive`. The list
// is watched, so the set is computed again when the list changes.
QCoro::Task<QSet<QString>> hiddenSetOf(Ref& ref, QSet<QString> (*derive)(const QList<HiddenCategoryInfo>&)) {
    auto waiting = ref.watchFuture(hiddenCategoriesProvider);
    const QList<HiddenCategoryInfo> hidden = co_await waiting;
    co_return derive(hidden);
}

// Asks the container rather than a Ref because the actions call it long after their provider was
// built. Each call yields the profile current at that time.
QCoro::Task<QString> hiddenActionsProfileId(ProviderContainer* container) {
    auto waiting = container->future(currentProfileProvider);
    const Profile profile = co_await waiting;
    co_return profile.id();
}

}  // namespace

const Provider<QList<HiddenCategoryInfo>> hiddenCategoriesProvider(
    "hiddenCategoriesProvider",
    [](Ref& ref) -> QCoro::Task<QList<HiddenCategoryInfo>> {
        const auto client = ref.watch(apiClientProvider);
        try {
            // The profile wait sits inside the try as well, so a profile that can't be loaded also
            // ends in the empty list and not in an error.
            auto waiting = ref.watchFuture(currentProfileProvider);
            const Profile profile = co_await waiting;
            auto request =
                client->get(QStringLiteral("/profiles/%1/hidden-categories").arg(pathSegment(profile.id())));
            const HttpResponse response = co_await request;
            co_return hiddenCategoriesFromReply(response.json);
        } catch (...) {
            diag("browse") << "hidden categories unavailable:" << describeError(std::current_exception());
        }
        co_return QList<HiddenCategoryInfo>();
    },
    Lifetime::KeepAlive);

const Provider<QSet<QString>> hiddenCategoryIdsProvider(
    "hiddenCategoryIdsProvider", [](Ref& ref) { return hiddenSetOf(ref, &hiddenCategoryIdsOf); },
    Lifetime::KeepAlive);

const Provider<QSet<QString>> hiddenCategoryNamesProvider(
    "hiddenCategoryNamesProvider", [](Ref& ref) { return hiddenSetOf(ref, &hiddenCategoryNamesOf); },
    Lifetime::KeepAlive);

const Provider<QSet<QString>> hiddenCategoryLocalIdsProvider(
    "hiddenCategoryLocalIdsProvider", [](Ref& ref) { return hiddenSetOf(ref, &hiddenCategoryLocalIdsOf); },
    Lifetime::KeepAlive);

const Provider<QSet<QString>> hiddenChannelIdsProvider(
    "hiddenChannelIdsProvider",
    [](Ref& ref) -> QCoro::Task<QSet<QString>> {
        // Read, not watched: only a change of the hidden local ids should start this lookup again.
        const auto categories = ref.read(localCategoryRepositoryProvider);
        QSet<QString> localIds;
        try {
            auto waiting = ref.watchFuture(hiddenCategoryLocalIdsProvider);
            localIds = co_await waiting;
        } catch (...) {
            co_return QSet<QString>();
        }
        // Nothing hidden needs no database query.
        if (localIds.isEmpty())
            co_return QSet<QString>();
        // Outside the try above: a failing database read reaches the watchers as an error, unlike
        // a failure of the hidden ids.
        auto reading = categories->getChannelIdsByCategoryIds(localIds);
        co_return co_await reading;
    },
    Lifetime::KeepAlive);

const ValueProvider<QSet<QString>> knownHiddenChannelIdsProvider(
    "knownHiddenChannelIdsProvider", [](Ref& ref) {
        const AsyncValue<QSet<QString>> state = ref.watch(hiddenChannelIdsProvider);
        return state.valueOrNull().value_or(QSet<QString>());
    });

const Provider<QList<CategorySummary>> allCategoriesProvider(
    "allCategoriesProvider",
    [](Ref& ref) -> QCoro::Task<QList<CategorySummary>> {
        ProviderContainer* container = &ref.container();
        // The value itself is not used; the watch makes the list load again when the signature
        // changes.
        ref.watch(sourceSignatureProvider);
        const auto categories = ref.read(localCategoryRepositoryProvider);
        auto resolving = resolveSourcesImmediately(*container);
        const QList<Source> sources = co_await resolving;
        QStringList ids;
        for (const Source& source : sources) {
            if (source.isActive())
                ids.append(source.id());
        }
        // Sorting makes the result independent of the order in which the sources arrive: for
        // sources b and a, the rows of a come first either way.
        std::sort(ids.begin(), ids.end());
        std::vector<QCoro::Task<std::vector<LocalCategory>>> reads;
        // A QCoro task starts running when it is created, so every source's read is requested
        // before the first one is awaited. The results are still collected in id order.
        for (const QString& id : ids)
            reads.push_back(categories->listBySource(id));
        QList<CategorySummary> summaries;
        QSet<QString> seen;
        for (auto& read : reads) {
            const std::vector<LocalCategory> rows = co_await read;
            for (const LocalCategory& row : rows) {
                // Two rows of source s1 with type live and name News share the key "s1|live|News";
                // the first is kept with its id and the second is skipped. The same name under
                // another type or source is an entry of its own.
                const QString key = row.sourceId + QLatin1Char('|') + row.type + QLatin1Char('|') + row.name;
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                summaries.append(CategorySummary{row.id, row.sourceId, row.name, row.type});
            }
        }
        co_return summaries;
    },
    Lifetime::KeepAlive);

const ValueProvider<std::shared_ptr<HiddenCategoryActions>> hiddenCategoryActionsProvider(
    "hiddenCategoryActionsProvider", [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        HiddenCategoryActions::Dependencies deps;
        // Watched, so a new client brings a new actions object. The callbacks below read through
        // the container at each call and need no rebuild.
        deps.api = ref.watch(apiClientProvider);
        deps.assertHealthy = [container] { assertApiHealthy(container->read(isApiDegradedProvider)); };
        deps.profileId = [container] { return hiddenActionsProfileId(container); };
        deps.allCategories = [container]() -> QCoro::Task<QList<CategorySummary>> {
            auto waiting = container->future(allCategoriesProvider);
            co_return co_await waiting;
        };
        deps.clearResponseCache = [container]() -> QCoro::Task<void> {
            const auto cache = container->read(cacheServiceProvider);
            auto clearing = cache->clear();
            co_await clearing;
        };
        deps.invalidate = [container] { invalidateAfterHiddenCategoriesChange(*container); };
        return std::make_shared<HiddenCategoryActions>(std::move(deps));
    });

// A sync, a foreground return or a sign-in reloads the hidden sets by these
// names; an account change drops them.
const bool kHiddenCategoryHoldersRegistered = [] {
    // Runs during static initialisation. The holders are defined above in the same file and so are
    // already constructed here. knownHiddenChannelIdsProvider is left out because it follows
    // hiddenChannelIdsProvider through its watch.
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &hiddenCategoriesProvider, &hiddenCategoryIdsProvider, &hiddenCategoryLocalIdsProvider,
             &hiddenCategoryNamesProvider, &hiddenChannelIdsProvider, &allCategoriesProvider}) {
        registerCatalogueHolder(*holder);
        addAccountBoundHolder(*holder);
    }
    return true;
}();

}  // namespace tavix
