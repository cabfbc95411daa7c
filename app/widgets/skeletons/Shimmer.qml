import QtQuick
import Qt5Compat.GraphicalEffects
import Tavix

// The moving highlight of the skeletons: the shapes inside are painted with a
// gradient (base, base, highlight, base, base at 0, .35, .5, .65, 1, from the
// top left towards the middle of the right edge) that sweeps left to right
// once every 1500 ms. With `active` false the shapes stand still in their own
// colour.
Item {
    id: root

    default property alias content: shapes.data
    property bool active: true
    property color baseColor: Theme.extras.skeletonBase
    property color highlightColor: Theme.extras.skeletonHighlight
    // -1 .. 1: how far the gradient is shifted, in widths.
    property real slide: -1

    NumberAnimation on slide {
        from: -1
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: root.active && root.visible
    }

    Item {
        id: shapes
        objectName: "skeletonShapes"
        anchors.fill: parent
        visible: !root.active
        layer.enabled: root.active
    }

    LinearGradient {
        id: band
        anchors.fill: parent
        visible: false
        start: Qt.point(root.slide * width, 0)
        end: Qt.point(root.slide * width + width, height / 2)
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.baseColor }
            GradientStop { position: 0.35; color: root.baseColor }
            GradientStop { position: 0.5; color: root.highlightColor }
            GradientStop { position: 0.65; color: root.baseColor }
            GradientStop { position: 1.0; color: root.baseColor }
        }
    }

    OpacityMask {
        objectName: "shimmerMask"
        anchors.fill: parent
        visible: root.active
        source: band
        maskSource: shapes
    }
}
