import QtQuick
import Qt5Compat.GraphicalEffects
import Tavix

// The frosted glass of a FrostedContainer: a Gaussian blur of what lies
// behind the panel, cut to its corner shape. Loaded only for a panel that has
// something behind it to blur, so the panels without one (the shell's) do not
// load the effects module at start.
Item {
    id: root

    // The FrostedContainer: its backdrop, blur and corner radii.
    property FrostedContainer panel: null

    ShaderEffectSource {
        id: behind
        visible: false
        sourceItem: root.panel ? root.panel.backdrop : null
        live: true
        hideSource: false
        // Re-evaluated as the panel moves or resizes.
        sourceRect: {
            const panel = root.panel
            if (!panel || !panel.backdrop)
                return Qt.rect(0, 0, 0, 0)
            panel.x; panel.y; panel.width; panel.height
            return panel.mapToItem(panel.backdrop, 0, 0, panel.width, panel.height)
        }
    }

    GaussianBlur {
        id: blurred
        anchors.fill: parent
        visible: false
        source: behind
        // The effect takes one deviation; the larger of the two keeps the
        // panel at least as soft as asked.
        deviation: root.panel ? Math.max(root.panel.blurX, root.panel.blurY) : 0
        radius: Math.min(64, Math.ceil(deviation * 2))
        samples: radius * 2 + 1
    }

    RoundedBox {
        id: shape
        anchors.fill: parent
        topLeft: root.panel ? root.panel.radiusTopLeft : 0
        topRight: root.panel ? root.panel.radiusTopRight : 0
        bottomLeft: root.panel ? root.panel.radiusBottomLeft : 0
        bottomRight: root.panel ? root.panel.radiusBottomRight : 0
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: shape
    }
}
