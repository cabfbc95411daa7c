#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/async_mutex.h"
#include "base/state/state_notifier.h"
#include "core/opensubtitles/open_subtitles_client.h"
#include "core/opensubtitles/os_records.h"

namespace tavix {

// Whether a subtitle-service account is connected, and the quotas shown.
struct OsAuthState {
    bool isLoggedIn = false;
    std::optional<QString> username;
    std::optional<OsUser> user;
    qint64 anonRemaining = OpenSubtitlesStorage::kDefaultAnonAllowed;
    qint64 anonAllowed = OpenSubtitlesStorage::kDefaultAnonAllowed;
    std::optional<QDateTime> anonResetTime;

    // Values not given keep the current ones; `anonAllowed` is always kept.
    OsAuthState copyWith(std::optional<bool> isLoggedIn = std::nullopt,
                         std::optional<QString> username = std::nullopt,
                         std::optional<OsUser> user = std::nullopt,
                         std::optional<qint64> anonRemaining = std::nullopt,
                         std::optional<QDateTime> anonResetTime = std::nullopt) const;

    bool operator==(const OsAuthState&) const = default;
};

// The subtitle-service account state and what changes it. start() restores
// the stored state in a task of its own; a connect or disconnect asked for
// meanwhile waits for that restore, so it never overwrites the newer state.
class OpenSubtitlesNotifier : public StateNotifier<OsAuthState> {
    Q_OBJECT
public:
    explicit OpenSubtitlesNotifier(std::shared_ptr<OpenSubtitlesClient> client, QObject* parent = nullptr);

    // Schedules the restore; once.
    void start();
    // The restore itself, awaitable (tests).
    QCoro::Task<void> restore();

    QCoro::Task<void> login(QString username, QString password);
    QCoro::Task<void> logout();
    QCoro::Task<void> refreshQuota();
    // The quota a download answer reported. Throws when it cannot be stored.
    QCoro::Task<void> onDownloadCompleted(qint64 remaining, std::optional<QDateTime> resetTime);

    const std::shared_ptr<OpenSubtitlesClient>& client() const { return m_client; }

private:
    QCoro::Task<void> restoreStored();

    std::shared_ptr<OpenSubtitlesClient> m_client;
    AsyncMutex m_changing;
    bool m_started = false;
};

}  // namespace tavix
