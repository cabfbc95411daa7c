/*
 * Keeps secrets in a hash in memory. The coroutine forms hand their work to the synchronous ones
 * and finish without suspending, so both forms see a change at once.
 */
#include "base/storage/memory_secure_store.h"

namespace tavix {

MemorySecureStore::MemorySecureStore(QObject* parent) : QObject(parent) {}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(const QString& key) {
    co_return value(key);
}

QCoro::Task<void> MemorySecureStore::write(const QString& key, const QString& value) {
    setValue(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStore::remove(const QString& key) {
    removeValue(key);
    co_return;
}

std::optional<QString> MemorySecureStore::value(const QString& key) const {
    const auto it = m_values.constFind(key);
    // An absent key gives nullopt, while a stored empty string comes back as a value.
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void MemorySecureStore::setValue(const QString& key, const QString& value) {
    m_values.insert(key, value);
}

void MemorySecureStore::removeValue(const QString& key) {
    m_values.remove(key);
}

}  // namespace tavix
