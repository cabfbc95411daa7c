#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "core/xtream/xtream_panel_credentials.h"
#include "data/local/tables/local_channel.h"

namespace tavix {

class Clock;
class HttpClient;
class LocalSourceSyncStateRepository;

// Playable and catch-up addresses of catalogue rows, built when they are
// needed: Xtream rows store only the panel's stream id, and the account that
// the address needs is fetched from the backend and kept for 24 h per profile
// and source. Every outside value that enters an address (user name,
// password, container extension) is percent-encoded. Returned addresses hold
// credentials: pass them to the player, and only through redactSecrets to a
// log or an error text.
//
// Create it with std::make_shared: a lookup in flight keeps the builder alive.
class XtreamUrlBuilder : public std::enable_shared_from_this<XtreamUrlBuilder> {
public:
    static constexpr std::chrono::seconds kCredentialsMaxAge{86400};
    static constexpr qint64 kMaxCatchupMinutes = 1440;

    XtreamUrlBuilder(std::shared_ptr<HttpClient> backend,
                     std::shared_ptr<LocalSourceSyncStateRepository> syncStates,
                     std::shared_ptr<Clock> clock);

    // The panel account of a source for a profile, or none when the backend
    // cannot give it (the failure is logged, not cached, and never thrown).
    QCoro::Task<std::optional<XtreamPanelCredentials>> getCredentials(QString profileId, QString sourceId);

    // The row's playable address: its own stream address when it has one,
    // else the panel form of its type; none without an id or credentials.
    QCoro::Task<std::optional<QString>> buildUrl(LocalChannel row, QString profileId);
    // The catch-up address of a live row for a programme starting at `start`
    // (written in local time) and lasting `duration` (1 to 1440 whole minutes).
    QCoro::Task<std::optional<QString>> buildCatchupUrl(LocalChannel row, std::chrono::milliseconds duration,
                                                        QString profileId, QDateTime start);

    // The host without one trailing "/".
    static QString normaliseHost(const QString& host);
    // "2024-03-05:09-07": the date-time's own fields, zero-padded.
    static QString formatCatchupTimestamp(const QDateTime& start);

private:
    struct CachedCredentials {
        XtreamPanelCredentials credentials;
        QDateTime fetchedAt;
    };

    QCoro::Task<bool> supportsHls(QString sourceId);
    // "{host}/{kind}/{user}/{pass}/" with the account encoded; none (logged)
    // when the user name or password is a dot segment.
    static std::optional<QString> accountPrefix(const XtreamPanelCredentials& credentials, const char* kind);

    std::shared_ptr<HttpClient> m_backend;
    std::shared_ptr<LocalSourceSyncStateRepository> m_syncStates;
    std::shared_ptr<Clock> m_clock;
    QHash<QString, CachedCredentials> m_credentials;  // profile id + ":" + source id
    QHash<QString, bool> m_hls;                       // source id
};

}  // namespace tavix
