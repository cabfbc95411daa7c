import QtQuick
import Tavix

// A translucent panel over a Gaussian blur of what lies behind it (the
// `backdrop` item, for instance the video view), clipped to its rounded
// corners. The caller gives the fill and outline (its decoration) and the
// space around the content, and either one radius for all corners or a
// `borderRadius` with a radius per corner.
Item {
    id: root

    default property alias content: inner.data
    property Item backdrop: null
    property real radius: 16
    // { topLeft, topRight, bottomLeft, bottomRight }; a missing corner is square.
    property var borderRadius: null
    readonly property real radiusTopLeft: borderRadius ? (borderRadius.topLeft || 0) : radius
    readonly property real radiusTopRight: borderRadius ? (borderRadius.topRight || 0) : radius
    readonly property real radiusBottomLeft: borderRadius ? (borderRadius.bottomLeft || 0) : radius
    readonly property real radiusBottomRight: borderRadius ? (borderRadius.bottomRight || 0) : radius
    property real blurX: 10
    property real blurY: blurX
    property color fill: Theme.withAlpha(Theme.extras.surfaceRaised, 0.6)
    property color outline: "transparent"
    property real outlineWidth: 0
    property real padding: 0

    // By address, so that the effects module loads with the first panel
    // that blurs and not with every file that uses a panel.
    Loader {
        id: blur
        anchors.fill: parent
        active: root.backdrop !== null
        source: Qt.resolvedUrl("FrostedBlur.qml")
    }
    Binding {
        target: blur.item
        property: "panel"
        value: root
    }

    RoundedBox {
        objectName: "frostedFill"
        anchors.fill: parent
        topLeft: root.radiusTopLeft
        topRight: root.radiusTopRight
        bottomLeft: root.radiusBottomLeft
        bottomRight: root.radiusBottomRight
        fillColor: root.fill
        strokeColor: root.outline
        strokeWidth: root.outlineWidth
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
