#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrlQuery>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>

#include "base/async/cancel_token.h"

namespace tavix {

// Bytes done and bytes in all (-1 when unknown).
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

// Per-request options of the convenience calls of HttpClient.
struct RequestOptions {
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    QVariantMap extra;
    std::optional<CancelToken> cancel;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;
};

}  // namespace tavix
