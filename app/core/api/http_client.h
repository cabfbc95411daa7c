#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/api/download_pacing.h"
#include "core/api/http_request.h"
#include "core/api/http_response.h"
#include "core/api/interceptor.h"
#include "core/api/request_error.h"

class QNetworkAccessManager;

namespace tavix {

struct HttpClientOptions {
    // Joined in front of relative paths as text; empty: absolute paths only.
    QString baseUrl;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    HeaderList defaultHeaders;
    // Off for the backend: a redirect is a failure, and a token never follows
    // one to another host.
    bool followRedirects = false;
    // Limits of every request that sets none of its own: the most bytes an
    // answer's body may hold (0: none) and the most a whole transfer may
    // take. A request ended by one fails with RequestError::limit() set.
    qint64 maxBodyBytes = 0;
    std::optional<std::chrono::milliseconds> totalTimeout;
    std::shared_ptr<Clock> clock;
};

// HTTP client over QtNetwork with an ordered interceptor chain.
//
// Qt has one inactivity timer per transfer; this client keeps three of its own
// on the Clock instead: connecting (until the first byte of the request is
// written), sending (no upload progress for that long) and receiving (no
// answer data for that long). A cancelled CancelToken aborts the reply.
// Statuses outside 200–299 fail with a RequestError of kind BadResponse that
// carries the response. JSON bodies of 131072 bytes or more are decoded on a
// worker thread.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kBackgroundJsonThreshold = 131072;
    // A request whose `extra` holds this key as true gets a JSON body as bytes
    // only: `isJson` still follows the content type, `json` is left empty.
    // For callers that parse the bytes themselves (no decoded copy is built).
    static constexpr auto kRawJsonBody = "rawJsonBody";
    // A request whose `extra` holds this key as true gets every 2xx body as
    // bytes only: neither `json` nor `text` is filled. For readers of large
    // bodies that decode them themselves.
    static constexpr auto kRawBody = "rawBody";
    // Set in the `extra` of a response whose body went to a download sink.
    static constexpr auto kBodyStreamed = "bodyStreamed";
    // The most a download sink is handed at once.
    static constexpr qint64 kStreamPieceBytes = 256 * 1024;

    // Takes one piece of a downloaded body, on the client's thread. An
    // exception thrown here ends the transfer (RequestError of kind Other
    // with the exception's text).
    using BodySink = std::function<void(QByteArrayView piece)>;

    // What a download hands its body to: the sink, and optionally the head
    // of the answer and pacing for a reader that can fall behind.
    struct DownloadReader {
        BodySink sink;
        // Status and headers of a 2xx answer, once, before its first piece
        // (also when the body is empty). An exception thrown here ends the
        // transfer like one from the sink.
        std::function<void(const HttpResponse& head)> onHead;
        // None: every piece goes to the sink as soon as it is read.
        std::shared_ptr<DownloadPacing> pacing;
    };

    explicit HttpClient(HttpClientOptions options,
                        std::vector<std::shared_ptr<Interceptor>> interceptors = {},
                        QObject* parent = nullptr);
    ~HttpClient() override;

    // Runs the chain and the transfer; throws RequestError. The body-taking
    // calls send no body when `body` is undefined.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QCoro::Task<HttpResponse> get(const QString& path, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(const QString& path, QJsonValue body = QJsonValue(QJsonValue::Undefined),
                                   RequestOptions options = {});
    QCoro::Task<HttpResponse> put(const QString& path, QJsonValue body = QJsonValue(QJsonValue::Undefined),
                                  RequestOptions options = {});
    QCoro::Task<HttpResponse> patch(const QString& path, QJsonValue body = QJsonValue(QJsonValue::Undefined),
                                    RequestOptions options = {});
    QCoro::Task<HttpResponse> deleteResource(const QString& path, RequestOptions options = {});

    // Like send, but the body of a 2xx answer goes to `sink` piece by piece as
    // it arrives, so that it is never whole in memory; the returned response
    // has an empty body and kBodyStreamed in its `extra`. Bodies of other
    // statuses are kept and decoded as by send, so failures carry the
    // server's text. With `maxBodyBytes` > 0, a body longer than that ends
    // the transfer with a RequestError of kind Other. The same interceptors
    // run; response hooks see the answer without its body, and an answer a
    // request hook resolved goes to the sink whole. Meant for provider
    // clients: a response store among the hooks would keep the empty body.
    QCoro::Task<HttpResponse> download(HttpRequest request, BodySink sink, qint64 maxBodyBytes = 0);
    QCoro::Task<HttpResponse> download(const QString& path, BodySink sink, RequestOptions options = {},
                                       qint64 maxBodyBytes = 0);
    QCoro::Task<HttpResponse> download(HttpRequest request, DownloadReader reader, qint64 maxBodyBytes = 0);

    const HttpClientOptions& options() const { return m_options; }
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return m_interceptors; }
    // The address a request goes to: absolute paths as they are, relative ones
    // appended to the base address (as text, so no path can leave its host).
    QUrl urlFor(const HttpRequest& request) const;

private:
    struct StreamTarget;

    QCoro::Task<HttpResponse> runChain(HttpRequest request, std::shared_ptr<StreamTarget> target);
    QCoro::Task<HttpResponse> transfer(HttpRequest request, std::shared_ptr<StreamTarget> target);
    QCoro::Task<HttpResponse> withBody(const QByteArray& method, const QString& path, const QJsonValue& body,
                                       RequestOptions options);

    HttpClientOptions m_options;
    std::vector<std::shared_ptr<Interceptor>> m_interceptors;
    QNetworkAccessManager* m_network;
};

}  // namespace tavix
