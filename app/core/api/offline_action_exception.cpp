/*
 * Encodes the text for what() at construction, since the returned pointer needs bytes that outlive
 * the call.
 */
#include "core/api/offline_action_exception.h"

namespace tavix {

OfflineActionException::OfflineActionException(QString code) : m_code(std::move(code)) {
    m_what = toString().toUtf8();
}

void assertApiHealthy(bool degraded) {
    if (degraded)
        throw OfflineActionException();
}

}  // namespace tavix
