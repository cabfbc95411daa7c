/*
 * Tests whether a provider or guide address answers, reading as little of it as possible. Provider
 * accounts are tested by signing in, playlists by a HEAD with a short GET as second try, and
 * guides by a GET whose first bytes tell the container. The GETs share one helper that reports any
 * HTTP status as an answer, so that the callers judge it. Success is a normal return and failure
 * an exception, which callers must expect from each probe.
 */
#include "core/source_setup/connection_probe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include "base/time/clock.h"
#include "core/api/http_client.h"
#include "core/api/request_error.h"
#include "core/sync/sync_error_format.h"
#include "core/xtream/xtream_client.h"

namespace tavix::connection_probe {

namespace {

constexpr int kMethodNotAllowed = 405;

RequestOptions probeOptions(const CancelToken& cutOff, const QByteArray& range) {
    RequestOptions options;
    options.connectTimeout = kTimeout;
    options.receiveTimeout = kTimeout;
    options.headers.append(qMakePair(QByteArray("User-Agent"), QByteArray(kUserAgent)));
    if (!range.isEmpty())
        options.headers.append(qMakePair(QByteArray("Range"), range));
    options.cancel = cutOff;
    // The range is only a request, and a server may send the whole file. The callback therefore
    // cancels the transfer past the limit, through a copy of the token that the caller also holds.
    options.onReceiveProgress = [cutOff](qint64 received, qint64) mutable {
        if (received > kMaxProbeBytes)
            cutOff.cancel();
    };
    return options;
}

// Redirect statuses count as accepted too: 200 and 302 pass, 404 does not.
bool isAccepted(int status) {
    return status >= 200 && status <= 399;
}

// The answer of a request, whatever its status; none when no answer came.
// A transfer cut off after its first megabyte was answered with a body.
struct ProbeAnswer {
    std::optional<int> status;
    QByteArray body;
    bool cutOff = false;
};

QCoro::Task<ProbeAnswer> fetch(std::shared_ptr<HttpClient> http, QByteArray method, QString url,
                               QByteArray range) {
    CancelToken cutOff;
    HttpRequest request = HttpRequest::make(method, url, probeOptions(cutOff, range));
    ProbeAnswer answer;
    try {
        auto sending = http->send(std::move(request));
        const HttpResponse response = co_await sending;
        answer.status = response.status;
        answer.body = response.body;
    } catch (const RequestError& error) {
        // An exception with a response is still an answer, for example a 404, and is returned as
        // one.
        if (error.response()) {
            answer.status = error.response()->status;
            // A cancellation counts as a cut-off only if this request's own token was used; any
            // other failure without a response goes on to the caller.
            answer.body = error.response()->body;
        } else if (error.kind() == RequestError::Kind::Cancelled && cutOff.isCancelled()) {
            answer.cutOff = true;
        } else {
            throw;
        }
    }
    co_return answer;
}

SyncFailure refusedStatus(int status) {
    return providerHttpFailure(status, QStringLiteral("Provider returned HTTP ") + QString::number(status));
}

// The status of a HEAD of `url`; none when no HTTP answer came. Sent with a
// request of its own: a HEAD through HttpClient goes out as a custom verb,
// and QtNetwork then waits for a body that a HEAD answer never carries. Like
// the provider client, it carries no credentials and follows redirects.
QCoro::Task<std::optional<int>> headStatus(QString url, std::shared_ptr<Clock> clock) {
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    // Switches off Qt's own transfer timeout, leaving the clock's limit below as the one that ends
    // the request.
    request.setTransferTimeout(0);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (request.url().scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("User-Agent", kUserAgent);
    QPointer<QNetworkReply> reply = network.head(request);
    // The reply is released with deleteLater on every way out, including an exception during the
    // wait.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply.data(), [](QNetworkReply* r) { r->deleteLater(); });
    // Connecting and receiving each have their limit; together they bound the request.
    TimerHandle limit = clock->singleShot(2 * kTimeout, [reply] {
        // The reply may be gone when the limit fires, hence the guarded pointer. The abort is
        // queued, so it runs from the event loop and not inside the timer's callback, and is
        // dropped if the reply is destroyed first.
        if (reply)
            QMetaObject::invokeMethod(
                reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
    });
    // Waits only for a reply that is still running; one that has already finished would not signal
    // again.
    if (!reply->isFinished())
        co_await qCoro(reply.data()).waitForFinished();
    limit.cancel();
    // The attribute is set only once an HTTP status line has arrived, so a failed connection gives
    // no value.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    co_return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
}

QCoro::Task<void> probePlaylist(std::shared_ptr<HttpClient> http, std::shared_ptr<Clock> clock, QString url) {
    std::optional<ProbeAnswer> answer;
    auto heading = headStatus(url, clock);
    const std::optional<int> headAnswer = co_await heading;
    if (headAnswer) {
        answer.emplace();
        answer->status = headAnswer;
    }
    // The GET is the second try for servers that refuse or ignore HEAD. A 405 or no answer leads
    // to it, while a 404 is final and is reported without another request.
    if (!answer || answer->status == kMethodNotAllowed) {
        auto getting = fetch(http, "GET", url, QByteArrayLiteral("bytes=0-1023"));
        answer = co_await getting;
    }
    // A body long enough to be cut off shows that the address delivers, which is all this probe
    // asks.
    if (answer->cutOff)
        co_return;
    const int status = answer->status.value_or(0);
    if (!isAccepted(status))
        throw refusedStatus(status);
}

}  // namespace

QCoro::Task<void> probeProvider(ProviderProbeTarget target, std::shared_ptr<HttpClient> http,
                                std::shared_ptr<Clock> clock) {
    if (target.isXtream()) {
        // The client's return value is not used, so a refused sign-in can reach the caller only as
        // an exception. Missing credentials are sent as empty strings.
        XtreamClient client(*target.xtreamHost, target.xtreamUsername.value_or(QString()),
                            target.xtreamPassword.value_or(QString()), http, clock);
        auto signingIn = client.authenticate();
        co_await signingIn;
        co_return;
    }
    auto probing = probePlaylist(http, clock, target.url);
    co_await probing;
}

QCoro::Task<EpgContainer> probeEpgContainer(std::shared_ptr<HttpClient> http, QString url) {
    auto getting = fetch(http, "GET", url, QByteArrayLiteral("bytes=0-63"));
    const ProbeAnswer answer = co_await getting;
    // Unlike for a playlist, a cut-off is a failure here: the received bytes are not kept, so
    // there is nothing to detect the container from.
    if (answer.cutOff)
        throw SyncFailure::provider(QStringLiteral("The guide host ignored the requested range."));
    const int status = answer.status.value_or(0);
    if (!isAccepted(status))
        throw refusedStatus(status);
    // A server may ignore the range yet stay under the limit, so the body is cut to its first 64
    // bytes: 5000 bytes become 64, and 40 stay 40, since a view must not reach past its data.
    co_return detectEpgContainer(QByteArrayView(answer.body).first(qMin<qsizetype>(answer.body.size(), 64)));
}

}  // namespace tavix::connection_probe
