import QtQuick
import Tavix

// The 16:9 picture of an episode in the strip and the panel: a plain surface
// until the picture has loaded (and when there is none or it fails), dimmed
// once watched, with a 3-high bar along the bottom for a watched episode
// (full, muted) or the one under way (its progress, in the primary colour).
Rectangle {
    id: root

    property string source: ""
    property bool watched: false
    property bool inProgress: false
    property real progress: 0
    property real watchedOpacity: 0.6
    // Pictures are decoded at twice their shown width.
    property int decodeWidth: Math.round(width * 2)

    radius: 8
    color: Theme.extras.surfaceHigh
    clip: true

    Image {
        id: picture
        objectName: "episodeThumbImage"
        anchors.fill: parent
        source: root.source
        visible: status === Image.Ready
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: root.decodeWidth
        asynchronous: true
        opacity: root.watched ? root.watchedOpacity : 1
    }

    Item {
        objectName: "episodeProgressBar"
        visible: root.watched || root.inProgress
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 3
        Rectangle {
            anchors.fill: parent
            color: Theme.withAlpha("black", 0.6)
        }
        Rectangle {
            objectName: "episodeProgressFill"
            height: parent.height
            width: parent.width * (root.watched ? 1 : Math.max(0, Math.min(1, root.progress)))
            color: root.watched ? Theme.palette.muted : Theme.scheme.primary
        }
    }
}
