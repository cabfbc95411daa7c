import QtQuick
import Qt5Compat.GraphicalEffects
import Tavix

// The blurred, staggered poster wall behind the signed-out pages. Without
// posters (still loading, none published, or unreachable) it shows dark
// gradient tiles instead, so the page never waits for the network.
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

                LinearGradient {
                    anchors.fill: parent
                    visible: modelData.poster === ""
                    start: Qt.point(0, 0)
                    end: Qt.point(width, height)
                    gradient: Gradient {
                        GradientStop { position: 0; color: modelData.fromColor || "transparent" }
                        GradientStop { position: 1; color: modelData.toColor || "transparent" }
                    }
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

    GaussianBlur {
        anchors.fill: parent
        source: wall
        deviation: root.hasPosters ? 9 : 34
        radius: root.hasPosters ? 20 : 48
        samples: radius * 2 + 1
        opacity: root.hasPosters ? 0.6 : 0.5
    }

    RadialGradient {
        anchors.fill: parent
        verticalOffset: -0.15 * root.height / 2
        horizontalRadius: Math.min(root.width, root.height)
        verticalRadius: Math.min(root.width, root.height)
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.6; color: Theme.withAlpha(Theme.palette.background, 0.45) }
            GradientStop { position: 1.0; color: Theme.withAlpha(Theme.palette.background, 0.92) }
        }
    }
}
