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
    // The most the whole transfer may take, however steadily data arrives;
    // none: no such limit (the phase timers still apply).
    std::optional<std::chrono::milliseconds> totalTimeout;
    // The most bytes the answer's body may hold; none: the client's limit.
    std::optional<qint64> maxBodyBytes;
    QVariantMap extra;
    std::optional<CancelToken> cancel;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;
};

}  // namespace tavix
