#pragma once

#include "base/async/cancel_token.h"

namespace tavix {

// A sync stopped at one of its cancel checkpoints.
class SyncCancelledError : public CancelledError {
public:
    const char* what() const noexcept override;
};

}  // namespace tavix
