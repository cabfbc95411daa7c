#pragma once

#include <memory>

struct mpv_render_context;
class QQuickWindow;

namespace tavix {

class MpvHandle;

// Carries an engine's render context from a video surface that leaves a window
// to the one that replaces it in the same frame.
//
// libmpv allows one render context per engine, and freeing it tears the video
// output down; the engine rebuilds the output at once and, when no context is
// there yet, drops the video track for the rest of the file. A view that swaps
// its surface would lose the picture whenever the engine won that race. So a
// renderer going away parks its context here instead of freeing it; the new
// surface's renderer, synchronised later in the same frame, takes it over. A
// context nobody takes is freed once the frame's synchronisation ends, or when
// the window's scene graph goes (both with the window's graphics context
// current, as freeing requires).
//
// Render threads only; several windows may use it at once.
class MpvRenderContextHandoff {
public:
    // The context parked for `engine` under the current graphics context, now
    // owned by the caller; nullptr when there is none.
    static mpv_render_context* take(const MpvHandle* engine);

    // Parks `context` of `engine`, drawn in `window`. Frees it at once when
    // there is no window to wait for.
    static void park(std::shared_ptr<MpvHandle> engine, mpv_render_context* context, QQuickWindow* window);

    // Frees every parked context of `window` (its scene graph is going).
    static void freeParkedOf(const QQuickWindow* window);
};

}  // namespace tavix
