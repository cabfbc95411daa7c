#pragma once

#include <atomic>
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

    // Whether a video view holds a render context of this engine, so that a
    // video output can be made (any thread).
    bool hasRenderContext() const { return m_renderContext.load(); }
    void setRenderContext(bool present) { m_renderContext.store(present); }

private:
    mpv_handle* m_handle;
    std::atomic_bool m_renderContext = false;
};

}  // namespace tavix
