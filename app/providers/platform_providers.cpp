/*
 * Loads the platform list for each key and keeps the user's hidden set and order of the platform
 * cards. The list waits, then fetches for the current profile through the cache-backed request.
 * The preferences are restored from two stored strings of ids, and each edit that changes them
 * builds a new value from the current one, or the default on reset, and ends in persist, which
 * publishes it before storing both parts.
 */
#include "providers/platform_providers.h"

#include <chrono>

#include "base/time/clock.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/auth/token_storage.h"
#include "core/catalogue/platform_names.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/core_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "providers/swr.h"

namespace tavix {

namespace {

// The tab's own rows load first; the platform strip is an extra.
constexpr std::chrono::seconds kPlatformListDelay(2);

}  // namespace

const Family<PlatformListKey, Provider<QList<PlatformProvider>>> platformProvidersProvider(
    "platformProvidersProvider",
    [](Ref& ref, const PlatformListKey& key) -> QCoro::Task<QList<PlatformProvider>> {
        const auto clock = ref.read(clockProvider);
        // The pause stands before the first watch, so a profile switch during it does not restart
        // the computation; the profile is taken afterwards.
        auto pausing = clock->sleep(kPlatformListDelay);
        co_await pausing;
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        const auto client = ref.watch(apiClientProvider);
        QMap<QString, QString> query{{QStringLiteral("country"), key.country}};
        // A key with type live and country FR sends both entries; without a type only the country
        // is sent.
        if (key.channelType)
            query.insert(QStringLiteral("type"), *key.channelType);
        auto fetching =
            swr(ref, client, QStringLiteral("/profiles/%1/providers").arg(pathSegment(profile.id())), query);
        const HttpResponse answer = co_await fetching;
        co_return deduplicateProviders(platformProvidersFromReply(answer.json));
    },
    Lifetime::KeepAlive);

// The storage is read, not watched, because persist publishes each new value itself. A string that
// was not stored reaches parseIds as an empty optional.
QCoro::Task<PlatformPreferences> PlatformPreferencesNotifier::build(Ref& ref) {
    const auto tokens = ref.read(tokenStorageProvider);
    auto readingHidden = tokens->getHiddenPlatforms();
    const std::optional<QString> hidden = co_await readingHidden;
    auto readingOrder = tokens->getPlatformOrder();
    const std::optional<QString> order = co_await readingOrder;
    co_return PlatformPreferences(parseIds(hidden), parseIds(order));
}

QCoro::Task<void> PlatformPreferencesNotifier::toggle(qint64 id) {
    if (current().isHidden(id)) {
        auto showing = show(id);
        co_await showing;
    } else {
        auto hiding = hide(id);
        co_await hiding;
    }
}

QCoro::Task<void> PlatformPreferencesNotifier::hide(qint64 id) {
    const PlatformPreferences preferences = current();
    // An id already hidden ends here, so nothing is written and no duplicate is added. Hiding 5
    // with 3 and 7 hidden stores 3, 7, 5.
    if (preferences.isHidden(id))
        co_return;
    QList<qint64> hidden = preferences.hiddenIds();
    hidden.append(id);
    auto persisting = persist(preferences.copyWith(hidden));
    co_await persisting;
}

QCoro::Task<void> PlatformPreferencesNotifier::show(qint64 id) {
    const PlatformPreferences preferences = current();
    if (!preferences.isHidden(id))
        co_return;
    QList<qint64> hidden = preferences.hiddenIds();
    // Removes every occurrence, so a stored list of 5, 3, 5 becomes 3 when 5 is shown again.
    hidden.removeAll(id);
    auto persisting = persist(preferences.copyWith(hidden));
    co_await persisting;
}

// Both indexes refer to the list passed in, and the result replaces the whole stored order.
QCoro::Task<void> PlatformPreferencesNotifier::reorder(QList<qint64> ids, int oldIndex, int newIndex) {
    auto ordering = setOrder(reorderIds(std::move(ids), oldIndex, newIndex));
    co_await ordering;
}

QCoro::Task<void> PlatformPreferencesNotifier::setOrder(QList<qint64> ids) {
    // The empty first argument passes no new hidden list, so only the order is replaced.
    auto persisting = persist(current().copyWith(std::nullopt, std::move(ids)));
    co_await persisting;
}

// Goes through persist like the other edits, so the stored strings are overwritten with those of a
// default value.
QCoro::Task<void> PlatformPreferencesNotifier::reset() {
    auto persisting = persist(PlatformPreferences());
    co_await persisting;
}

// Taken by value: the coroutine frame keeps its own copy, which the second write still needs after
// the first await.
QCoro::Task<void> PlatformPreferencesNotifier::persist(PlatformPreferences preferences) {
    // The cards and the sheet rebuild at once; the writes follow.
    const auto tokens = m_container->read(tokenStorageProvider);
    publish(preferences);
    auto writingHidden = tokens->saveHiddenPlatforms(joinIds(preferences.hiddenIds()));
    co_await writingHidden;
    auto writingOrder = tokens->savePlatformOrder(joinIds(preferences.order()));
    co_await writingOrder;
}

const AsyncNotifierProvider<PlatformPreferencesNotifier> platformPreferencesProvider(
    "platformPreferencesProvider",
    [](Ref& ref) { return std::make_unique<PlatformPreferencesNotifier>(ref.container()); },
    Lifetime::KeepAlive);

// The boot sync and the end of TMDB matching reload every platform list by
// this name.
const bool kPlatformHoldersRegistered = [] {
    // One name stands for the whole family, so the callback invalidates the list of every key at
    // once.
    registerCatalogueHolder(QStringLiteral("platformProvidersProvider"), [](ProviderContainer& container) {
        platformProvidersProvider.invalidateAll(container);
    });
    return true;
}();

}  // namespace tavix
