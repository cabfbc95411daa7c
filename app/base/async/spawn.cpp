/*
 * Sorts a background failure by rethrowing it, so the exception must not be null.
 */
#include "base/async/spawn.h"

#include "base/async/cancel_token.h"
#include "base/logging/console_log.h"

namespace tavix {

void reportSpawnFailure(const QString& what, std::exception_ptr error) {
    // CancelledError derives from std::exception, so its handler has to stand first or
    // cancellations would be logged.
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        // Cancellation is an ordinary end of background work.
    } catch (const std::exception& e) {
        diagWarning("spawn") << what << "failed:" << QString::fromUtf8(e.what());
    } catch (...) {
        diagWarning("spawn") << what << "failed with an unknown error";
    }
}

}  // namespace tavix
