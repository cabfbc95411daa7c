/*
 * The UI thread's side of the picture. Changes of player, window or visibility lead to
 * updateWakeLock(), which works out the wake lock afresh from the current state; a window or
 * application going out of sight also leads to pauseForBackground(). The start of a file clears
 * m_pictureShown, and the next frame reported through the relay sets it again. The renderer
 * fetches the engine and the relay from here while the scene graph synchronises.
 */
#include "widgets/player/mpv_video_surface.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include "base/async/spawn.h"
#include "base/platform/platform_registry.h"
#include "base/platform/platform_services.h"
#include "core/player/mpv_render_source.h"
#include "core/player/unified_player.h"
#include "core/player/video_fit.h"
#include "widgets/player/frame_update_relay.h"
#include "widgets/player/mpv_video_renderer.h"

namespace tavix {

MpvVideoSurface::MpvVideoSurface(QQuickItem* parent)
    : QQuickFramebufferObject(parent), m_relay(std::make_shared<FrameUpdateRelay>(this)) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &MpvVideoSurface::onApplicationState);
    connect(this, &QQuickItem::visibleChanged, this, &MpvVideoSurface::updateWakeLock);
}

MpvVideoSurface::~MpvVideoSurface() {
    // The renderer shares the relay and may outlive this item, so the relay must forget the item
    // first.
    m_relay->detach();
    setWakeLock(false);
}

void MpvVideoSurface::setPlayer(QObject* player) {
    if (player == m_player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    // Connected by signature: the player may come from another binary's copy of
    // the core, whose signal functions this binary does not know.
    if (m_player) {
        connect(m_player, SIGNAL(playingStream(bool)), this, SLOT(updateWakeLock()));
        // By the time the queued call runs, m_player is null, so the player no longer counts as
        // playing and the wake lock is dropped.
        connect(m_player, &QObject::destroyed, this, &MpvVideoSurface::updateWakeLock, Qt::QueuedConnection);
        // Connecting by signature to a signal that does not exist only fails with a warning, so
        // players without this one are left out.
        if (m_player->metaObject()->indexOfSignal("fileStarted()") >= 0)
            connect(m_player, SIGNAL(fileStarted()), this, SLOT(fileStarted()));
    }
    // Nothing of the new player has been drawn yet, so the picture counts as not shown even if its
    // file started long ago.
    fileStarted();
    updateWakeLock();
    // Schedules a synchronisation, in which the renderer notices the changed engine.
    update();
    Q_EMIT playerChanged();
}

void MpvVideoSurface::fileStarted() {
    if (!m_pictureShown)
        return;
    m_pictureShown = false;
    Q_EMIT pictureShownChanged();
}

// Only the first frame after fileStarted() passes: of three frames, the second and third find
// m_pictureShown set and return. The player test drops a report that was still queued when the
// player was removed.
void MpvVideoSurface::frameRendered() {
    if (m_pictureShown || !m_player)
        return;
    m_pictureShown = true;
    Q_EMIT pictureShownChanged();
    Q_EMIT firstFrameDrawn();
}

int MpvVideoSurface::draws() const {
    return m_relay->draws();
}

QQuickFramebufferObject::Renderer* MpvVideoSurface::createRenderer() const {
    return new MpvVideoRenderer;
}

QRectF MpvVideoSurface::placement(int fit, qreal viewWidth, qreal viewHeight, const QSizeF& video) const {
    return VideoFit::placement(static_cast<VideoFit::Mode>(fit), QSizeF(viewWidth, viewHeight), video);
}

// Null without a player or with one that is no MpvRenderSource; the renderer then lets its context
// go and paints black.
std::shared_ptr<MpvHandle> MpvVideoSurface::currentEngine() const {
    auto* source = qobject_cast<MpvRenderSource*>(m_player.data());
    return source ? source->renderEngine() : nullptr;
}

void MpvVideoSurface::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickFramebufferObject::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // Otherwise minimising the window the item has left would still pause the player.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = value.window;
    if (m_window)
        connect(m_window, &QWindow::visibilityChanged, this, &MpvVideoSurface::onWindowVisibility);
    updateWakeLock();
}

bool MpvVideoSurface::playerIsPlaying() const {
    const UnifiedPlayer* player = UnifiedPlayer::from(m_player.data());
    return player && player->isPlaying();
}

// A minimised window can still report itself visible, so its visibility state is tested as well.
// Without a window the lock is released.
void MpvVideoSurface::updateWakeLock() {
    const bool shown =
        isVisible() && m_window && m_window->isVisible() && m_window->visibility() != QWindow::Minimized;
    setWakeLock(shown && playerIsPlaying());
}

// The service is called only when this surface's own state changes, so a surface that never held
// the lock cannot switch it off for another.
void MpvVideoSurface::setWakeLock(bool enabled) {
    if (enabled == m_holdsWakeLock)
        return;
    m_holdsWakeLock = enabled;
    // Absent where the desktop offers no screen saver service.
    if (auto* wakeLock = PlatformRegistry::get<WakeLockService>(QString::fromLatin1(platform::kWakeLock)))
        wakeLock->setEnabled(enabled);
}

void MpvVideoSurface::onWindowVisibility(QWindow::Visibility visibility) {
    if (visibility == QWindow::Minimized || visibility == QWindow::Hidden)
        pauseForBackground();
    // Does not depend on the pause, which is only started above: the window being out of sight
    // already releases the lock.
    updateWakeLock();
}

// ApplicationInactive is left out, so merely losing the focus does not pause.
void MpvVideoSurface::onApplicationState(Qt::ApplicationState state) {
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        pauseForBackground();
}

void MpvVideoSurface::pauseForBackground() {
    UnifiedPlayer* player = UnifiedPlayer::from(m_player.data());
    if (!player || !player->isPlaying())
        return;
    // Written, not toggled: a minimise followed by a hide must not resume.
    spawn(player->applyConfiguration({{QStringLiteral("pause"), QStringLiteral("yes")}}),
          QStringLiteral("pause in the background"));
}

}  // namespace tavix
