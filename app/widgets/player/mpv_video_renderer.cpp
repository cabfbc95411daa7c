/*
 * Draws libmpv's picture into the framebuffer Qt Quick provides. synchronize() compares the
 * surface's engine with the one held; on a change it lets the old context go and takes over a
 * parked one or creates a new one. render() draws with that context, or paints black without one.
 * Between frames, libmpv's update callback asks for the next repaint through the relay, which is
 * why the relay is held as long as the callback is set.
 */
#include "widgets/player/mpv_video_renderer.h"

#include <QtQuick/qquickopenglutils.h>
#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include "base/media/mpv_library.h"

#include "base/logging/console_log.h"
#include "core/player/mpv_handle.h"
#include "widgets/player/frame_update_relay.h"
#include "widgets/player/mpv_render_context_handoff.h"
#include "widgets/player/mpv_video_surface.h"

namespace tavix {

namespace {
void* getProcAddress(void* /*context*/, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}
}  // namespace

MpvVideoRenderer::~MpvVideoRenderer() {
    release();
}

void MpvVideoRenderer::release() {
    if (m_context) {
        // Cleared before m_relay is released below: the callback holds a bare pointer to the
        // relay, and a parked context must not call into it.
        mpvlib::mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
        // The parked context keeps the engine alive until it is freed.
        MpvRenderContextHandoff::park(std::move(m_engine), m_context, m_window);
        m_context = nullptr;
    }
    // Matters when there was no context: a failed creation leaves m_relay set.
    m_engine.reset();
    m_relay.reset();
}

void MpvVideoRenderer::synchronize(QQuickFramebufferObject* item) {
    auto* surface = static_cast<MpvVideoSurface*>(item);
    std::shared_ptr<MpvHandle> engine = surface->currentEngine();
    // Also the way out when both are null, so a surface without an engine costs nothing here.
    if (engine == m_engine)
        return;
    // Must come before m_window changes, because the old context is parked under the window it was
    // drawn in.
    release();
    m_window = surface->window();
    if (!engine)
        return;
    m_relay = surface->relay();
    if (mpv_render_context* handed = MpvRenderContextHandoff::take(engine.get())) {
        // The context was already announced to its engine, so only the callback needs setting, now
        // with this surface's relay. The player is not told either, as its video output never went
        // away.
        m_context = handed;
        m_engine = std::move(engine);
        mpvlib::mpv_render_context_set_update_callback(m_context, &FrameUpdateRelay::onRenderUpdate,
                                                       m_relay.get());
        return;
    }
    mpv_opengl_init_params gl{};
    gl.get_proc_address = &getProcAddress;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int error = mpvlib::mpv_render_context_create(&m_context, engine->get(), params); error < 0) {
        diagWarning("Player") << "no video output:" << mpvlib::mpv_error_string(error);
        // m_engine stays empty, so the next synchronize() sees a difference again and retries.
        m_context = nullptr;
        return;
    }
    m_engine = std::move(engine);
    m_engine->setRenderContext(true);
    mpvlib::mpv_render_context_set_update_callback(m_context, &FrameUpdateRelay::onRenderUpdate,
                                                   m_relay.get());
    // Opens wait for a render context, and a file that lost its picture for
    // want of one gets it back.
    QObject* player = surface->player();
    // The player is a plain QObject that may lack this method, hence the lookup. Queued, because
    // this runs on the render thread.
    if (player && player->metaObject()->indexOfMethod("videoOutputAttached()") >= 0)
        QMetaObject::invokeMethod(player, "videoOutputAttached", Qt::QueuedConnection);
}

void MpvVideoRenderer::render() {
    QOpenGLFramebufferObject* target = framebufferObject();
    if (!m_context) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The final 0 tells libmpv that the texture's internal format is unknown.
    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // Asked before drawing: whether this draw brings a new video frame, as
    // opposed to a repaint of the one already shown.
    const uint64_t update = mpvlib::mpv_render_context_update(m_context);
    mpvlib::mpv_render_context_render(m_context, params);
    // libmpv leaves its own OpenGL state behind, which would disturb what the scene graph draws
    // next.
    QQuickOpenGLUtils::resetOpenGLState();
    // Repaints count too: one new frame followed by one repaint gives two draws but a single
    // frameRendered report.
    if (m_relay)
        m_relay->countDraw();
    if ((update & MPV_RENDER_UPDATE_FRAME) && m_relay)
        m_relay->reportFrameRendered();
}

}  // namespace tavix
