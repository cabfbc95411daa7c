import QtQuick
import QtTest
import Tavix

// The themed controls take their colours from the theme in force and from
// their own state.
TestCase {
    id: testCase
    name: "ComponentThemes"
    when: windowShown
    width: 600
    height: 400
    visible: true

    Component { id: switchComponent; TavixSwitch { text: "Auto" } }
    Component { id: chipComponent; TavixChip { text: "Films" } }
    Component { id: progressComponent; TavixProgressBar { width: 200; value: 0.25 } }

    function setMode(mode) {
        Theme.mode = mode
        Theme.finishAnimation()
    }

    function cleanup() { setMode("dark") }

    function same(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " is not " + expected)
    }

    function test_colours_data() {
        return [
            { tag: "light", mode: "light", surfaceRaised: "#E9E2D6", surfaceHigh: "#DBD2C2", surfaceHighest: "#CEC3B0" },
            { tag: "dark", mode: "dark", surfaceRaised: "#2A2724", surfaceHigh: "#34302D", surfaceHighest: "#3F3B37" },
        ]
    }

    function test_colours(data) {
        setMode(data.mode)

        const toggle = createTemporaryObject(switchComponent, testCase)
        same(findChild(toggle, "switchTrack").color, data.surfaceHigh, "track off")
        same(findChild(toggle, "switchThumb").color, Theme.palette.muted, "thumb off")
        toggle.toggle()
        same(findChild(toggle, "switchTrack").color, Theme.scheme.primary, "track on")
        same(findChild(toggle, "switchThumb").color, Theme.scheme.onPrimary, "thumb on")

        const chip = createTemporaryObject(chipComponent, testCase)
        same(findChild(chip, "chipBackground").color, data.surfaceRaised, "chip")
        chip.selected = true
        same(findChild(chip, "chipBackground").color, Theme.scheme.primary, "selected chip")
        chip.selected = false
        chip.enabled = false
        const disabled = findChild(chip, "chipBackground").color
        same(Qt.rgba(disabled.r, disabled.g, disabled.b, 1), data.surfaceRaised, "disabled chip colour")
        fuzzyCompare(disabled.a, 0.4, 0.01, "disabled chip opacity")

        const progress = createTemporaryObject(progressComponent, testCase)
        same(findChild(progress, "progressTrack").color, data.surfaceHigh, "progress track")
        fuzzyCompare(findChild(progress, "progressFill").width, progress.availableWidth * 0.25, 1)
        verify(progress.height >= 3)
    }

    function test_switching_the_theme_recolours_a_live_control() {
        setMode("light")
        const toggle = createTemporaryObject(switchComponent, testCase)
        same(findChild(toggle, "switchTrack").color, "#DBD2C2", "light track")
        setMode("dark")
        same(findChild(toggle, "switchTrack").color, "#34302D", "dark track")
    }
}
