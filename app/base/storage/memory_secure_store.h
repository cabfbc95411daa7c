#pragma once

#include <QHash>
#include <QObject>

#include "base/storage/secure_store.h"

namespace tavix {

// Secrets kept in memory for the life of the object, never on disk. Serves
// tests, and the keychain store once no keychain is usable.
class MemorySecureStore : public QObject, public SecureStore {
    Q_OBJECT
    Q_INTERFACES(tavix::SecureStore)
public:
    explicit MemorySecureStore(QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<void> write(const QString& key, const QString& value) override;
    QCoro::Task<void> remove(const QString& key) override;

    // Synchronous forms of the above; the tasks complete at once anyway.
    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void removeValue(const QString& key);

private:
    QHash<QString, QString> m_values;
};

}  // namespace tavix
