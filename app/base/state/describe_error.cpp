/*
 * Turns a stored exception into display text by rethrowing it, since an exception_ptr can't be
 * inspected directly, and catching it by type.
 */
#include <stdexcept>

#include "base/logging/redaction.h"
#include "base/state/providers.h"

namespace tavix {

QString describeError(std::exception_ptr error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return redactSecrets(QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace tavix
