import QtQuick
import Qt5Compat.GraphicalEffects
import Tavix

// A translucent panel over a Gaussian blur of what lies behind it (the
// `backdrop` item, for instance the video view), clipped to its rounded
// corners. The caller gives the fill and outline (its decoration) and the
// space around the content.
Item {
    id: root

    default property alias content: inner.data
    property Item backdrop: null
    property real radius: 16
    property real blurX: 10
    property real blurY: blurX
    property color fill: Theme.withAlpha(Theme.extras.surfaceRaised, 0.6)
    property color outline: "transparent"
    property real outlineWidth: 0
    property real padding: 0

    ShaderEffectSource {
        id: behind
        visible: false
        sourceItem: root.backdrop
        live: true
        hideSource: false
        // Re-evaluated as the panel moves or resizes.
        sourceRect: {
            root.x; root.y; root.width; root.height
            return root.backdrop ? root.mapToItem(root.backdrop, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        }
    }

    GaussianBlur {
        id: blurred
        anchors.fill: parent
        visible: false
        source: behind
        // The effect takes one deviation; the larger of the two keeps the panel
        // at least as soft as asked.
        deviation: Math.max(root.blurX, root.blurY)
        radius: Math.min(64, Math.ceil(deviation * 2))
        samples: radius * 2 + 1
    }

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: root.radius
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        visible: root.backdrop !== null
        source: blurred
        maskSource: shape
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        border.width: root.outlineWidth
        border.color: root.outline
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
