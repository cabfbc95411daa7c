/*
 * Numbers stream owners from one process-wide atomic counter, starting at 1.
 */
#include "core/playback/stream_owner.h"

#include <atomic>

namespace tavix {

StreamOwner::StreamOwner() {
    static std::atomic<quint64> next{1};
    m_id = next.fetch_add(1);
}

}  // namespace tavix
