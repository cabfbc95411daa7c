#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>

#include "base/async/cancel_token.h"
#include "core/api/request_options.h"

namespace tavix {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as it travels through an HttpClient's interceptor chain.
// `path` keeps the form the caller gave: relative to the client's base address
// ("/profiles") or absolute ("https://host/list.m3u").
struct HttpRequest {
    QByteArray method = "GET";
    QString path;
    QUrlQuery query;
    HeaderList headers;
    std::optional<QByteArray> body;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    std::optional<std::chrono::milliseconds> totalTimeout;
    std::optional<qint64> maxBodyBytes;
    // Values carried with the request inside the client; never sent.
    QVariantMap extra;
    std::optional<CancelToken> cancel;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;

    static HttpRequest make(const QByteArray& method, const QString& path,
                            const RequestOptions& options = {});

    // True for "http://…" and "https://…" paths, which leave the base address.
    bool isAbsolute() const;
    // The path without its query, fragment and user part ("user:pass@"), as
    // shown in diagnostics. Still pass it through redactSecrets: a provider's
    // path itself may hold the account.
    QString displayPath() const;

    // Header names compare without regard to case.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);

    void setJsonBody(const QJsonValue& value);
};

QByteArray headerIn(const HeaderList& headers, const QByteArray& name);

}  // namespace tavix
