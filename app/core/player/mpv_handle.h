#pragma once

#include <memory>

struct mpv_handle;

namespace tavix {

// Owns one libmpv engine instance. Shared between the player and the video
// view's renderer: libmpv requires every render context to be freed before its
// engine is destroyed, and the renderer frees its context on the render thread,
// so whoever lets go last destroys the engine (and waits for that).
class MpvHandle {
public:
    // Takes ownership of an initialised engine.
    explicit MpvHandle(mpv_handle* handle) : m_handle(handle) {}
    ~MpvHandle();
    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    mpv_handle* get() const { return m_handle; }

private:
    mpv_handle* m_handle;
};

}  // namespace tavix
