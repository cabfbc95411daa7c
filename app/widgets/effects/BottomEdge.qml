import QtQuick

// A strip along the bottom edge of a box with rounded corners, cut to those
// corners: a rounded rectangle of the box's width seen through a clip as high
// as the strip, so no layer or mask is needed. `boxWidth` is the box's width
// when the strip covers only part of it from the left (a progress fill).
// With `fades` the strip rises from clear at its top edge to `color` at the
// bottom.
Item {
    id: root

    property real radius: 12
    property real boxWidth: width
    property color color: "transparent"
    property bool fades: false

    clip: true

    Rectangle {
        id: shape
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: root.boxWidth
        // Tall enough that the corners keep their full radius.
        height: Math.max(root.height + root.radius, 2 * root.radius)
        radius: root.radius
        color: root.color
        gradient: root.fades ? fade : null
    }

    Gradient {
        id: fade
        GradientStop { position: 1 - root.height / Math.max(1, shape.height); color: "transparent" }
        GradientStop { position: 1; color: root.color }
    }
}
