import QtQuick
import Tavix

// The blurred, staggered poster wall behind the signed-out pages. Without
// posters (still loading, none published, or unreachable) it shows dark
// gradient tiles instead, so the page never waits for the network. Drawn with
// the app's own shaders: the graphical-effects module would cost the
// signed-out page's first frame tens of milliseconds to load.
Item {
    id: root

    property int columns: 3
    // Poster addresses; the page passes showcasePostersProvider's list.
    property var posters: []

    // The wall's tiles as laid out (number, place, size, poster or colours).
    readonly property var tiles: layout.tiles
    readonly property bool hasPosters: posters !== null && posters !== undefined && posters.length > 0

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    AuthMosaicTiles {
        id: layout
        width: root.width
        height: root.height
        columns: root.columns
        posters: root.hasPosters ? root.posters : []
    }

    Item {
        id: wall
        anchors.fill: parent
        visible: false
        scale: 1.12

        Repeater {
            model: layout.tiles
            delegate: Item {
                required property var modelData
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height

                DiagonalGradient {
                    anchors.fill: parent
                    visible: modelData.poster === ""
                    fromColor: modelData.fromColor || "transparent"
                    toColor: modelData.toColor || "transparent"
                }
                Rectangle {
                    anchors.fill: parent
                    visible: modelData.poster !== ""
                    color: Theme.extras.surfaceRaised
                }
                Image {
                    id: poster
                    anchors.fill: parent
                    visible: modelData.poster !== ""
                    source: modelData.poster
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 220
                    asynchronous: true
                    cache: true
                    opacity: status === Image.Ready ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                }
            }
        }
    }

    SoftBlur {
        objectName: "authMosaicBlur"
        anchors.fill: parent
        source: wall
        deviation: root.hasPosters ? 9 : 34
        opacity: root.hasPosters ? 0.6 : 0.5
    }

    RadialShade {
        anchors.fill: parent
        center: Qt.point(width / 2, height / 2 - 0.15 * height / 2)
        radii: Qt.size(Math.min(width, height), Math.min(width, height))
        midStop: 0.6
        midColor: Theme.withAlpha(Theme.palette.background, 0.45)
        outerColor: Theme.withAlpha(Theme.palette.background, 0.92)
    }
}
