/*
 * Shuts down the owned engine on destruction, skipping a null handle.
 */
#include "core/player/mpv_handle.h"

#include <mpv/client.h>

#include "base/media/mpv_library.h"

namespace tavix {

MpvHandle::~MpvHandle() {
    if (m_handle)
        mpvlib::mpv_terminate_destroy(m_handle);
}

}  // namespace tavix
