#include "core/player/mpv_handle.h"

#include <mpv/client.h>

namespace tavix {

MpvHandle::~MpvHandle() {
    if (m_handle)
        mpv_terminate_destroy(m_handle);
}

}  // namespace tavix
