/*
 * Gives a cancelled sync its own fixed text, a static literal.
 */
#include "core/sync/sync_cancelled_error.h"

namespace tavix {

const char* SyncCancelledError::what() const noexcept {
    return "sync cancelled";
}

}  // namespace tavix
