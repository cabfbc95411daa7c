import QtQuick
import QtTest
import Tavix

// The programme bar: it follows what `refresh` reports and hands the release
// point back as an offset into the programme.
TestCase {
    id: testCase
    name: "LiveEpgSeekBar"
    when: windowShown
    visible: true
    width: 640
    height: 200

    Component {
        id: barComponent
        LiveEpgSeekBar {
            width: 600
        }
    }

    property var seeks: []
    property var now: ({ position: 900000, duration: 3600000 })

    function makeBar(active) {
        seeks = []
        const bar = createTemporaryObject(barComponent, testCase, {
            active: active,
            refresh: () => testCase.now,
            seekAction: offset => { seeks = seeks.concat([offset]) }
        })
        verify(bar)
        return bar
    }

    function test_follows_the_refresh_and_hides_without_a_programme() {
        now = { position: 900000, duration: 3600000 }
        const bar = makeBar(true)
        tryVerify(() => bar.visible)
        const slider = findChild(bar, "playerProgrammeBar")
        compare(slider.value, 0.25)
        now = { position: 1800000, duration: 3600000 }
        tryCompare(slider, "value", 0.5, 1500, "refreshed every second")
        now = { position: 0, duration: 0 }
        tryVerify(() => !bar.visible, 1500)
        const inactive = makeBar(false)
        wait(50)
        verify(!inactive.visible)
    }

    function test_release_hands_back_the_offset() {
        now = { position: 0, duration: 3600000 }
        const bar = makeBar(true)
        tryVerify(() => bar.visible)
        waitForRendering(bar)
        const slider = findChild(bar, "playerProgrammeBar")
        const y = bar.height / 2
        const x = slider.leftPadding + slider.availableWidth * 0.25
        mousePress(slider, slider.leftPadding + 2, y)
        mouseMove(slider, x, y)
        const released = slider.value
        verify(released > 0.2 && released < 0.3, "dragged about a quarter in: " + released)
        mouseRelease(slider, x, y)
        compare(seeks, [Math.round(released * 3600000)])
        compare(slider.value, 0, "back to the reported position")
    }

    // The keyboard moves the thumb a tenth of the programme per press; the
    // key's release is the release of the thumb.
    function test_keys_step_and_release_hand_back_the_offset_data() {
        return [
            { tag: "back", key: Qt.Key_Left, offset: 540000 },
            { tag: "forward", key: Qt.Key_Right, offset: 1260000 },
        ]
    }
    function test_keys_step_and_release_hand_back_the_offset(data) {
        now = { position: 900000, duration: 3600000 }
        const bar = makeBar(true)
        tryVerify(() => bar.visible)
        const slider = findChild(bar, "playerProgrammeBar")
        slider.forceActiveFocus()
        verify(slider.activeFocus)
        keyClick(data.key)
        compare(seeks, [data.offset])
        compare(slider.value, 0.25, "back to the reported position")
    }
}
