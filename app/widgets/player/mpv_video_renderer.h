#pragma once

#include <QQuickFramebufferObject>
#include <memory>

struct mpv_render_context;

namespace tavix {

class FrameUpdateRelay;
class MpvHandle;

// Lives on the render thread: owns the libmpv render context of one video
// surface and draws the current frame into the surface's framebuffer. It holds
// the engine until its render context is freed, as libmpv requires. A context
// it lets go is handed to the surface that replaces it (MpvRenderContextHandoff).
class MpvVideoRenderer : public QQuickFramebufferObject::Renderer {
public:
    MpvVideoRenderer() = default;
    ~MpvVideoRenderer() override;

    void synchronize(QQuickFramebufferObject* item) override;
    void render() override;

private:
    void release();

    std::shared_ptr<MpvHandle> m_engine;
    std::shared_ptr<FrameUpdateRelay> m_relay;
    mpv_render_context* m_context = nullptr;
    // Set while the window's scene graph synchronises; the window outlives its renderers.
    QQuickWindow* m_window = nullptr;
};

}  // namespace tavix
