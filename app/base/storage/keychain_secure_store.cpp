#include "base/storage/keychain_secure_store.h"

#include "base/async/next_emission.h"
#include "base/logging/console_log.h"

#include <QDebug>
#include <QPointer>
#include <memory>

#include <qt6keychain/keychain.h>

namespace tavix {

namespace {

constexpr auto kKeychainTag = "secure_store";

QString errorName(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoError:
            return QStringLiteral("no error");
        case QKeychain::EntryNotFound:
            return QStringLiteral("entry not found");
        case QKeychain::CouldNotDeleteEntry:
            return QStringLiteral("could not delete entry");
        case QKeychain::AccessDeniedByUser:
            return QStringLiteral("access denied by the user");
        case QKeychain::AccessDenied:
            return QStringLiteral("access denied");
        case QKeychain::NoBackendAvailable:
            return QStringLiteral("no keychain service available");
        case QKeychain::NotImplemented:
            return QStringLiteral("not implemented");
        case QKeychain::OtherError:
            break;
    }
    return QStringLiteral("other error");
}

// QtKeychain's error texts describe the keychain (D-Bus errors, wallet
// names), never the secret, so they are safe to show.
QString describeFailure(const QKeychain::Job& job) {
    const QString detail = job.errorString().trimmed();
    return detail.isEmpty() ? errorName(job.error()) : errorName(job.error()) + QStringLiteral(": ") + detail;
}

// A job resumes its awaiting task from inside one of its own slots, so it is
// deleted once control is back in the event loop, not when the task ends.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename Job>
using JobHandle = std::unique_ptr<Job, DeleteLater>;

void prepare(QKeychain::Job& job, const QString& key) {
    job.setAutoDelete(false);
    // QtKeychain would otherwise be free to put the secret in a plain settings file.
    job.setInsecureFallback(false);
    job.setKey(key);
}

QCoro::Task<void> run(QKeychain::Job& job) {
    job.start();
    co_await nextEmission(&job, &QKeychain::Job::finished);
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(const QString& service, QObject* parent)
    : QObject(parent), m_service(service) {}

void KeychainSecureStore::hold() {
    m_held = true;
}

void KeychainSecureStore::release() {
    if (!m_held)
        return;
    m_held = false;
    Q_EMIT released();
}

QCoro::Task<void> KeychainSecureStore::untilReleased() {
    if (m_held)
        co_await nextEmission(this, &KeychainSecureStore::released);
}

QCoro::Task<bool> KeychainSecureStore::startChange(QString key) {
    const QPointer<KeychainSecureStore> self(this);
    beginChange(key);
    co_await untilReleased();
    if (!self)
        co_return false;
    if (m_memoryOnly) {
        endChange(key);
        co_return false;
    }
    co_return true;
}

// The tasks below copy their reference arguments before the first co_await:
// the caller's temporaries may be gone when they resume. After each await they
// check that the store still exists before touching it.

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(const QString& key) {
    if (m_memoryOnly)
        co_return m_memory.value(key);
    const QString name = key;
    const QPointer<KeychainSecureStore> self(this);
    co_await untilReleased();
    if (!self)
        co_return std::nullopt;
    // Written or removed meanwhile, or the keychain given up by another call.
    if (m_memoryOnly || m_changesInFlight.contains(name))
        co_return m_memory.value(name);
    const JobHandle<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    prepare(*job, name);
    co_await run(*job);

    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError) {
        const QString value = job->textData();
        if (self && !m_changesInFlight.contains(name))
            m_memory.setValue(name, value);
        co_return value;
    }
    if (error == QKeychain::EntryNotFound) {
        if (self && !m_changesInFlight.contains(name))
            m_memory.removeValue(name);
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    giveUpKeychain(describeFailure(*job));
    co_return m_memory.value(name);
}

QCoro::Task<void> KeychainSecureStore::write(const QString& key, const QString& value) {
    const QString name = key;
    m_memory.setValue(name, value);
    if (m_memoryOnly)
        co_return;
    const QPointer<KeychainSecureStore> self(this);
    const QString text = value;
    auto starting = startChange(name);
    if (!co_await starting)
        co_return;
    const JobHandle<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    prepare(*job, name);
    job->setTextData(text);
    co_await run(*job);

    if (!self)
        co_return;
    endChange(name);
    if (job->error() != QKeychain::NoError)
        giveUpKeychain(describeFailure(*job));
}

QCoro::Task<void> KeychainSecureStore::remove(const QString& key) {
    const QString name = key;
    m_memory.removeValue(name);
    if (m_memoryOnly)
        co_return;
    const QPointer<KeychainSecureStore> self(this);
    auto starting = startChange(name);
    if (!co_await starting)
        co_return;
    const JobHandle<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    prepare(*job, name);
    co_await run(*job);

    if (!self)
        co_return;
    endChange(name);
    const QKeychain::Error error = job->error();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
        giveUpKeychain(describeFailure(*job));
    }
}

void KeychainSecureStore::giveUpKeychain(const QString& reason) {
    if (m_memoryOnly)
        return;
    // Any failure other than a missing item leaves the keychain's state unknown
    // (a write or delete may not have happened), so it is not used again this
    // run; memory already holds every change made so far.
    m_memoryOnly = true;
    diagWarning(kKeychainTag) << "the system keychain cannot be used (" + reason + ");"
                              << "sign-in data is kept in memory until the app quits";
}

void KeychainSecureStore::beginChange(const QString& key) {
    ++m_changesInFlight[key];
}

void KeychainSecureStore::endChange(const QString& key) {
    const auto it = m_changesInFlight.find(key);
    if (it == m_changesInFlight.end())
        return;
    if (--*it == 0)
        m_changesInFlight.erase(it);
}

}  // namespace tavix
