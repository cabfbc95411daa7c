import QtQuick
import Tavix

// The video view of a player: the picture placed by `fit` on black, centred and
// clipped, with the subtitle overlay on top. A new `viewKey` builds a new
// picture surface (the player screen passes one after each channel switch).
Rectangle {
    id: root

    // A UnifiedPlayer (from createPlayer); untyped so any binary's player fits.
    property QtObject player: null
    property int fit: VideoFit.Contain
    property var viewKey

    // The first video frame since the latest open (or since a new picture
    // surface was made) has been drawn.
    readonly property bool pictureShown: surfaceLoader.item !== null && surfaceLoader.item.pictureShown
    signal firstFrameDrawn()

    color: "black"
    clip: true

    onViewKeyChanged: {
        surfaceLoader.active = false
        surfaceLoader.active = true
    }

    Loader {
        id: surfaceLoader
        anchors.fill: parent
        sourceComponent: MpvVideoSurface {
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
    }

    SubtitleOverlay {
        anchors.fill: parent
        text: root.player ? root.player.subtitleText : ""
        overlayStyle: root.player ? root.player.subtitleOverlay : ({})
    }
}
