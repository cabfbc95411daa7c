#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

// Store for secrets (account tokens, service sign-in tokens). Values never reach
// a plain file: the system keychain holds them, or, where there is none, memory
// for the run only.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(const QString& key) = 0;
    virtual QCoro::Task<void> write(const QString& key, const QString& value) = 0;
    virtual QCoro::Task<void> remove(const QString& key) = 0;
};

}  // namespace tavix

Q_DECLARE_INTERFACE(tavix::SecureStore, "app.tavix.SecureStore/1")
