import QtQuick
import Tavix

// The video view of a player: the picture placed by `fit` on black, centred and
// clipped, with the subtitle overlay on top. One picture surface serves every
// address the player opens: a new surface would need a new render context,
// leave a black gap and lose the video of a file opened before the context
// exists. `viewKey` (the player screen's channel switch count) therefore keeps
// the surface; its first-frame state starts again by itself with each open.
Rectangle {
    id: root

    // A UnifiedPlayer (from createPlayer); untyped so any binary's player fits.
    property QtObject player: null
    property int fit: VideoFit.Contain
    property var viewKey

    // The first video frame since the latest open has been drawn.
    readonly property bool pictureShown: surface.pictureShown
    signal firstFrameDrawn()

    color: "black"
    clip: true

    MpvVideoSurface {
        id: surface

        readonly property size videoSize: root.player ? root.player.videoDisplaySize : Qt.size(0, 0)
        readonly property rect area: placement(root.fit, root.width, root.height, videoSize)

        objectName: "videoSurface"
        player: root.player
        onFirstFrameDrawn: root.firstFrameDrawn()
        x: area.x
        y: area.y
        width: area.width
        height: area.height
    }

    SubtitleOverlay {
        anchors.fill: parent
        text: root.player ? root.player.subtitleText : ""
        overlayStyle: root.player ? root.player.subtitleOverlay : ({})
    }
}
