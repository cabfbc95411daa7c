#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/api/http_request.h"
#include "core/api/http_response.h"
#include "core/api/interceptor.h"
#include "core/api/request_error.h"
#include "core/time/clock.h"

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

    const HttpClientOptions& options() const { return m_options; }
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return m_interceptors; }
    // The address a request goes to: absolute paths as they are, relative ones
    // appended to the base address (as text, so no path can leave its host).
    QUrl urlFor(const HttpRequest& request) const;

private:
    QCoro::Task<HttpResponse> transfer(HttpRequest request);
    QCoro::Task<HttpResponse> withBody(const QByteArray& method, const QString& path, const QJsonValue& body,
                                       RequestOptions options);

    HttpClientOptions m_options;
    std::vector<std::shared_ptr<Interceptor>> m_interceptors;
    QNetworkAccessManager* m_network;
};

}  // namespace tavix
