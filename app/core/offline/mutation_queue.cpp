/*
 * Stores the pending writes as one JSON array under a single preference key, read and rewritten as
 * a whole for each change. read() and write() take no lock themselves: their callers hold it from
 * the read to the write, so that two changes cannot overwrite each other. A drain sends from a
 * snapshot without the lock, then takes it to remove the handled entries from whatever is stored
 * by then.
 */
#include "core/offline/mutation_queue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "base/storage/preference_store.h"
#include "core/api/http_client.h"

namespace tavix {

MutationQueue::MutationQueue(std::shared_ptr<PreferenceStore> preferences)
    : m_preferences(std::move(preferences)) {}

// One entry that cannot be read discards the whole list, including the good entries before it. The
// caller must hold the lock, since this may remove the key.
QCoro::Task<QList<PendingMutation>> MutationQueue::read() {
    const auto stored = m_preferences->getString(QLatin1String(kKey));
    if (!stored || stored->isEmpty())
        co_return QList<PendingMutation>();
    QList<PendingMutation> result;
    bool readable = true;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        readable = false;
    } else {
        for (const QJsonValue& value : document.array()) {
            const auto entry = value.isObject() ? PendingMutation::fromJson(value.toObject()) : std::nullopt;
            if (!entry) {
                readable = false;
                break;
            }
            result.append(*entry);
        }
    }
    if (!readable) {
        auto removing = m_preferences->remove(QLatin1String(kKey));
        co_await removing;
        co_return QList<PendingMutation>();
    }
    co_return result;
}

QCoro::Task<void> MutationQueue::write(QList<PendingMutation> entries) {
    if (entries.isEmpty()) {
        auto removing = m_preferences->remove(QLatin1String(kKey));
        co_await removing;
        co_return;
    }
    // The oldest entries give way: with 501 entries the first is dropped and the newest 500 are
    // stored.
    if (entries.size() > kMaxEntries)
        entries = entries.mid(entries.size() - kMaxEntries);
    QJsonArray array;
    for (const auto& entry : entries)
        array.append(entry.toJson());
    const QString text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    auto storing = m_preferences->setString(QLatin1String(kKey), text);
    co_await storing;
}

QCoro::Task<QList<PendingMutation>> MutationQueue::entries() {
    auto release = co_await m_lock.acquire();
    try {
        auto reading = read();
        auto result = co_await reading;
        release();
        co_return result;
    } catch (...) {
        release();
        throw;
    }
}

QCoro::Task<void> MutationQueue::enqueue(PendingMutation entry) {
    auto release = co_await m_lock.acquire();
    try {
        auto reading = read();
        QList<PendingMutation> queue = co_await reading;
        // The replacement goes to the end, not to the old entry's place: with A and B queued, a
        // new A gives B, A. Entries without a key are never replaced.
        if (entry.dedupeKey) {
            queue.removeIf(
                [&entry](const PendingMutation& queued) { return queued.dedupeKey == entry.dedupeKey; });
        }
        queue.append(entry);
        auto writing = write(queue);
        co_await writing;
    } catch (...) {
        release();
        throw;
    }
    release();
}

QCoro::Task<void> MutationQueue::clear() {
    auto release = co_await m_lock.acquire();
    try {
        auto removing = m_preferences->remove(QLatin1String(kKey));
        co_await removing;
    } catch (...) {
        release();
        throw;
    }
    release();
}

QCoro::Task<int> MutationQueue::drain(std::shared_ptr<HttpClient> client) {
    // entries() takes and releases the lock by itself, so enqueue() and clear() need not wait for
    // the network while the loop below sends.
    auto snapshot = entries();
    const QList<PendingMutation> queue = co_await snapshot;
    if (queue.isEmpty())
        co_return 0;

    int sent = 0;
    // Holds the ids that may leave the queue, sent or refused. A success, then a 404, then a 503
    // give two ids here but a count of 1, and the third entry stays queued with all after it.
    QSet<QString> handled;
    for (const PendingMutation& entry : queue) {
        HttpRequest request;
        request.method = entry.method.toUtf8();
        request.path = entry.path;
        if (entry.body)
            request.setJsonBody(*entry.body);
        try {
            auto sending = client->send(request);
            co_await sending;
            handled.insert(entry.id);
            ++sent;
        } catch (const RequestError& error) {
            const auto status = error.status();
            if (status && *status >= 400 && *status <= 499 && *status != 401 && *status != 408) {
                handled.insert(entry.id);
                continue;
            }
            // Stopping instead of skipping keeps the order: no later write is sent ahead of one
            // that may still succeed. A failure without a status ends here too.
            break;
        } catch (...) {
            break;
        }
    }

    auto release = co_await m_lock.acquire();
    try {
        auto reading = read();
        QList<PendingMutation> current = co_await reading;
        // Entries are matched by id and not by position, because the list may have been cleared,
        // trimmed or added to during the sending.
        current.removeIf([&handled](const PendingMutation& queued) { return handled.contains(queued.id); });
        auto writing = write(current);
        co_await writing;
    } catch (...) {
        release();
        throw;
    }
    release();
    co_return sent;
}

}  // namespace tavix
