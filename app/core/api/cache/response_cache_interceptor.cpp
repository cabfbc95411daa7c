/*
 * Sits between the client and the ResponseStore and decides when a stored copy stands in for the
 * backend. onRequest() may answer before the network is asked, onResponse() saves a fresh answer,
 * and onError() falls back to the saved one. The three share isStorable() and keyFor(), so what is
 * looked up matches what was saved.
 */
#include "core/api/cache/response_cache_interceptor.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include "core/api/request_error.h"

namespace tavix {

ResponseCacheInterceptor::ResponseCacheInterceptor(QString baseUrl, std::shared_ptr<ResponseStore> store,
                                                   std::shared_ptr<Clock> clock)
    : m_baseUrl(std::move(baseUrl)), m_store(std::move(store)), m_clock(std::move(clock)) {}

bool ResponseCacheInterceptor::isStorable(const HttpRequest& request) {
    if (request.method != "GET" || request.isAbsolute())
        return false;
    // Source lists and source credentials carry provider user names and
    // passwords; they stay out of the cache files.
    static const QRegularExpression credentialBearing(QStringLiteral("(^|/)(sources|credentials)(/|$)"));
    const QString path = request.displayPath();
    // Only whole path segments match: "/sources/7" is kept out, "/resources" is not.
    return !path.contains(credentialBearing);
}

QString ResponseCacheInterceptor::keyFor(const HttpRequest& request) const {
    // A path that brings its own query is extended: "/a?x=1" with the query y=2 ends in
    // "/a?x=1&y=2".
    QString key = m_baseUrl + request.path;
    if (!request.query.isEmpty())
        key += (key.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
               request.query.toString(QUrl::FullyEncoded);
    return key;
}

HttpResponse ResponseCacheInterceptor::served(const StoredResponse& entry, const HttpRequest& request) const {
    HttpResponse response;
    response.status = entry.status;
    response.headers = entry.headers;
    response.body = entry.body;
    response.request = request;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(entry.body, &error);
    if (error.error == QJsonParseError::NoError && !entry.body.isEmpty()) {
        response.isJson = true;
        response.json = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    } else {
        response.text = QString::fromUtf8(entry.body);
    }
    // onResponse() looks for this mark; without it a served copy would be stored again with a new
    // time and would not age.
    response.extra.insert(QLatin1String(HttpResponse::kServedFromStore), true);
    return response;
}

QCoro::Task<HookResult> ResponseCacheInterceptor::onRequest(HttpRequest& request) {
    // A request without the extra reads as 0, which is Refresh.
    const auto policy =
        static_cast<CachePolicy>(request.extra.value(QLatin1String(kCachePolicyExtra), 0).toInt());
    if (policy != CachePolicy::StoreFirst || !isStorable(request))
        co_return HookResult::next();
    // Left to the client, which reports a cancelled request as Cancelled instead of answering it
    // from the store.
    if (request.cancel && request.cancel->isCancelled())
        co_return HookResult::next();
    const auto entry = m_store->get(keyFor(request));
    // 604800000 ms are seven days; a copy exactly that old already counts as too old.
    if (!entry || m_clock->nowMs() - entry->storedAtMs >= kMaxAgeMs)
        co_return HookResult::next();
    co_return HookResult::resolve(served(*entry, request));
}

QCoro::Task<HookResult> ResponseCacheInterceptor::onResponse(HttpResponse& response) {
    if (response.servedFromStore() || !response.isSuccess() || !isStorable(response.request))
        co_return HookResult::next();
    if (response.request.cancel && response.request.cancel->isCancelled())
        co_return HookResult::next();
    StoredResponse entry{response.status, response.headers, response.body, m_clock->nowMs()};
    m_store->set(keyFor(response.request), entry, response.request.displayPath());
    co_return HookResult::next();
}

QCoro::Task<HookResult> ResponseCacheInterceptor::onError(RequestError& error, HttpClient&) {
    if (error.kind() == RequestError::Kind::Cancelled || !isStorable(error.request()))
        co_return HookResult::next();
    const auto status = error.status();
    // A failure without an HTTP answer, such as a timeout, counts as unreachable. A 404 is a real
    // answer and passes through.
    const bool fallback =
        error.response() ? (status == 500 || status == 502 || status == 503 || status == 504) : true;
    if (!fallback)
        co_return HookResult::next();
    // Age is not checked here: after a failure even a copy older than seven days is served.
    const auto entry = m_store->get(keyFor(error.request()));
    if (!entry)
        co_return HookResult::next();
    co_return HookResult::resolve(served(*entry, error.request()));
}

}  // namespace tavix
