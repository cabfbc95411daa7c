/*
 * Talks to a panel over HTTP for account data, programme listings and catch-up addresses. JSON
 * requests start from apiBase and pass through getWithRetry, which returns the body for status 200
 * and otherwise throws. authenticate adds checks on the reply, and getAccountInfo builds on it.
 * Catch-up detection works apart from that: detectCatchupURLMode builds both address forms for
 * entries of a listing and lets probeCatchupURL test them, where a failed request is an answer of
 * false and not an exception.
 */
#include "core/xtream/xtream_client.h"

#include <QUrl>
#include <chrono>
#include <cmath>
#include <optional>

#include "base/time/clock.h"
#include "core/api/http_client.h"
#include "core/api/request_error.h"
#include "core/sync/sync_error_format.h"
#include "models/sync_failure.h"

namespace tavix {

namespace {

using namespace std::chrono_literals;

constexpr auto kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";

RequestOptions panelOptions() {
    RequestOptions options;
    options.connectTimeout = 30s;
    options.receiveTimeout = 120s;
    // Accept-Encoding is left to QtNetwork: setting it by hand turns off its
    // transparent gzip decoding.
    options.headers.append(qMakePair(QByteArray("User-Agent"), QByteArray(kUserAgent)));
    return options;
}

// Accepts a number or a numeric string, so 1700 and " 1700 " both give 1700. Anything else gives
// 0, which detectCatchupURLMode takes as a missing time.
qint64 timestampOf(const QJsonValue& v) {
    if (v.isDouble()) {
        return static_cast<qint64>(v.toDouble());
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

}  // namespace

XtreamClient::XtreamClient(QString host, QString username, QString password, std::shared_ptr<HttpClient> http,
                           std::shared_ptr<Clock> clock)
    : m_host(std::move(host)),
      m_username(std::move(username)),
      m_password(std::move(password)),
      m_http(std::move(http)),
      m_clock(std::move(clock)) {}

QString XtreamClient::normaliseHost(const QString& host) {
    return host.endsWith(QLatin1Char('/')) ? host.left(host.size() - 1) : host;
}

QString XtreamClient::encodeComponent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!*'()")));
}

// Left as it is, this address is the sign-in request; other calls append &action= and their
// parameters.
QString XtreamClient::apiBase() const {
    return normaliseHost(m_host) + QStringLiteral("/player_api.php?username=") + encodeComponent(m_username) +
           QStringLiteral("&password=") + encodeComponent(m_password);
}

// The url is taken by value so that the coroutine owns it across its waits, since callers pass
// temporaries. maxRetries counts all attempts, the first included.
QCoro::Task<QJsonValue> XtreamClient::getWithRetry(QString url, int maxRetries) {
    std::optional<SyncFailure> failure;
    for (int attempt = 0; attempt < maxRetries; ++attempt) {
        if (attempt > 0) {
            // Waits 1 s before the second attempt and 2 s before the third, doubling each time.
            co_await m_clock->sleep(std::chrono::milliseconds(1000LL << (attempt - 1)));
        }
        std::optional<HttpResponse> response;
        try {
            auto task = m_http->get(url, panelOptions());
            response = co_await task;
        } catch (const RequestError& error) {
            if (error.kind() == RequestError::Kind::Cancelled) {
                throw;
            }
            // A bad response that carries its reply is judged by status below, like a normal one;
            // other errors count as a failed attempt and go round again.
            if (error.kind() == RequestError::Kind::BadResponse && error.response()) {
                response = *error.response();
            } else {
                failure = mapProviderRequestError(error);
                continue;
            }
        }
        if (response->status == 200) {
            QJsonValue body = response->json;
            co_return body;
        }
        const int status = response->status;
        failure =
            providerHttpFailure(status, QStringLiteral("Provider returned HTTP ") + QString::number(status));
        // Only 500 and above gets another attempt: 503 goes round again, 404 ends the loop at
        // once.
        if (status < 500) {
            break;
        }
    }
    if (failure) {
        throw *failure;
    }
    // Reached only when maxRetries is zero or less, as each failed attempt sets failure.
    throw SyncFailure::provider(QStringLiteral("request failed after ") + QString::number(maxRetries) +
                                QStringLiteral(" retries"));
}

QCoro::Task<QJsonObject> XtreamClient::authenticate() {
    auto task = getWithRetry(apiBase(), 1);
    const QJsonValue reply = co_await task;
    if (!reply.isObject()) {
        throw SyncFailure::provider(QStringLiteral("Unexpected response from provider."));
    }
    QJsonObject object = reply.toObject();
    const QJsonValue info = object.value(QLatin1String("user_info"));
    // Without user_info there is nothing to check, and the reply is accepted as it stands.
    if (!info.isObject()) {
        co_return object;
    }
    const QJsonObject user = info.toObject();
    const QJsonValue auth = user.value(QLatin1String("auth"));
    // Refusal may come as the number 0 or the string "0"; a missing auth field passes.
    if ((auth.isDouble() && auth.toDouble() == 0) ||
        (auth.isString() && auth.toString() == QLatin1String("0"))) {
        throw SyncFailure::provider(
            QStringLiteral("Authentication failed. Check your username and password."));
    }
    const QJsonValue statusValue = user.value(QLatin1String("status"));
    QString status;
    if (statusValue.isString()) {
        status = statusValue.toString();
    } else if (statusValue.isDouble()) {
        status = QString::number(statusValue.toDouble());
    } else if (statusValue.isBool()) {
        status = statusValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    status = status.toLower();
    if (status == QLatin1String("disabled") || status == QLatin1String("banned") ||
        status == QLatin1String("expired")) {
        throw SyncFailure::provider(QStringLiteral("Account is ") + status +
                                    QStringLiteral(" on the provider."));
    }
    co_return object;
}

QCoro::Task<XtreamAccountInfo> XtreamClient::getAccountInfo() {
    auto task = authenticate();
    const QJsonObject reply = co_await task;
    co_return XtreamAccountInfo::fromJson(reply);
}

QCoro::Task<QJsonArray> XtreamClient::getSimpleDataTable(const QString& streamId) {
    auto task =
        getWithRetry(apiBase() + QStringLiteral("&action=get_simple_data_table&stream_id=") + streamId);
    const QJsonValue reply = co_await task;
    // toObject() gives an empty object for any other kind of reply, so that case ends in an empty
    // array; request failures still throw.
    const QJsonValue listings = reply.toObject().value(QLatin1String("epg_listings"));
    co_return listings.isArray() ? listings.toArray() : QJsonArray();
}

QString XtreamClient::timeshiftURL(const QString& streamId, qint64 durationMinutes,
                                   qint64 startSeconds) const {
    return normaliseHost(m_host) + QStringLiteral("/timeshift/") + encodeComponent(m_username) +
           QLatin1Char('/') + encodeComponent(m_password) + QLatin1Char('/') +
           QString::number(durationMinutes) + QLatin1Char('/') + QString::number(startSeconds) +
           QLatin1Char('/') + streamId + QStringLiteral(".ts");
}

// The date and time are printed in the zone start already carries, so the caller chooses it. Hour
// 7 and minute 9 end the stamp with :07-09, seconds are dropped, and encoding turns the colon into
// %3A.
QString XtreamClient::streamingTimeshiftURL(const QString& streamId, qint64 durationMinutes,
                                            const QDateTime& start) const {
    const QDate d = start.date();
    const QTime t = start.time();
    const QString stamp = QStringLiteral("%1-%2-%3:%4-%5")
                              .arg(d.year(), 4, 10, QLatin1Char('0'))
                              .arg(d.month(), 2, 10, QLatin1Char('0'))
                              .arg(d.day(), 2, 10, QLatin1Char('0'))
                              .arg(t.hour(), 2, 10, QLatin1Char('0'))
                              .arg(t.minute(), 2, 10, QLatin1Char('0'));
    return normaliseHost(m_host) + QStringLiteral("/streaming/timeshift.php?username=") +
           encodeComponent(m_username) + QStringLiteral("&password=") + encodeComponent(m_password) +
           QStringLiteral("&stream=") + encodeComponent(streamId) + QStringLiteral("&start=") +
           encodeComponent(stamp) + QStringLiteral("&duration=") + QString::number(durationMinutes);
}

QCoro::Task<bool> XtreamClient::probeCatchupURL(const QString& url) {
    try {
        RequestOptions options;
        options.connectTimeout = 5s;
        options.receiveTimeout = 5s;
        options.headers.append(qMakePair(QByteArray("User-Agent"), QByteArray("TiviMate/5.1.0")));
        options.headers.append(qMakePair(QByteArray("Range"), QByteArray("bytes=0-1023")));
        std::optional<HttpResponse> response;
        try {
            auto task = m_http->get(url, options);
            response = co_await task;
        } catch (const RequestError& error) {
            if (!error.response()) {
                co_return false;
            }
            response = *error.response();
        }
        if (response->status != 200 && response->status != 206) {
            co_return false;
        }
        const QString type = QString::fromLatin1(response->header("content-type")).toLower();
        if (type.contains(QLatin1String("text/html"))) {
            co_return false;
        }
        if (type.contains(QLatin1String("video/")) ||
            type.contains(QLatin1String("application/octet-stream"))) {
            co_return true;
        }
        const QByteArray& body = response->body;
        if (body.isEmpty()) {
            co_return false;
        }
        // 0x47 is the sync byte that opens an MPEG transport stream packet, so it outweighs an
        // unfamiliar content type.
        if (static_cast<unsigned char>(body.at(0)) == 0x47) {
            co_return true;
        }
        // Last resort: over 64 bytes with no content type at all passes, while 500 bytes of
        // application/json do not.
        co_return body.size() > 64 && type.isEmpty();
    } catch (...) {
        co_return false;
    }
}

// streamId and listing are references used after waits, so the caller must keep both alive until
// the task ends. Entries are tried from the end of the listing; up to three usable ones cost at
// most two probes each.
QCoro::Task<QString> XtreamClient::detectCatchupURLMode(const QString& streamId, const QJsonArray& listing) {
    const qint64 now = m_clock->nowSeconds();
    int probed = 0;
    for (qsizetype i = listing.size() - 1; i >= 0 && probed < 3; --i) {
        const QJsonValue entry = listing.at(i);
        if (!entry.isObject()) {
            continue;
        }
        const qint64 start = timestampOf(entry.toObject().value(QLatin1String("start_timestamp")));
        const qint64 stop = timestampOf(entry.toObject().value(QLatin1String("stop_timestamp")));
        // Skipped entries do not use up one of the three tries. A start up to 300 s ahead of now
        // is still accepted.
        if (start == 0 || stop == 0 || stop <= start || start > now + 300) {
            continue;
        }
        ++probed;
        // 1830 s is 30.5 minutes and rounds to 31; 20 s rounds to 0 and is then replaced by 60.
        qint64 minutes = std::llround(static_cast<double>(stop - start) / 60.0);
        if (minutes < 1) {
            minutes = 60;
        }
        auto pathProbe = probeCatchupURL(timeshiftURL(streamId, minutes, start));
        if (co_await pathProbe) {
            co_return QStringLiteral("xtream_path");
        }
        // This form takes local wall-clock time, where the path form takes seconds since the
        // epoch.
        auto phpProbe = probeCatchupURL(
            streamingTimeshiftURL(streamId, minutes, QDateTime::fromSecsSinceEpoch(start).toLocalTime()));
        if (co_await phpProbe) {
            co_return QStringLiteral("streaming_php");
        }
    }
    // Also the answer when no entry was usable or no probe succeeded, so it does not prove that
    // the path form works.
    co_return QStringLiteral("xtream_path");
}

}  // namespace tavix
