/*
 * Keeps preferences in a map that each change edits before its task reports the outcome, so a
 * reported failure does not roll the edit back.
 */
#include "base/storage/memory_preference_store.h"

namespace tavix {

MemoryPreferenceStore::MemoryPreferenceStore(QObject* parent) : QObject(parent) {}

MemoryPreferenceStore::MemoryPreferenceStore(const QMap<QString, QString>& initial, QObject* parent)
    : QObject(parent), m_values(initial) {}

std::optional<QString> MemoryPreferenceStore::getString(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QStringList MemoryPreferenceStore::keys() const {
    return m_values.keys();
}

QCoro::Task<bool> MemoryPreferenceStore::setString(const QString& key, const QString& value) {
    // QCoro tasks start eagerly and nothing here suspends, so the map is already changed when the
    // call returns.
    m_values.insert(key, value);
    co_return !m_writesFail;
}

QCoro::Task<bool> MemoryPreferenceStore::remove(const QString& key) {
    m_values.remove(key);
    co_return !m_writesFail;
}

QCoro::Task<bool> MemoryPreferenceStore::clear(const QStringList& keep) {
    // With keep holding only "a", entries "a" and "b" shrink to "a"; an empty keep removes
    // everything.
    m_values.removeIf([&keep](const auto& entry) { return !keep.contains(entry.key()); });
    co_return !m_writesFail;
}

}  // namespace tavix
