#pragma once

#include <QString>

namespace tavix {

// What went wrong in a backend call, in this order.
enum class ApiErrorKind {
    Network,
    Timeout,
    Server,
    Maintenance,
    Client,
    Auth,
    RateLimited,
    Unknown,
    Cancelled
};

// "network", "rateLimited", …
QString apiErrorKindName(ApiErrorKind kind);
// "ApiErrorKind.network", …
QString toString(ApiErrorKind kind);

}  // namespace tavix
