import QtQuick
import QtTest
import Tavix

// The frosted panel is clipped to its corner shape: one radius for all
// corners, or a radius per corner.
TestCase {
    id: testCase
    name: "FrostedContainer"
    when: windowShown
    width: 400
    height: 300
    visible: true

    Rectangle {
        id: scenery
        width: 400
        height: 300
        color: "#FF0000"
    }

    Component {
        id: panelComponent
        FrostedContainer {
            x: 50
            y: 50
            width: 200
            height: 120
            backdrop: scenery
            fill: "#0000FF"
        }
    }

    function isFill(image, x, y) {
        const c = image.pixel(x, y)
        return c.b > 0.8 && c.r < 0.2 && c.g < 0.2
    }

    function test_corners_data() {
        return [
            { tag: "one radius", props: { radius: 40 }, square: [], round: ["tl", "tr", "bl", "br"] },
            { tag: "per corner", props: { borderRadius: { topRight: 40, bottomLeft: 40 } },
              square: ["tl", "br"], round: ["tr", "bl"] },
            { tag: "square", props: { radius: 0 }, square: ["tl", "tr", "bl", "br"], round: [] },
        ]
    }

    function test_corners(data) {
        const panel = createTemporaryObject(panelComponent, testCase, data.props)
        waitForRendering(panel)
        const image = grabImage(panel)
        const at = { tl: [1, 1], tr: [198, 1], bl: [1, 118], br: [198, 118] }
        for (const corner of data.square)
            verify(isFill(image, at[corner][0], at[corner][1]), corner + " is square")
        for (const corner of data.round)
            verify(!isFill(image, at[corner][0], at[corner][1]), corner + " is rounded")
        verify(isFill(image, 100, 60), "the middle is filled")
    }
}
