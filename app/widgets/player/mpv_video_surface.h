#pragma once

#include <QtQml/qqml.h>
#include <QPointer>
#include <QQuickFramebufferObject>
#include <QRectF>
#include <QSizeF>
#include <QWindow>
#include <memory>

namespace tavix {

class FrameUpdateRelay;
class MpvHandle;

// The picture of a player: renders the engine's frames through libmpv's render
// API into this item's framebuffer. Keeps the screen awake while it is shown
// and the player plays, and pauses playback when the window is minimised or
// hidden or the application goes to the background (it does not resume by
// itself). Used inside VideoView, which places it by the fit.
//
// It tells when the first video frame after each open (the engine starting
// an address) has been drawn, and for a new surface the first frame it
// draws: what tests and benchmarks wait for instead of guessing.
class MpvVideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY pictureShownChanged)
    // How often the engine has drawn into this surface (new frames and
    // repaints): what a benchmark reads to see that changes of the page
    // around the picture leave it alone.
    Q_PROPERTY(int draws READ draws)

public:
    explicit MpvVideoSurface(QQuickItem* parent = nullptr);
    ~MpvVideoSurface() override;

    QObject* player() const { return m_player; }
    void setPlayer(QObject* player);
    // A frame has been drawn since the latest open.
    bool pictureShown() const { return m_pictureShown; }
    int draws() const;

    Renderer* createRenderer() const override;

    // Where a picture of `video` size lies in a view of the given size.
    Q_INVOKABLE QRectF placement(int fit, qreal viewWidth, qreal viewHeight, const QSizeF& video) const;

    // Render thread, while the UI thread waits (synchronize): the engine to draw.
    std::shared_ptr<MpvHandle> currentEngine() const;
    std::shared_ptr<FrameUpdateRelay> relay() const { return m_relay; }

Q_SIGNALS:
    void playerChanged();
    void pictureShownChanged();
    // The first video frame after an open is drawn.
    void firstFrameDrawn();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private Q_SLOTS:
    void updateWakeLock();
    // The engine starts an address: the next frame drawn is its first.
    void fileStarted();
    // From the render thread, through the relay: a video frame was drawn.
    void frameRendered();
    void onWindowVisibility(QWindow::Visibility visibility);
    void onApplicationState(Qt::ApplicationState state);

private:
    void pauseForBackground();
    void setWakeLock(bool enabled);
    bool playerIsPlaying() const;

    QPointer<QObject> m_player;
    std::shared_ptr<FrameUpdateRelay> m_relay;
    QPointer<QWindow> m_window;
    bool m_holdsWakeLock = false;
    bool m_pictureShown = false;
};

}  // namespace tavix
