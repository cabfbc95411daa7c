/*
 * Holds one profile's recent searches as notifier state and writes each change to the storage.
 * loadFor() must have set a profile before add(), remove() or clear() does anything. Changes show
 * at once and are saved afterwards, and m_alive tells a read that outlives the object not to touch
 * it.
 */
#include "core/search/recent_searches_notifier.h"

#include "core/auth/token_storage.h"

namespace tavix {

RecentSearchesNotifier::RecentSearchesNotifier(std::shared_ptr<TokenStorage> storage)
    : StateNotifier(QStringList()), m_storage(std::move(storage)) {}

RecentSearchesNotifier::~RecentSearchesNotifier() {
    *m_alive = false;
}

QCoro::Task<void> RecentSearchesNotifier::loadFor(QString profileId) {
    // The id is set before the read starts, so asking again for the same profile starts no second
    // read, even while the first is running.
    if (m_profileId == profileId)
        co_return;
    m_profileId = profileId;
    const auto alive = m_alive;
    const auto storage = m_storage;
    QStringList stored;
    try {
        auto reading = storage->getRecentSearches(profileId);
        stored = co_await reading;
    } catch (...) {
        // An unreadable store reads as no recent searches.
    }
    // A later switch wins over a read that finishes after it.
    if (!*alive || m_profileId != profileId)
        co_return;
    setState(stored);
}

QCoro::Task<void> RecentSearchesNotifier::add(QString query) {
    const QString entry = query.trimmed();
    if (entry.isEmpty() || !m_profileId)
        co_return;
    QStringList next{entry};
    // A repeated query moves to the front instead of appearing twice: adding "b" to [a, b] gives
    // [b, a].
    for (const QString& earlier : state()) {
        if (earlier != entry)
            next.append(earlier);
    }
    setState(next);
    const auto storage = m_storage;
    auto saving = storage->saveRecentSearches(*m_profileId, next);
    co_await saving;
}

QCoro::Task<void> RecentSearchesNotifier::remove(QString query) {
    if (!m_profileId)
        co_return;
    QStringList next = state();
    next.removeAll(query);
    setState(next);
    const auto storage = m_storage;
    auto saving = storage->saveRecentSearches(*m_profileId, next);
    co_await saving;
}

QCoro::Task<void> RecentSearchesNotifier::clear() {
    if (!m_profileId)
        co_return;
    setState(QStringList());
    const auto storage = m_storage;
    auto clearing = storage->clearRecentSearches(*m_profileId);
    co_await clearing;
}

}  // namespace tavix
