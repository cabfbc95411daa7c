#pragma once

#include <QHash>
#include <QObject>

#include "base/storage/memory_secure_store.h"
#include "base/storage/secure_store.h"

namespace tavix {

// Secrets in the system keychain (Secret Service or KWallet) through QtKeychain.
//
// When the keychain turns out to be unusable (no session bus, no keyring
// service, access refused, …) the store says so once on the console and keeps
// secrets in memory for the rest of the run. Every write also lands in memory,
// so nothing written before that switch is lost. Secrets never go to a plain
// file: QtKeychain's own file fallback stays off.
class KeychainSecureStore : public QObject, public SecureStore {
    Q_OBJECT
    Q_INTERFACES(tavix::SecureStore)
public:
    explicit KeychainSecureStore(const QString& service = QStringLiteral("Tavix Player"),
                                 QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<void> write(const QString& key, const QString& value) override;
    QCoro::Task<void> remove(const QString& key) override;

    QString service() const { return m_service; }
    // True once the store has given up on the keychain for this run.
    bool usesMemoryOnly() const { return m_memoryOnly; }

    // Until release(), keychain work waits: writes and removals land in
    // memory at once, and a read answers once the keychain does. The keychain's
    // first use can start a session bus on demand and open the backend's
    // library on the event loop's thread, which the app's first frame must not
    // wait for. A store never held works at once.
    void hold();
    void release();
    bool isHeld() const { return m_held; }

Q_SIGNALS:
    void released();

private:
    QCoro::Task<void> untilReleased();
    // Marks a change of `key` in flight and waits for the release: false when
    // the keychain is not to be asked after all (the store went away, or it
    // has given up on the keychain meanwhile).
    QCoro::Task<bool> startChange(QString key);

    void giveUpKeychain(const QString& reason);
    void beginChange(const QString& key);
    void endChange(const QString& key);

    QString m_service;
    // Copy of every secret known in this run: what was written, and what the
    // keychain answered for keys with no change in flight.
    MemorySecureStore m_memory;
    QHash<QString, int> m_changesInFlight;
    bool m_memoryOnly = false;
    bool m_held = false;
};

}  // namespace tavix
