#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"

namespace tavix {

class AuthNotifier;
class HttpClient;
class TokenStorage;

struct TvLoginDependencies {
    // The shared backend client.
    std::shared_ptr<HttpClient> api;
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<Clock> clock;
    // The account state of the run; it outlives the page.
    QPointer<AuthNotifier> auth;
};

// Sign-in of this device by a short code that a signed-in phone confirms: asks
// the backend for a code, polls it every 3 s until it is confirmed or expired,
// then stores the tokens and marks the account signed in.
//
// A confirmation is taken only while the page is open and the code is the one
// shown: once the page closed or a new code was asked for, a late answer
// stores nothing. Once a confirmation was taken, the sign-in is completed even
// if the page closes meanwhile, so tokens never stay without the signed-in state.
class TvLoginViewModel : public QObject {
    Q_OBJECT
    // "loading", "error", "expired" or "code".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
public:
    static constexpr std::chrono::milliseconds kPollInterval{3000};

    explicit TvLoginViewModel(TvLoginDependencies deps, QObject* parent = nullptr);
    ~TvLoginViewModel() override;

    QString phase() const;
    QString code() const { return m_code; }
    QString error() const { return m_error.value_or(QString()); }
    bool loading() const { return m_loading; }
    bool expired() const { return m_expired; }
    bool isPolling() const { return m_poll.isActive(); }

    // Page start, "Get new code" and the error view's retry.
    Q_INVOKABLE void generateCode();
    QCoro::Task<void> requestCode();

    // Poll requests started so far whose answers have not been handled yet.
    int pollsInFlight() const { return m_pollsInFlight; }

Q_SIGNALS:
    void changed();
    // Replace the current location with `path`.
    void navigate(const QString& path);

private:
    void startPolling(quint64 generation);
    QCoro::Task<void> pollOnce(quint64 generation, QString code);
    void showError(const QString& message);

    TvLoginDependencies m_deps;
    QString m_code;
    std::optional<QString> m_error;
    bool m_loading = true;
    bool m_expired = false;
    // Each code request starts a generation; only the shown code's generation
    // may act on poll answers.
    quint64 m_generation = 0;
    quint64 m_pollingGeneration = 0;
    int m_pollsInFlight = 0;
    TimerHandle m_poll;
};

}  // namespace tavix
