import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix

// The app draws its glyphs, rounded boxes and rings itself (QtSvg and
// QPainter) instead of through Qt Quick Shapes: they look the same on every
// scene graph backend and survive leaving and re-entering the scene.
TestCase {
    id: testCase
    name: "VectorDrawing"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Rectangle {
        id: stage
        anchors.fill: parent
        color: "white"
    }

    Component { id: iconComponent; TavixIcon { size: 48; color: "#FF0000" } }
    Component { id: glyphComponent; VectorIcon { size: 48; color: "#0000FF" } }
    Component {
        id: boxComponent
        RoundedBox { width: 120; height: 60; fillColor: "#0000FF" }
    }
    Component {
        id: ringComponent
        ProgressRing { width: 40; height: 40; strokeWidth: 4; trackColor: "#00FF00"; arcColor: "#FF0000" }
    }
    Component {
        id: sheetComponent
        TavixBottomSheet {
            height: 200
            Item { implicitHeight: 100 }
        }
    }

    function isColour(image, x, y, r, g, b) {
        const c = image.pixel(x, y)
        return Math.abs(c.r - r) < 0.25 && Math.abs(c.g - g) < 0.25 && Math.abs(c.b - b) < 0.25
    }
    function isWhite(image, x, y) { return isColour(image, x, y, 1, 1, 1) }

    function test_glyphs_data() {
        // Points on a 48 px icon (twice the 24 grid).
        return [
            { tag: "solid heart is filled in the middle", name: "favorite", inked: [[24, 28]], blank: [[2, 2]] },
            { tag: "outlined circle is hollow", name: "error_outline", inked: [[6, 24], [42, 24]],
              blank: [[14, 14], [2, 2]] },
            { tag: "an unknown name falls back to the error glyph", name: "no_such_icon",
              inked: [[6, 24]], blank: [[14, 14]] },
        ]
    }

    function test_glyphs(data) {
        const icon = createTemporaryObject(iconComponent, stage, { name: data.name })
        tryCompare(icon.children[0], "status", Image.Ready)
        const image = grabImage(icon)
        for (const p of data.inked)
            verify(isColour(image, p[0], p[1], 1, 0, 0), "inked at " + p)
        for (const p of data.blank)
            verify(isWhite(image, p[0], p[1]), "blank at " + p)
    }

    function test_glyphFollowsItsColourAndRefusesBadPaths() {
        const glyph = createTemporaryObject(glyphComponent, stage, { filled: true, pathData: "M0 0h24v24H0z" })
        tryCompare(glyph, "status", Image.Ready)
        verify(isColour(grabImage(glyph), 24, 24, 0, 0, 1))
        glyph.color = "#00FF00"
        tryCompare(glyph, "status", Image.Ready)
        verify(isColour(grabImage(glyph), 24, 24, 0, 1, 0), "a new colour draws again")

        // Markup inside the path data stays data: the attribute is escaped,
        // so no red square appears.
        glyph.pathData = "M0 0\"/><rect width=\"24\" height=\"24\" fill=\"red"
        tryVerify(() => glyph.status !== Image.Loading)
        verify(!isColour(grabImage(glyph), 24, 24, 1, 0, 0))
    }

    function test_boxCorners_data() {
        return [
            { tag: "square", props: {}, round: [], square: ["tl", "tr", "bl", "br"] },
            { tag: "top corners", props: { topLeft: 16, topRight: 16 }, round: ["tl", "tr"], square: ["bl", "br"] },
            { tag: "radii cut to half the shorter side", props: { topLeft: 500, bottomRight: 500 },
              round: ["tl", "br"], square: ["tr", "bl"] },
            { tag: "negative radius is square", props: { bottomLeft: -8 }, round: [], square: ["bl"] },
        ]
    }

    function test_boxCorners(data) {
        const box = createTemporaryObject(boxComponent, stage, data.props)
        const image = grabImage(box)
        const at = { tl: [1, 1], tr: [118, 1], bl: [1, 58], br: [118, 58] }
        for (const c of data.round)
            verify(isWhite(image, at[c][0], at[c][1]), c + " is rounded")
        for (const c of data.square)
            verify(isColour(image, at[c][0], at[c][1], 0, 0, 1), c + " is square")
        verify(isColour(image, 60, 30, 0, 0, 1), "the middle is filled")
        if (data.tag === "radii cut to half the shorter side")
            verify(isColour(image, 30, 30, 0, 0, 1), "a 30 px radius leaves the left middle filled")
    }

    function test_boxOutlineSolidAndDashed() {
        const box = createTemporaryObject(boxComponent, stage, {
            fillColor: "transparent", strokeColor: "#FF0000", strokeWidth: 4 })
        let image = grabImage(box)
        let inked = 0
        for (let x = 10; x < 110; ++x)
            if (isColour(image, x, 2, 1, 0, 0))
                ++inked
        compare(inked, 100, "a solid top edge inside the box")
        verify(isWhite(image, 60, 30), "nothing filled")

        box.dashPattern = [2, 2]
        image = grabImage(box)
        inked = 0
        for (let x = 10; x < 110; ++x)
            if (isColour(image, x, 2, 1, 0, 0))
                ++inked
        verify(inked > 20 && inked < 80, "dashes and gaps along the top edge: " + inked)
    }

    function test_ringDrawsTrackAndArc() {
        const ring = createTemporaryObject(ringComponent, stage, { startAngle: -90, sweepAngle: 90 })
        const image = grabImage(ring)
        verify(isColour(image, 38, 20, 1, 0, 0), "the arc from 12 to 3 o'clock")
        verify(isColour(image, 2, 20, 0, 1, 0), "the track at 9 o'clock")
        verify(isColour(image, 20, 38, 0, 1, 0), "the track at 6 o'clock")
        verify(isWhite(image, 20, 20), "hollow")
    }

    // Qt Quick Shapes 6.4 on the software backend wrote into an empty node when
    // a shape's node was rebuilt at its old address (a sheet opened again, an
    // item back in the scene), and crashed now and then.
    function test_drawingsSurviveLeavingAndReturningToTheScene() {
        const items = [createTemporaryObject(iconComponent, stage, { name: "check" }),
                       createTemporaryObject(boxComponent, stage, { topLeft: 12 }),
                       createTemporaryObject(ringComponent, stage)]
        const sheet = createTemporaryObject(sheetComponent, testCase)
        for (let round = 0; round < 5; ++round) {
            for (const item of items)
                item.parent = null
            grabImage(stage)
            for (const item of items)
                item.parent = stage
            grabImage(stage)
            sheet.open()
            tryVerify(() => sheet.opened)
            // Grabbing renders the window: every item syncs its node.
            grabImage(sheet.contentItem)
            sheet.close()
            tryVerify(() => !sheet.visible)
        }
        const shot = grabImage(items[1])
        verify(isColour(shot, 60, 30, 0, 0, 1), "the box still draws")
        verify(isWhite(shot, 1, 1), "with its rounded corner")
    }
}
