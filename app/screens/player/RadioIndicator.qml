import QtQuick
import Tavix

// The selection mark of a picker row: a ring, and a filled dot inside it
// when selected, in the accent colour; a faint white ring otherwise.
Canvas {
    id: mark

    property bool selected: false
    property color accent: Theme.scheme.primary
    property color idle: Theme.withAlpha("white", 0.3)

    width: 22
    height: 22
    onSelectedChanged: requestPaint()
    onAccentChanged: requestPaint()
    onIdleChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const r = width / 2 - 1.5
        ctx.lineWidth = 2
        ctx.strokeStyle = selected ? accent : idle
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
        ctx.stroke()
        if (selected) {
            ctx.fillStyle = accent
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r * 0.45, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
}
