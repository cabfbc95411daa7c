#pragma once

#include "core/api/request_options.h"

namespace tavix {

// Per-request options for calls that may run long (the backend answers them
// after minutes of work).
class ApiTimeouts {
public:
    static constexpr auto kUseLongReceive = "useLongReceive";

    static RequestOptions longRunning() {
        RequestOptions options;
        options.extra.insert(QLatin1String(kUseLongReceive), true);
        return options;
    }
};

}  // namespace tavix
