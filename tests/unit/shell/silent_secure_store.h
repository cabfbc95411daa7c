#pragma once

#include <QObject>

#include <qcoro/qcorosignal.h>

#include "base/storage/memory_secure_store.h"
#include "base/storage/secure_store.h"

namespace tavix::test {

// Opens the waiting calls from the event loop. Its signal is public: QCoro
// awaiting a private signal (QTimer::timeout) binds a reference to the null
// tag Qt passes in its place.
class AnswerGate : public QObject {
    Q_OBJECT
public:
    void open() {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT opened(); }, Qt::QueuedConnection);
    }

Q_SIGNALS:
    void opened();
};

// A keychain that answers only once the test lets it, like a locked keyring
// waiting behind its password prompt: until answer() every call waits; from
// then on it answers from memory at once.
class SilentSecureStore : public SecureStore {
public:
    SilentSecureStore() = default;

    // What the keychain holds before the run.
    void preset(const QString& key, const QString& value) { m_values.setValue(key, value); }
    void answer() {
        m_answered = true;
        m_gate.open();
    }
    int calls() const { return m_calls; }
    std::optional<QString> value(const QString& key) const { return m_values.value(key); }

    QCoro::Task<std::optional<QString>> read(const QString& key) override {
        const QString name = key;
        co_await waitForAnswer();
        co_return m_values.value(name);
    }
    QCoro::Task<void> write(const QString& key, const QString& value) override {
        const QString name = key;
        const QString text = value;
        co_await waitForAnswer();
        m_values.setValue(name, text);
    }
    QCoro::Task<void> remove(const QString& key) override {
        const QString name = key;
        co_await waitForAnswer();
        m_values.removeValue(name);
    }

private:
    QCoro::Task<void> waitForAnswer() {
        ++m_calls;
        if (!m_answered)
            co_await qCoro(&m_gate, &AnswerGate::opened);
    }

    AnswerGate m_gate;
    bool m_answered = false;
    int m_calls = 0;
    MemorySecureStore m_values;
};

}  // namespace tavix::test
