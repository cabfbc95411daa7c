/*
 * Collects body chunks up to and including the limit; one byte more empties the buffer for good.
 */
#include "core/images/capped_body.h"

namespace tavix {

bool CappedBody::append(QByteArrayView chunk) {
    if (m_exceeded)
        return false;
    if (m_bytes.size() + chunk.size() > m_limit) {
        m_exceeded = true;
        m_bytes.clear();
        return false;
    }
    m_bytes.append(chunk);
    return true;
}

}  // namespace tavix
