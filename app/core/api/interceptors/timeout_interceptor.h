#pragma once

#include "core/api/interceptor.h"

namespace tavix {

// Lengthens the send and receive time-outs of requests marked long-running
// (ApiTimeouts::longRunning) to 600 s, unless the request set another length
// than the usual 30 s itself.
class TimeoutInterceptor : public Interceptor {
public:
    static constexpr std::chrono::milliseconds kUsual{30000};
    static constexpr std::chrono::milliseconds kLong{600000};

    QCoro::Task<HookResult> onRequest(HttpRequest& request) override;
};

}  // namespace tavix
