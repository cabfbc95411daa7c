/*
 * Turns a catalogue row into the address a player opens, for normal playback or for a past stretch
 * of a live channel. Both paths get the panel account from getCredentials, which asks the backend
 * and keeps good answers in memory for a limited age. accountPrefix then joins host and account,
 * and the stream id and a suffix are appended. For live playback the suffix depends on
 * supportsHls, which reads the stored sync state and remembers the answer per source. A failed
 * request, database read or encoding is logged and ends as no address or, for the HLS question, as
 * false.
 */
#include "core/xtream/xtream_url_builder.h"

#include <algorithm>
#include <exception>

#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/time/clock.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/xtream/xtream_client.h"
#include "data/local/repositories/local_source_sync_state_repository.h"

namespace tavix {

namespace {

// Error text from a failed request may quote what was sent, so it passes through redactSecrets
// before it reaches the log.
void logCredentialsFailure(const QString& error) {
    diag("xtream-url-builder").noquote()
        << redactSecrets(QStringLiteral("credentials fetch failed: ") + error);
}

// A row without a container extension gives the empty text, which buildUrl takes as "no suffix".
QString extensionOf(const LocalChannel& row) {
    if (row.type == QLatin1String("live")) {
        return QStringLiteral("ts");
    }
    return row.containerExtension.value_or(QString());
}

}  // namespace

XtreamUrlBuilder::XtreamUrlBuilder(std::shared_ptr<HttpClient> backend,
                                   std::shared_ptr<LocalSourceSyncStateRepository> syncStates,
                                   std::shared_ptr<Clock> clock)
    : m_backend(std::move(backend)), m_syncStates(std::move(syncStates)), m_clock(std::move(clock)) {}

// Drops one trailing slash, so that the separator added by accountPrefix does not double it:
// "host:8080/" becomes "host:8080".
QString XtreamUrlBuilder::normaliseHost(const QString& host) {
    return host.endsWith(QLatin1Char('/')) ? host.left(host.size() - 1) : host;
}

// Formats the time as it stands, without converting zones, and drops the seconds: 21:05:40 ends up
// as "21-05" after the date and colon. The caller picks the zone first.
QString XtreamUrlBuilder::formatCatchupTimestamp(const QDateTime& start) {
    return start.toString(QStringLiteral("yyyy-MM-dd:HH-mm"));
}

// The result ends with a slash, so callers append the next segment directly. A name or password
// that pathSegment rejects gives no prefix.
std::optional<QString> XtreamUrlBuilder::accountPrefix(const XtreamPanelCredentials& credentials,
                                                       const char* kind) {
    // Panels expect the account in encodeURIComponent's form.
    static const QByteArray kKept = QByteArrayLiteral("!*'()");
    try {
        return normaliseHost(credentials.xtreamHost) + QLatin1Char('/') + QLatin1String(kind) +
               QLatin1Char('/') + pathSegment(credentials.xtreamUsername, kKept) + QLatin1Char('/') +
               pathSegment(credentials.xtreamPassword, kKept) + QLatin1Char('/');
    } catch (const UnusablePathSegment&) {
        // Fixed text only: neither the name nor the password is logged.
        diag("xtream-url-builder") << "the panel account cannot be put into a stream address";
        return std::nullopt;
    }
}

QCoro::Task<std::optional<XtreamPanelCredentials>> XtreamUrlBuilder::getCredentials(QString profileId,
                                                                                    QString sourceId) {
    const auto self = shared_from_this();
    // The backend path names both the profile and the source, so the cache key does too.
    const QString key = profileId + QLatin1Char(':') + sourceId;
    const auto cached = m_credentials.constFind(key);
    // An entry that has reached the maximum age is not used, even if the new request then fails.
    if (cached != m_credentials.constEnd() &&
        cached->fetchedAt.secsTo(m_clock->now()) < kCredentialsMaxAge.count()) {
        std::optional<XtreamPanelCredentials> hit = cached->credentials;
        co_return hit;
    }
    QString path;
    try {
        // An empty id would name the collection rather than one of its members.
        if (profileId.isEmpty() || sourceId.isEmpty())
            throw UnusablePathSegment();
        path = QStringLiteral("/profiles/") + pathSegment(profileId) + QStringLiteral("/sources/") +
               pathSegment(sourceId) + QStringLiteral("/credentials");
    } catch (const UnusablePathSegment&) {
        logCredentialsFailure(QStringLiteral("unusable profile or source id"));
        co_return std::nullopt;
    }
    QString failure;
    try {
        auto request = m_backend->get(path);
        const HttpResponse response = co_await request;
        if (!response.json.isObject()) {
            failure = QStringLiteral("the reply is not an object");
        } else if (auto credentials = XtreamPanelCredentials::fromJson(response.json.toObject())) {
            // Only a good reply is stored, so a failure is asked again on the next call. The age
            // counts from the reply, not from the request. The iterator found above is not reused
            // here, since another call may have changed the map during the await.
            m_credentials.insert(key, CachedCredentials{*credentials, m_clock->now()});
            co_return credentials;
        } else {
            failure = QStringLiteral("the reply holds a value that is not text");
        }
    } catch (const RequestError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    logCredentialsFailure(failure);
    co_return std::nullopt;
}

QCoro::Task<bool> XtreamUrlBuilder::supportsHls(QString sourceId) {
    const auto self = shared_from_this();
    const auto cached = m_hls.constFind(sourceId);
    if (cached != m_hls.constEnd()) {
        const bool answer = *cached;
        co_return answer;
    }
    bool answer = false;
    try {
        auto lookup = m_syncStates->byId(sourceId);
        const std::optional<LocalSourceSyncState> state = co_await lookup;
        // No stored state, or a state without the flag, counts as false, and that answer is cached
        // like any other.
        answer = state && state->supportsHls.value_or(false);
    } catch (const std::exception& e) {
        // A database that cannot answer now must not pin the source to
        // transport streams for the builder's whole life: not cached.
        diag("xtream-url-builder").noquote()
            << redactSecrets(QStringLiteral("sync state read failed: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
    m_hls.insert(sourceId, answer);
    co_return answer;
}

QCoro::Task<std::optional<QString>> XtreamUrlBuilder::buildUrl(LocalChannel row, QString profileId) {
    const auto self = shared_from_this();
    // A row with its own address is answered as is, without asking for credentials.
    if (row.streamUrl && !row.streamUrl->isEmpty()) {
        std::optional<QString> own = *row.streamUrl;
        co_return own;
    }
    if (!row.xtreamId) {
        co_return std::nullopt;
    }
    const char* kind = nullptr;
    if (row.type == QLatin1String("live")) {
        kind = "live";
    } else if (row.type == QLatin1String("movie")) {
        kind = "movie";
    } else if (row.type == QLatin1String("series")) {
        kind = "series";
    } else {
        // An unknown type stops here, before any request is made.
        co_return std::nullopt;
    }
    auto lookup = getCredentials(profileId, row.sourceId);
    const std::optional<XtreamPanelCredentials> credentials = co_await lookup;
    if (!credentials) {
        co_return std::nullopt;
    }
    const std::optional<QString> prefix = accountPrefix(*credentials, kind);
    if (!prefix) {
        co_return std::nullopt;
    }
    // With id 42, a live row ends in "42.m3u8" or "42.ts", a film with extension "mkv" in
    // "42.mkv", and one without an extension in "42".
    QString url = *prefix + QString::number(*row.xtreamId);
    if (row.type == QLatin1String("live")) {
        auto hls = supportsHls(row.sourceId);
        const bool useHls = co_await hls;
        url += useHls ? QStringLiteral(".m3u8") : QStringLiteral(".ts");
    } else {
        // The extension comes from the panel: encoded, it cannot add a query,
        // a fragment or a path segment to the address.
        const QString extension = extensionOf(row);
        if (!extension.isEmpty()) {
            url += QLatin1Char('.') + XtreamClient::encodeComponent(extension);
        }
    }
    co_return url;
}

QCoro::Task<std::optional<QString>> XtreamUrlBuilder::buildCatchupUrl(LocalChannel row,
                                                                      std::chrono::milliseconds duration,
                                                                      QString profileId, QDateTime start) {
    const auto self = shared_from_this();
    if (row.type != QLatin1String("live") || !row.xtreamId) {
        co_return std::nullopt;
    }
    auto lookup = getCredentials(profileId, row.sourceId);
    const std::optional<XtreamPanelCredentials> credentials = co_await lookup;
    if (!credentials) {
        co_return std::nullopt;
    }
    // Whole minutes, rounded towards zero and then clamped: 30 seconds counts as 0 and is raised
    // to 1. std::clamp needs kMaxCatchupMinutes to be at least 1.
    const qint64 minutes = std::clamp<qint64>(
        std::chrono::duration_cast<std::chrono::minutes>(duration).count(), 1, kMaxCatchupMinutes);
    const std::optional<QString> prefix = accountPrefix(*credentials, "timeshift");
    if (!prefix) {
        co_return std::nullopt;
    }
    // Segment order is minutes, start, then id. The start text carries no zone offset, so it is
    // converted to this device's local time first. The suffix is ".ts" whatever supportsHls would
    // say.
    QString url = *prefix + QString::number(minutes) + QLatin1Char('/') +
                  formatCatchupTimestamp(start.toLocalTime()) + QLatin1Char('/') +
                  QString::number(*row.xtreamId) + QStringLiteral(".ts");
    co_return url;
}

}  // namespace tavix
