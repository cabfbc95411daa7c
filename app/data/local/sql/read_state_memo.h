#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <utility>

#include "data/local/sql/sqlite_connection.h"

namespace tavix {

// Values a reader computes from the catalogue, kept for the state of the
// file they were computed in (SqliteConnection::readOnlyDataVersion): the
// same key on the same state is computed once, and any commit (a sync, a
// TMDB match) makes every kept value stale. On a connection that can write
// nothing is kept. Holds the last `capacity` keys used. Thread-safe.
template <typename Key, typename Value>
class ReadStateMemo {
public:
    explicit ReadStateMemo(size_t capacity) : m_capacity(capacity) {}

    // Call inside the read transaction (savepoint) of the statements that
    // use the value, so both see one state. `compute` returns a Value.
    template <typename Compute>
    std::shared_ptr<const Value> get(SqliteConnection& connection, const Key& key, Compute compute) {
        const std::optional<quint64> version = connection.readOnlyDataVersion();
        if (!version)
            return std::make_shared<const Value>(compute());
        {
            const std::lock_guard lock(m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->key == key && it->version == *version) {
                    m_entries.splice(m_entries.begin(), m_entries, it);
                    return m_entries.front().value;
                }
            }
        }
        auto value = std::make_shared<const Value>(compute());
        const std::lock_guard lock(m_mutex);
        m_entries.remove_if([&](const Entry& entry) { return entry.key == key; });
        m_entries.push_front(Entry{key, *version, value});
        while (m_entries.size() > m_capacity)
            m_entries.pop_back();
        return value;
    }

private:
    struct Entry {
        Key key;
        quint64 version = 0;
        std::shared_ptr<const Value> value;
    };
    const size_t m_capacity;
    std::mutex m_mutex;
    std::list<Entry> m_entries;  // most recently used first
};

}  // namespace tavix
