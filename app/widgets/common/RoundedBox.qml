import QtQuick
import QtQuick.Shapes

// A box whose four corners each have their own radius (Rectangle gives all
// four the same one). Radii are cut to half the shorter side so opposite
// corners never overlap.
Shape {
    id: box

    property real topLeft: 0
    property real topRight: 0
    property real bottomLeft: 0
    property real bottomRight: 0
    property color fillColor: "white"
    property color strokeColor: "transparent"
    property real strokeWidth: 0

    readonly property real largest: Math.max(0, Math.min(width, height) / 2)
    readonly property real tl: Math.min(Math.max(0, topLeft), largest)
    readonly property real tr: Math.min(Math.max(0, topRight), largest)
    readonly property real bl: Math.min(Math.max(0, bottomLeft), largest)
    readonly property real br: Math.min(Math.max(0, bottomRight), largest)

    // Smooth curved edges; a Shape is not antialiased otherwise.
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        fillColor: box.fillColor
        strokeColor: box.strokeWidth > 0 ? box.strokeColor : "transparent"
        strokeWidth: box.strokeWidth > 0 ? box.strokeWidth : -1
        startX: box.tl
        startY: 0
        PathLine { x: box.width - box.tr; y: 0 }
        PathArc { x: box.width; y: box.tr; radiusX: box.tr; radiusY: box.tr }
        PathLine { x: box.width; y: box.height - box.br }
        PathArc { x: box.width - box.br; y: box.height; radiusX: box.br; radiusY: box.br }
        PathLine { x: box.bl; y: box.height }
        PathArc { x: 0; y: box.height - box.bl; radiusX: box.bl; radiusY: box.bl }
        PathLine { x: 0; y: box.tl }
        PathArc { x: box.tl; y: 0; radiusX: box.tl; radiusY: box.tl }
    }
}
