import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix
import TavixTest

// The subtitle appearance dialog over a real style state: the stored style
// shows, each chip is saved then applied, Reset and Back.
TestCase {
    id: testCase
    name: "SubtitleCustomizationDialog"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    AppRoot {
        id: appRoot
    }

    Component {
        id: probeComponent
        SubtitleCustomizationProbe {}
    }
    Component {
        id: dialogComponent
        SubtitleCustomizationDialog {}
    }

    function openWith(stored) {
        const probe = createTemporaryObject(probeComponent, testCase, { stored: stored })
        const dialog = createTemporaryObject(dialogComponent, testCase, { model: probe.create() })
        dialog.open()
        tryVerify(() => dialog.opened)
        return { probe: probe, dialog: dialog }
    }
    function chip(dialog, group, value) {
        const item = findChild(dialog.contentItem, "chip_" + group + "_" + value)
        verify(item, group + " " + value)
        return item
    }

    function test_a_scale_between_chips_marks_100() {
        const d = openWith('{"scale":1.3,"textColor":"yellow"}')
        tryVerify(() => chip(d.dialog, "color", "yellow").current)
        verify(chip(d.dialog, "size", "100%").current, "1.3 marks 100%")
        verify(!chip(d.dialog, "size", "125%").current)
        const sample = findChild(d.dialog.contentItem, "subtitlePreviewText")
        compare(sample.text, "The quick brown fox")
        compare(sample.font.pixelSize, Math.round(1.3 * 18))
        compare(d.probe.steps, [], "opening applies nothing")
    }

    function test_each_tap_is_saved_then_applied_and_reset() {
        const d = openWith("")
        compare(d.dialog.title, "Customize subtitles")
        mouseClick(chip(d.dialog, "background", "solid"))
        tryVerify(() => d.probe.steps.length === 2)
        verify(d.probe.steps[0].startsWith("save "))
        verify(d.probe.steps[0].indexOf('"background":"solid"') > 0)
        verify(d.probe.steps[1].startsWith("apply "))
        verify(chip(d.dialog, "background", "solid").current)
        mouseClick(chip(d.dialog, "size", "200%"))
        tryVerify(() => d.probe.steps.length === 4)
        compare(findChild(d.dialog.contentItem, "subtitlePreviewText").font.pixelSize, 36)

        mouseClick(findChild(d.dialog, "subtitleResetButton"))
        tryVerify(() => d.probe.steps.length === 6)
        verify(chip(d.dialog, "size", "100%").current)
        verify(chip(d.dialog, "background", "none").current)
        compare(d.probe.stored,
                '{"scale":1.0,"textColor":"white","background":"none","edgeType":"shadow","fontFamily":"default"}')

        mouseClick(findChild(d.dialog, "subtitleBackButton"))
        tryVerify(() => !d.dialog.visible)
        compare(d.probe.steps.length, 6, "closing keeps what was chosen")
    }

    function test_chips_are_reached_by_keys() {
        const d = openWith("")
        const magenta = chip(d.dialog, "color", "magenta")
        magenta.forceActiveFocus()
        verify(magenta.activeFocus, "focus " + testCase.Window.activeFocusItem)
        keyClick(Qt.Key_Return)
        tryVerify(() => magenta.current)
        verify(magenta.activeFocus, "the chosen chip keeps the keys")
    }
}
