#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <memory>

#include "models/xtream_account_info.h"

namespace tavix {

class Clock;
class HttpClient;

// The client of one Xtream Codes panel account, made for one task and dropped.
// Requests go through the provider client (no backend authorisation); every
// outside value put into an address is percent-encoded.
class XtreamClient {
public:
    XtreamClient(QString host, QString username, QString password, std::shared_ptr<HttpClient> http,
                 std::shared_ptr<Clock> clock);

    // The sign-in reply; throws SyncFailure (kind "provider") for a reply that is
    // no object, refused credentials or a disabled/banned/expired account.
    QCoro::Task<QJsonObject> authenticate();
    QCoro::Task<XtreamAccountInfo> getAccountInfo();
    // The stream's "epg_listings", empty when the reply has none; retried up to 3 times.
    QCoro::Task<QJsonArray> getSimpleDataTable(const QString& streamId);
    // "streaming_php" or "xtream_path": which catch-up form answers for this stream.
    QCoro::Task<QString> detectCatchupURLMode(const QString& streamId, const QJsonArray& listing);
    // Whether the address answers like a media stream (first 1 KiB, 5 s limit).
    QCoro::Task<bool> probeCatchupURL(const QString& url);

    QString timeshiftURL(const QString& streamId, qint64 durationMinutes, qint64 startSeconds) const;
    QString streamingTimeshiftURL(const QString& streamId, qint64 durationMinutes,
                                  const QDateTime& start) const;

    // The host without one trailing "/".
    static QString normaliseHost(const QString& host);
    // URI-component encoding: all but ASCII letters, digits and -_.!~*'() percent-encoded.
    static QString encodeComponent(const QString& value);

private:
    QString apiBase() const;
    QCoro::Task<QJsonValue> getWithRetry(QString url, int maxRetries = 3);

    QString m_host;
    QString m_username;
    QString m_password;
    std::shared_ptr<HttpClient> m_http;
    std::shared_ptr<Clock> m_clock;
};

}  // namespace tavix
