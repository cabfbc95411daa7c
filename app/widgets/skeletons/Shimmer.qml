import QtQuick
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

    // The shapes' layer is drawn again only when they change; the band is
    // computed in the shader as it moves.
    ShaderEffect {
        objectName: "shimmerMask"
        anchors.fill: parent
        visible: root.active
        readonly property var shapeMask: shapes
        readonly property size area: Qt.size(width, height)
        readonly property point from: Qt.point(root.slide * width, 0)
        readonly property point to: Qt.point(root.slide * width + width, height / 2)
        readonly property color baseColor: root.baseColor
        readonly property color highlightColor: root.highlightColor
        fragmentShader: "../effects/shimmer.frag.qsb"
    }
}
