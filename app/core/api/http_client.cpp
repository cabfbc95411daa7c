/*
 * Sends HTTP requests through a chain of interceptors and runs the transfer itself on Qt's network
 * classes. The public calls all end in runChain(), which asks the request hooks, calls transfer()
 * unless a hook has already answered, and then passes the outcome to the response or error hooks.
 * transfer() returns only successful answers and throws a RequestError for the rest. A
 * StreamTarget, present for downloads only, sends the body to a sink piece by piece instead of
 * keeping it. Timers, cancelling and size limits record their reason first and then abort the
 * reply, so the code after the wait can tell them apart.
 */
#include "core/api/http_client.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

#include "base/logging/redaction.h"

namespace tavix {

namespace {

using Kind = RequestError::Kind;
using std::chrono::milliseconds;

// Parameters after the semicolon are ignored, so "application/json; charset=utf-8" counts. A
// missing header gives an empty type and answers false.
bool isJsonContentType(const QByteArray& header) {
    const auto type = header.split(';').value(0).trimmed().toLower();
    if (type == "application/json" || type == "text/json")
        return true;
    const auto slash = type.indexOf('/');
    // Accepts structured types such as "application/problem+json".
    return slash > 0 && type.mid(slash + 1).endsWith("+json");
}

// Consulted only when the reply failed without an HTTP error status. The client's own timeouts do
// not get here: transfer() reports them from the watch before it looks at Qt's error.
Kind kindOfNetworkError(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return Kind::ConnectionError;
        case QNetworkReply::SslHandshakeFailedError:
            return Kind::BadCertificate;
        default:
            return Kind::Other;
    }
}

// Qt's error texts embed the full address; show it without credentials,
// query or fragment.
QString safeErrorText(const QNetworkReply& reply, const QUrl& url) {
    // The address can appear in the text in more than one spelling, so each form is replaced
    // before the general redaction runs.
    QString text = reply.errorString();
    const QString safe = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    for (const auto& form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        text.replace(form, safe);
    return redactSecrets(text);
}

QString safeAddress(const QUrl& url) {
    return redactSecrets(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

// The default, null and ok, is the result for an empty or blank body, which is therefore not an
// error.
struct DecodedJson {
    QJsonValue value;
    bool ok = true;
};

DecodedJson decodeJson(const QByteArray& body) {
    if (body.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    // Scalars at top level are not JSON documents to Qt; wrap to read them too.
    auto document = QJsonDocument::fromJson(QByteArray("[") + body + "]", &error);
    // The size check catches what the wrapping would let through: a body of 5 becomes [5] and
    // gives 5, while 1,2 becomes [1,2], has two elements and is refused.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return {QJsonValue(), false};
    return {document.array().at(0), true};
}

// What a download hands to its sink, and how it ended.
struct StreamState {
    // Bytes of a streamed 2xx body read so far, compared with the limit before a piece goes to the
    // sink.
    qint64 received = 0;
    // The body read as it came: of a bounded answer, and of a streamed
    // download's answer outside 2xx (kept for the failure).
    QByteArray kept;
    // Set before the reply is aborted. The abort alone would look like a cancelled request, so
    // transfer() checks this text first.
    std::optional<QString> failure;
    RequestError::Limit limit = RequestError::Limit::None;
    // Set once the transfer's coroutine has moved on; a late signal then
    // touches nothing of it.
    bool done = false;
};

QString limitText(const QByteArray& method, const QUrl& url, qint64 limit) {
    return QStringLiteral("%1 %2: the answer exceeds the limit of %3 bytes")
        .arg(QString::fromLatin1(method), safeAddress(url))
        .arg(limit);
}

// Phase timers of one transfer.
struct TransferWatch {
    // Moves forward only: once Receiving is reached, no later upload report leads back to Sending.
    enum class Phase { Connecting, Sending, Receiving };
    Phase phase = Phase::Connecting;
    // The phase limit that ran out, recorded before the abort it causes.
    std::optional<Kind> timedOut;
    // Set when the whole-transfer limit ended it, not a silent phase.
    bool overall = false;
    bool cancelled = false;
    TimerHandle timer;
    // Runs beside the phase timer and is not restarted by progress.
    TimerHandle deadline;
};

}  // namespace

HttpClient::HttpClient(HttpClientOptions options, std::vector<std::shared_ptr<Interceptor>> interceptors,
                       QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_interceptors(std::move(interceptors)),
      m_network(new QNetworkAccessManager(this)) {
    if (!m_options.clock)
        m_options.clock = systemClock();
    while (m_options.baseUrl.endsWith(QLatin1Char('/')))
        m_options.baseUrl.chop(1);
    // The first policy follows redirects except from https down to http. With the manual one a 3xx
    // comes back as the answer itself and, not being a success, ends as BadResponse.
    m_network->setRedirectPolicy(m_options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                           : QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() = default;

QUrl HttpClient::urlFor(const HttpRequest& request) const {
    QString address;
    if (request.isAbsolute()) {
        address = request.path;
    } else {
        address = m_options.baseUrl;
        if (!request.path.startsWith(QLatin1Char('/')))
            address += QLatin1Char('/');
        address += request.path;
    }
    QUrl url(address);
    if (!request.query.isEmpty()) {
        // Starts from the query already in the address, so "/a?x=1" with y=2 asks for x=1&y=2. The
        // pairs are taken encoded, which keeps a %26 inside a value from turning into a separator.
        QUrlQuery merged(url);
        for (const auto& [key, value] : request.query.queryItems(QUrl::FullyEncoded))
            merged.addQueryItem(key, value);
        url.setQuery(merged);
    }
    return url;
}

// Where a download's body goes. It is shared between runChain() and transfer(); a null pointer in
// its place means the body is collected in the response.
struct HttpClient::StreamTarget {
    BodySink sink;
    std::function<void(const HttpResponse& head)> onHead;
    std::shared_ptr<DownloadPacing> pacing;
    // Zero or less stands for the limit of the request or the client, which transfer() fills in.
    qint64 maxBytes = 0;
    bool headSent = false;

    // The head goes out once, before the first piece of a 2xx body.
    void sendHead(const HttpResponse& answer) {
        if (headSent)
            return;
        // Set before the callback runs, so a callback that throws is not called a second time.
        headSent = true;
        if (!onHead)
            return;
        // Copies status, headers and request only; the body reaches the reader through the sink.
        HttpResponse head;
        head.status = answer.status;
        head.headers = answer.headers;
        head.request = answer.request;
        onHead(head);
    }
};

// No target, so the whole body is collected in the returned response.
QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    return runChain(std::move(request), nullptr);
}

QCoro::Task<HttpResponse> HttpClient::download(HttpRequest request, BodySink sink, qint64 maxBodyBytes) {
    auto target = std::make_shared<StreamTarget>();
    target->sink = std::move(sink);
    target->maxBytes = maxBodyBytes;
    return runChain(std::move(request), std::move(target));
}

QCoro::Task<HttpResponse> HttpClient::download(const QString& path, BodySink sink, RequestOptions options,
                                               qint64 maxBodyBytes) {
    return download(HttpRequest::make("GET", path, options), std::move(sink), maxBodyBytes);
}

// Adds to the plain sink a callback for the head and a pacing object with which the reader can
// hold the transfer back.
QCoro::Task<HttpResponse> HttpClient::download(HttpRequest request, DownloadReader reader,
                                               qint64 maxBodyBytes) {
    auto target = std::make_shared<StreamTarget>();
    target->sink = std::move(reader.sink);
    target->onHead = std::move(reader.onHead);
    target->pacing = std::move(reader.pacing);
    target->maxBytes = maxBodyBytes;
    return runChain(std::move(request), std::move(target));
}

// Exactly one of response and error is set once the request and transfer stages are over; the
// hooks below may turn one into the other. All hooks run in list order, on the way out and on the
// way back.
QCoro::Task<HttpResponse> HttpClient::runChain(HttpRequest request, std::shared_ptr<StreamTarget> target) {
    std::optional<HttpResponse> response;
    std::optional<RequestError> error;

    for (const auto& interceptor : m_interceptors) {
        // The request goes by reference, so a hook's changes are seen by the hooks after it and by
        // the transfer.
        auto result = co_await interceptor->onRequest(request);
        if (result.action() == HookResult::Action::Resolve) {
            // Skips the remaining request hooks and the network. The response hooks below still
            // run, for the whole list.
            response = *result.response();
            break;
        }
        if (result.action() == HookResult::Action::Reject) {
            error = *result.error();
            break;
        }
    }

    if (response && target && response->isSuccess()) {
        // Answered without a transfer: the sink still gets the body, in the
        // same pieces a transfer would give.
        const QUrl url = urlFor(request);
        // Moved out of the response, so a caller finds the body in the sink only, as after a real
        // transfer.
        const QByteArray body = std::exchange(response->body, QByteArray());
        response->extra.insert(QLatin1String(kBodyStreamed), true);
        try {
            // The limit of the call comes first, then that of the request, then the client's.
            const qint64 limit = target->maxBytes > 0 ? target->maxBytes
                                                      : request.maxBodyBytes.value_or(m_options.maxBodyBytes);
            if (limit > 0 && body.size() > limit)
                throw RequestError(Kind::Other, request, std::nullopt, limitText(request.method, url, limit))
                    .setLimit(RequestError::Limit::BodySize);
            target->sendHead(*response);
            for (qsizetype at = 0; at < body.size(); at += kStreamPieceBytes)
                target->sink(
                    QByteArrayView(body).sliced(at, qMin<qsizetype>(kStreamPieceBytes, body.size() - at)));
        } catch (const RequestError& failure) {
            // Kept as an error instead of leaving at once, so the error hooks see it like a failed
            // transfer.
            error = failure;
            response.reset();
        } catch (const std::exception& failure) {
            error = RequestError(Kind::Other, request, std::nullopt,
                                 redactSecrets(QString::fromUtf8(failure.what())));
            response.reset();
        }
    }

    if (!response && !error) {
        try {
            response = co_await transfer(request, target);
        } catch (const RequestError& failure) {
            error = failure;
        }
    }

    if (response) {
        for (const auto& interceptor : m_interceptors) {
            auto result = co_await interceptor->onResponse(*response);
            if (result.action() == HookResult::Action::Resolve) {
                // A replaced answer goes on to the next hook, whereas a rejection ends this loop
                // and hands the error to the error hooks from the first one on.
                response = *result.response();
            } else if (result.action() == HookResult::Action::Reject) {
                error = *result.error();
                response.reset();
                break;
            }
        }
    }

    if (error) {
        for (const auto& interceptor : m_interceptors) {
            // The client is passed along so that a hook can send requests of its own.
            auto result = co_await interceptor->onError(*error, *this);
            // Ends the chain at once: neither the later error hooks nor the response hooks see
            // this answer.
            if (result.action() == HookResult::Action::Resolve)
                co_return *result.response();
            if (result.action() == HookResult::Action::Reject)
                error = *result.error();
        }
        throw *error;
    }
    co_return *response;
}

// Takes the request by value: the coroutine keeps it in its frame, where the signal handlers below
// refer to it while the reply is running.
QCoro::Task<HttpResponse> HttpClient::transfer(HttpRequest request, std::shared_ptr<StreamTarget> target) {
    const QUrl url = urlFor(request);
    if (request.cancel && request.cancel->isCancelled())
        throw RequestError(Kind::Cancelled, request, std::nullopt,
                           QStringLiteral("The request was cancelled"));

    QNetworkRequest networkRequest(url);
    // Zero switches Qt's own transfer timeout off; the phase timers below do that work and can say
    // which phase was too slow.
    networkRequest.setTransferTimeout(0);
    // Over plain http Qt offers an upgrade to HTTP/2 (h2c), and a 401 answer to
    // such a request never finishes; HTTP/2 stays on for https, where ALPN
    // negotiates it.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Defaults fill gaps only; a header set on the request wins.
    for (const auto& [name, value] : m_options.defaultHeaders) {
        if (!request.hasHeader(name))
            networkRequest.setRawHeader(name, value);
    }
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    // A POST, PUT or PATCH without a body still says so (Content-Length: 0);
    // without it a server may wait for a body that never comes.
    const bool needsBody = request.method == "POST" || request.method == "PUT" || request.method == "PATCH";
    // The pointer turns null if the reply is deleted elsewhere, which is why the callbacks test it
    // before use.
    QPointer<QNetworkReply> reply = request.body || needsBody
                                        ? m_network->sendCustomRequest(networkRequest, request.method,
                                                                       request.body.value_or(QByteArray()))
                                        : m_network->sendCustomRequest(networkRequest, request.method);
    // deleteLater() and not delete, because this coroutine can be resumed from one of the reply's
    // own signals.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply.data(), [](QNetworkReply* r) { r->deleteLater(); });

    Clock& clock = *m_options.clock;
    const milliseconds connectTimeout = request.connectTimeout.value_or(m_options.connectTimeout);
    const milliseconds sendTimeout = request.sendTimeout.value_or(m_options.sendTimeout);
    const milliseconds receiveTimeout = request.receiveTimeout.value_or(m_options.receiveTimeout);
    const std::optional<milliseconds> totalTimeout =
        request.totalTimeout ? request.totalTimeout : m_options.totalTimeout;
    const qint64 maxBodyBytes = request.maxBodyBytes.value_or(m_options.maxBodyBytes);
    // From here on the target holds the limit in force. If the client's value is zero as well, the
    // download has none.
    if (target && target->maxBytes <= 0)
        target->maxBytes = maxBodyBytes;

    // Shared with the timer and cancel callbacks, so that each of them keeps the state it writes
    // to alive.
    auto watch = std::make_shared<TransferWatch>();
    // Starts the timer of a phase in place of the running one. A limit of zero or less leaves the
    // phase without a timer, and the old one must still go, hence the reset before the check.
    auto arm = [watch, reply, &clock](milliseconds after, Kind kind) {
        watch->timer = TimerHandle();
        if (after.count() <= 0)
            return;
        watch->timer = clock.singleShot(after, [watch, reply, kind] {
            // Recorded before the abort, which by itself would show up as a cancelled operation.
            watch->timedOut = kind;
            // Aborted from the event loop, not from inside the timer's own
            // callback: the transfer's end drops the timer.
            if (reply)
                QMetaObject::invokeMethod(
                    reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
        });
    };
    // Called again for every sign of life, so the limit measures silence and not the whole answer:
    // with 30 s allowed, a body that brings data every 10 s runs on.
    auto enterReceiving = [watch, arm, receiveTimeout] {
        watch->phase = TransferWatch::Phase::Receiving;
        arm(receiveTimeout, Kind::ReceiveTimeout);
    };

    // Qt reports requestSent once the head is written and buffers the body
    // itself, so the body counts as sent when the upload progress reaches its
    // size; until then the send timer runs, restarted by each progress report.
    const bool hasBody = request.body && !request.body->isEmpty();
    // Ties the connections to this frame. It is destroyed when the coroutine ends, which
    // disconnects the handlers that capture local variables by reference, while the reply itself
    // lives on until its deferred deletion.
    QObject guard;
    connect(reply, &QNetworkReply::uploadProgress, &guard,
            [&, watch, arm, enterReceiving](qint64 sent, qint64 total) {
                if (watch->phase != TransferWatch::Phase::Receiving && sent > 0) {
                    // With a body of 1000 bytes, a report of 400 restarts the send timer and a
                    // report of 1000 starts the wait for the answer.
                    if (total > 0 && sent >= total) {
                        enterReceiving();
                    } else {
                        watch->phase = TransferWatch::Phase::Sending;
                        arm(sendTimeout, Kind::SendTimeout);
                    }
                }
                if (request.onSendProgress)
                    request.onSendProgress(sent, total);
            });
    connect(reply, &QNetworkReply::requestSent, &guard, [watch, arm, enterReceiving, hasBody, sendTimeout] {
        // An upload report may have come first and moved the phase on; it must not be set back.
        if (watch->phase != TransferWatch::Phase::Connecting)
            return;
        if (!hasBody) {
            enterReceiving();
        } else {
            watch->phase = TransferWatch::Phase::Sending;
            arm(sendTimeout, Kind::SendTimeout);
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, &guard, [reply, enterReceiving] {
        // Only a status line shows that the server has begun to answer.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            enterReceiving();
    });
    connect(reply, &QNetworkReply::downloadProgress, &guard,
            [&, enterReceiving](qint64 received, qint64 total) {
                // Qt reports "0 of 0" before anything arrived; only data counts.
                if (received > 0)
                    enterReceiving();
                if (request.onReceiveProgress)
                    request.onReceiveProgress(received, total);
            });
    // Shared, since a call posted by the pacing object or a queued abort can outlast the local
    // variables.
    auto stream = std::make_shared<StreamState>();
    auto stopForSize = [stream, reply, method = request.method, url](qint64 limit) {
        // The first reason stands; later pieces must not replace it or queue another abort.
        if (stream->failure)
            return;
        stream->failure = limitText(method, url, limit);
        stream->limit = RequestError::Limit::BodySize;
        if (reply)
            QMetaObject::invokeMethod(
                reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
    };
    // Takes what has arrived into the kept body; past `limit` (when set) the
    // transfer stops.
    auto keepArrived = [reply, stream, stopForSize](qint64 limit) {
        stream->kept += reply->readAll();
        if (limit > 0 && stream->kept.size() > limit)
            stopForSize(limit);
    };
    // Left to itself, Qt's network thread reads the whole body into its own
    // buffer as fast as the peer sends, however far this thread is behind: an
    // endless answer to a busy client grows without bound before its size is
    // ever looked at. A download and a bounded answer are taken here as they
    // come instead, Qt holding no more than a few pieces unread, so the limit
    // is checked on every piece and the rest waits in the socket.
    if (target || maxBodyBytes > 0)
        reply->setReadBufferSize(kStreamPieceBytes * 4);
    if (!target && maxBodyBytes > 0) {
        connect(reply, &QNetworkReply::metaDataChanged, &guard, [reply, stopForSize, maxBodyBytes] {
            // Stops before the body is read when the announced length is already too large. A
            // missing header reads as 0 and passes, and the count of the bytes that arrive decides
            // instead.
            if (reply && reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBodyBytes)
                stopForSize(maxBodyBytes);
        });
        connect(reply, &QNetworkReply::readyRead, &guard, [reply, stream, keepArrived, maxBodyBytes] {
            if (reply && !stream->failure)
                keepArrived(maxBodyBytes);
        });
    }
    if (request.cancel) {
        const bool streaming = bool(target);
        request.cancel->onCancel(&guard, [watch, reply, streaming] {
            // Set before the abort, because a direct abort() can finish the reply before this
            // handler returns.
            watch->cancelled = true;
            if (!reply)
                return;
            // A download may be cancelled from inside its own sink; its end
            // then waits for the event loop rather than running under the sink.
            if (streaming)
                QMetaObject::invokeMethod(
                    reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
            else
                reply->abort();
        });
    }
    if (target) {
        const qint64 maxBytes = target->maxBytes;
        // Gives up with a reason. The abort is queued because this runs inside the reply's
        // readyRead handler or a resumed read.
        auto stop = [stream, reply](const QString& why) {
            stream->failure = why;
            if (reply)
                QMetaObject::invokeMethod(
                    reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
        };
        // Drains what Qt has buffered into the sink. It runs on readyRead and again when the
        // reader resumes, as no new signal need come for bytes already waiting. Its captures are
        // copies, so it does not depend on the frame of transfer().
        auto readOn = [stream, watch, target, reply, stop, stopForSize, keepArrived, maxBytes, request] {
            const QVariant status =
                reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
            const int code = status.isValid() ? status.toInt() : 0;
            // Checked again after each piece, because the sink may have cancelled the request in
            // the meantime.
            while (reply && !stream->done && !stream->failure && !watch->cancelled) {
                if (code < 200 || code > 299) {
                    // Kept for the failure's text, within the same limit.
                    keepArrived(maxBytes);
                    return;
                }
                if (reply->bytesAvailable() <= 0)
                    return;
                // Sent from the first readable piece, before the pacing is asked, so that a reader
                // learns status and headers even while it takes no data.
                if (!target->headSent) {
                    HttpResponse head;
                    head.status = code;
                    for (const auto& pair : reply->rawHeaderPairs())
                        head.headers.append(pair);
                    head.request = request;
                    try {
                        target->sendHead(head);
                    } catch (const std::exception& failure) {
                        stop(redactSecrets(QString::fromUtf8(failure.what())));
                        return;
                    }
                }
                // The reader is behind: the rest waits until it resumes.
                if (target->pacing && !target->pacing->acceptsMore())
                    return;
                const QByteArray piece = reply->read(kStreamPieceBytes);
                // Counted before the sink is called, so the piece that crosses the limit is not
                // delivered: with a limit of 100 and 90 received, a piece of 20 makes 110 and the
                // sink keeps its 90.
                stream->received += piece.size();
                if (maxBytes > 0 && stream->received > maxBytes) {
                    stopForSize(maxBytes);
                    return;
                }
                try {
                    target->sink(QByteArrayView(piece));
                } catch (const std::exception& failure) {
                    stop(redactSecrets(QString::fromUtf8(failure.what())));
                    return;
                }
            }
        };
        connect(reply, &QNetworkReply::readyRead, &guard, readOn);
        // With the reply as context, resume() from another thread runs readOn in the reply's
        // thread.
        if (target->pacing)
            target->pacing->attach(reply, readOn);
    }
    // The connect limit covers everything up to the first sign that the request is going out or
    // being answered.
    arm(connectTimeout, Kind::ConnectionTimeout);
    // A server that trickles a byte now and then never trips the phase timers.
    if (totalTimeout && totalTimeout->count() > 0) {
        watch->deadline = clock.singleShot(*totalTimeout, [watch, reply] {
            // Shares its kind with a silent receive phase; the overall flag tells the two apart
            // and leads to the Deadline limit.
            watch->timedOut = Kind::ReceiveTimeout;
            watch->overall = true;
            if (reply)
                QMetaObject::invokeMethod(
                    reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
        });
    }

    // A reply that has already finished is not waited for, as its finished signal has passed.
    if (!reply->isFinished())
        co_await qCoro(reply.data()).waitForFinished();
    // Both timers go first, so that neither can fire during the decoding below, which may suspend
    // again.
    watch->timer = TimerHandle();
    watch->deadline = TimerHandle();
    stream->done = true;
    // Must happen before the reply is released, since the pacing object holds a plain pointer to
    // it.
    if (target && target->pacing)
        target->pacing->detach();

    // The client's own reasons are tested before Qt's error, because a deadline, a phase limit, a
    // size limit and a failing sink all end in the same abort.
    if (watch->overall) {
        throw RequestError(Kind::ReceiveTimeout, request, std::nullopt,
                           QStringLiteral("%1 %2 did not finish within the overall limit of %3 ms")
                               .arg(QString::fromLatin1(request.method), safeAddress(url))
                               .arg(totalTimeout->count()))
            .setLimit(RequestError::Limit::Deadline);
    }
    if (watch->timedOut) {
        // Picks the limit that belongs to the phase, so the message names the value that was in
        // force.
        const auto limit = *watch->timedOut == Kind::ConnectionTimeout ? connectTimeout
                           : *watch->timedOut == Kind::SendTimeout     ? sendTimeout
                                                                       : receiveTimeout;
        throw RequestError(*watch->timedOut, request, std::nullopt,
                           QStringLiteral("%1 %2 took longer than %3 ms (%4)")
                               .arg(QString::fromLatin1(request.method), safeAddress(url))
                               .arg(limit.count())
                               .arg(RequestError::kindName(*watch->timedOut)));
    }
    if (stream->failure)
        throw RequestError(Kind::Other, request, std::nullopt, *stream->failure).setLimit(stream->limit);
    const auto networkError = reply->error();
    // An abort without a recorded reason is treated as a cancellation too.
    if (watch->cancelled || networkError == QNetworkReply::OperationCanceledError)
        throw RequestError(Kind::Cancelled, request, std::nullopt,
                           QStringLiteral("The request was cancelled"));

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    std::optional<HttpResponse> response;
    // Without a status the connection failed before any answer came, and the response stays empty.
    if (statusAttribute.isValid()) {
        HttpResponse answer;
        answer.status = statusAttribute.toInt();
        for (const auto& pair : reply->rawHeaderPairs())
            answer.headers.append(pair);
        answer.request = request;
        if (target && answer.isSuccess()) {
            answer.extra.insert(QLatin1String(kBodyStreamed), true);
            if (networkError == QNetworkReply::NoError) {
                try {
                    // Needed for a 2xx answer with an empty body, where no piece has triggered the
                    // head. Otherwise headSent makes this a no-op.
                    target->sendHead(answer);
                } catch (const std::exception& failure) {
                    throw RequestError(Kind::Other, request, std::nullopt,
                                       redactSecrets(QString::fromUtf8(failure.what())));
                }
            }
            // Whatever arrived after the last report.
            while (networkError == QNetworkReply::NoError && reply->bytesAvailable() > 0) {
                // Same piece size and limit as while reading. The pacing is not asked any more:
                // the transfer is over, and the rest is handed over in one go.
                const QByteArray piece = reply->read(kStreamPieceBytes);
                stream->received += piece.size();
                if (target->maxBytes > 0 && stream->received > target->maxBytes)
                    throw RequestError(Kind::Other, request, std::nullopt,
                                       limitText(request.method, url, target->maxBytes))
                        .setLimit(RequestError::Limit::BodySize);
                try {
                    target->sink(QByteArrayView(piece));
                } catch (const std::exception& failure) {
                    throw RequestError(Kind::Other, request, std::nullopt,
                                       redactSecrets(QString::fromUtf8(failure.what())));
                }
            }
        } else {
            // What was taken as it came, then whatever arrived after.
            answer.body = std::exchange(stream->kept, QByteArray());
            answer.body += reply->readAll();
        }
        response = std::move(answer);
    }

    // Qt reports 4xx and 5xx answers as network errors as well. They are let through here so that
    // they end as BadResponse with their body decoded.
    const bool failedStatus = response && !response->isSuccess();
    // A connection lost in the middle of a 200 answer stops here, with the incomplete response
    // attached to the error.
    if (networkError != QNetworkReply::NoError && !failedStatus) {
        throw RequestError(kindOfNetworkError(networkError), request, response, safeErrorText(*reply, url));
    }

    if (!response)
        throw RequestError(Kind::Other, request, std::nullopt, QStringLiteral("No HTTP answer"));

    // Decode before the status check so that failures carry the server's text.
    const bool rawJson = request.extra.value(QLatin1String(kRawJsonBody)).toBool() && !failedStatus;
    const bool raw = request.extra.value(QLatin1String(kRawBody)).toBool() && !failedStatus;
    // Streamed and raw answers are only labelled: the body is neither parsed nor turned into text.
    if (response->extra.value(QLatin1String(kBodyStreamed)).toBool() || raw) {
        response->isJson = isJsonContentType(response->header("content-type"));
    } else if (rawJson && isJsonContentType(response->header("content-type"))) {
        // Known to be JSON but left unparsed in the body, for a caller that decodes it itself.
        // Other content types still become text below.
        response->isJson = true;
    } else if (isJsonContentType(response->header("content-type"))) {
        response->isJson = true;
        const qint64 announced = response->header("content-length").toLongLong();
        // Uses the announced length when there is one; a missing header reads as 0 and the actual
        // size counts.
        const qint64 size = announced > 0 ? announced : response->body.size();
        DecodedJson decoded;
        if (size >= kBackgroundJsonThreshold) {
            // A large body is parsed on a pool thread, so that the client's thread is free
            // meanwhile.
            decoded = co_await QtConcurrent::run(decodeJson, response->body);
        } else {
            decoded = decodeJson(response->body);
        }
        // Broken JSON fails a successful answer only. With an error status the value stays null,
        // and the status is what gets reported.
        if (!decoded.ok && !failedStatus) {
            throw RequestError(Kind::Other, request, response,
                               QStringLiteral("%1 %2: the answer is not valid JSON")
                                   .arg(QString::fromLatin1(request.method), safeAddress(url)));
        }
        response->json = decoded.value;
    } else {
        response->text = QString::fromUtf8(response->body);
    }

    if (failedStatus) {
        // Thrown after decoding and with the response attached, so that error hooks can read
        // status and content; the response cache picks its fallback by that status.
        throw RequestError(Kind::BadResponse, request, response,
                           QStringLiteral("%1 %2 answered %3")
                               .arg(QString::fromLatin1(request.method), safeAddress(url))
                               .arg(response->status));
    }
    co_return *response;
}

QCoro::Task<HttpResponse> HttpClient::get(const QString& path, RequestOptions options) {
    return send(HttpRequest::make("GET", path, options));
}

QCoro::Task<HttpResponse> HttpClient::withBody(const QByteArray& method, const QString& path,
                                               const QJsonValue& body, RequestOptions options) {
    auto request = HttpRequest::make(method, path, options);
    // An undefined value means no body, and transfer() then sends an empty one for POST, PUT and
    // PATCH. A JSON null is a value and is set as the body.
    if (!body.isUndefined())
        request.setJsonBody(body);
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(const QString& path, QJsonValue body, RequestOptions options) {
    return withBody("POST", path, body, std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::put(const QString& path, QJsonValue body, RequestOptions options) {
    return withBody("PUT", path, body, std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, QJsonValue body, RequestOptions options) {
    return withBody("PATCH", path, body, std::move(options));
}

// Sets no body, and transfer() does not add an empty one for DELETE.
QCoro::Task<HttpResponse> HttpClient::deleteResource(const QString& path, RequestOptions options) {
    return send(HttpRequest::make("DELETE", path, options));
}

}  // namespace tavix
