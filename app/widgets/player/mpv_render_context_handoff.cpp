/*
 * Keeps one process-wide list of parked render contexts behind a mutex. An entry leaves it when
 * take() hands it to a new renderer, when the job scheduled by park() finds it unclaimed after
 * synchronisation, or when freeParkedOf() clears a window whose scene graph goes. Whoever removes
 * the entry under the lock is responsible for its context, so two threads cannot free the same
 * one. Freeing itself runs with the lock released.
 */
#include "widgets/player/mpv_render_context_handoff.h"

#include <mpv/render_gl.h>

#include <QMutex>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QRunnable>
#include <algorithm>
#include <vector>

#include "base/media/mpv_library.h"
#include "core/player/mpv_handle.h"

namespace tavix {

namespace {

// The engine reference keeps the engine alive while no renderer holds it. `graphics` and `window`
// are only compared, never dereferenced.
struct ParkedContext {
    std::shared_ptr<MpvHandle> engine;
    mpv_render_context* context = nullptr;
    const QOpenGLContext* graphics = nullptr;
    const QQuickWindow* window = nullptr;
};

QMutex& parkedMutex() {
    static QMutex mutex;
    return mutex;
}

std::vector<ParkedContext>& parkedContexts() {
    static std::vector<ParkedContext> parked;
    return parked;
}

// Windows whose scene-graph teardown already frees what they left parked.
std::vector<const QQuickWindow*>& watchedWindows() {
    static std::vector<const QQuickWindow*> windows;
    return windows;
}

void freeContext(ParkedContext& parked) {
    mpvlib::mpv_render_context_free(parked.context);
    parked.engine->setRenderContext(false);
    // After the context: libmpv wants every render context gone before the engine.
    parked.engine.reset();
}

// Frees, at the end of the frame's synchronisation, the context parked under
// `graphics` if no new surface took it.
class FreeUnclaimedJob final : public QRunnable {
public:
    FreeUnclaimedJob(mpv_render_context* context, const QOpenGLContext* graphics)
        : m_context(context), m_graphics(graphics) {}

    void run() override {
        // The entry moves to a local so that the mutex is free again before the context is torn
        // down; other render threads can park and take meanwhile.
        std::vector<ParkedContext> unclaimed;
        {
            const QMutexLocker lock(&parkedMutex());
            auto& parked = parkedContexts();
            const auto it = std::find_if(parked.begin(), parked.end(), [&](const ParkedContext& entry) {
                return entry.context == m_context && entry.graphics == m_graphics;
            });
            // A new renderer took the context, or the window's teardown has already freed it.
            if (it == parked.end())
                return;
            unclaimed.push_back(std::move(*it));
            parked.erase(it);
        }
        if (QOpenGLContext::currentContext() == m_graphics)
            freeContext(unclaimed.front());
        else
            // Not the context it was made in: leave it to the window's teardown.
            park(std::move(unclaimed.front()));
    }

private:
    static void park(ParkedContext entry) {
        const QMutexLocker lock(&parkedMutex());
        parkedContexts().push_back(std::move(entry));
    }

    mpv_render_context* m_context;
    const QOpenGLContext* m_graphics;
};

}  // namespace

// Matches the graphics context as well as the engine, because a render context is usable only with
// the OpenGL context it was made in. The engine is not told anything: its render context never
// went away, so its flag stays set.
mpv_render_context* MpvRenderContextHandoff::take(const MpvHandle* engine) {
    const QOpenGLContext* graphics = QOpenGLContext::currentContext();
    const QMutexLocker lock(&parkedMutex());
    auto& parked = parkedContexts();
    const auto it = std::find_if(parked.begin(), parked.end(), [&](const ParkedContext& entry) {
        return entry.engine.get() == engine && entry.graphics == graphics;
    });
    if (it == parked.end())
        return nullptr;
    mpv_render_context* context = it->context;
    // The engine reference stays with the caller's own.
    parked.erase(it);
    return context;
}

void MpvRenderContextHandoff::park(std::shared_ptr<MpvHandle> engine, mpv_render_context* context,
                                   QQuickWindow* window) {
    const QOpenGLContext* graphics = QOpenGLContext::currentContext();
    ParkedContext entry{std::move(engine), context, graphics, window};
    if (!window || !graphics) {
        freeContext(entry);
        return;
    }
    {
        // The entry goes into the list before the job is scheduled, since the job carries only the
        // two pointers it searches by.
        const QMutexLocker lock(&parkedMutex());
        parkedContexts().push_back(std::move(entry));
        auto& windows = watchedWindows();
        // One connection per window is enough, as the handler frees whatever is parked there at
        // that time; without this test every swap of a surface would add another.
        if (std::find(windows.begin(), windows.end(), window) == windows.end()) {
            windows.push_back(window);
            // Direct, so that it runs on the thread emitting the signal, while the graphics
            // context still exists. A queued call would come too late.
            QObject::connect(
                window, &QQuickWindow::sceneGraphInvalidated, window, [window] { freeParkedOf(window); },
                Qt::DirectConnection);
            // Forgetting the address lets a later window allocated at the same place be connected
            // anew.
            QObject::connect(window, &QObject::destroyed, [window] {
                const QMutexLocker lock(&parkedMutex());
                std::erase(watchedWindows(), window);
            });
        }
    }
    // The window takes ownership of the job and deletes it after it has run.
    window->scheduleRenderJob(new FreeUnclaimedJob(context, graphics), QQuickWindow::AfterSynchronizingStage);
}

void MpvRenderContextHandoff::freeParkedOf(const QQuickWindow* window) {
    std::vector<ParkedContext> leaving;
    {
        const QMutexLocker lock(&parkedMutex());
        auto& parked = parkedContexts();
        // Entries of other windows move to the front in their order. With windows A, B, A parked
        // and A leaving, the list becomes B, A, A; the last two move to `leaving` and B stays.
        const auto firstLeaving = std::stable_partition(
            parked.begin(), parked.end(), [&](const ParkedContext& entry) { return entry.window != window; });
        std::move(firstLeaving, parked.end(), std::back_inserter(leaving));
        parked.erase(firstLeaving, parked.end());
    }
    for (ParkedContext& entry : leaving)
        freeContext(entry);
}

}  // namespace tavix
