import QtQuick
import QtTest
import Tavix
import TavixTest

// The live quality sheet and the player's quality dialog over real picker
// requests: labels, marks, the first focus, and what each hands back.
TestCase {
    id: testCase
    name: "QualityPickers"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    QualityPickerProbe { id: probe }

    Component { id: sheetComponent; LiveQualitySheet {} }
    Component { id: dialogComponent; PlayerQualityDialog {} }
    Component { id: hostComponent; QualityPickerHost { anchors.fill: parent } }

    readonly property var twoSources: [
        { id: "a", quality: "1080p", source: "A", sourceName: "Alpha" },
        { id: "k", quality: "4K", source: "A", sourceName: "Alpha" },
        { id: "b", quality: "1080p", source: "B", sourceName: "Beta" },
    ]

    function openSheet(copies, quality, source, width) {
        testCase.width = width
        const request = probe.openLive(copies, quality, source)
        const sheet = createTemporaryObject(sheetComponent, testCase, { request: request })
        sheet.open()
        tryVerify(() => sheet.opened)
        return sheet
    }

    function rowAt(picker, index) {
        return findChild(picker.contentItem, "qualityRow" + index)
            || findChild(picker, "qualityRow" + index)
    }

    function labelOf(row) { return findChild(row, "qualityRowLabel") }

    function test_live_sheet_rows_and_marks() {
        const sheet = openSheet(twoSources, "1080p", "B", 1280)
        compare(findChild(sheet.contentItem, "qualitySheetTitle").text, "Choose quality")
        compare(labelOf(rowAt(sheet, 0)).text, "4K · Alpha")
        compare(labelOf(rowAt(sheet, 1)).text, "1080p · Alpha")
        compare(labelOf(rowAt(sheet, 2)).text, "1080p · Beta")
        // The remembered pair marks one row: bold, primary, with a check.
        verify(!labelOf(rowAt(sheet, 1)).font.bold)
        verify(!findChild(rowAt(sheet, 1), "qualityRowCheck").visible)
        const marked = labelOf(rowAt(sheet, 2))
        verify(marked.font.bold)
        compare(marked.color, Theme.scheme.primary)
        verify(findChild(rowAt(sheet, 2), "qualityRowCheck").visible)
        // TV layout: the marked row has the focus, highlighted at 14 %.
        tryVerify(() => rowAt(sheet, 2).activeFocus)
        compare(findChild(rowAt(sheet, 2), "qualityRowHighlight").color,
                Theme.withAlpha(Theme.scheme.primary, 0.14))
        keyClick(Qt.Key_Return)
        tryCompare(probe, "result", "b")
        tryVerify(() => !sheet.visible)
    }

    function test_live_sheet_focus_without_a_mark_and_off_tv() {
        const sheet = openSheet(twoSources, "1080p", "gone", 1280)
        tryVerify(() => rowAt(sheet, 0).activeFocus)
        sheet.close()
        tryCompare(probe, "result", "none")

        const desktop = openSheet(twoSources, "4K", "", 900)
        wait(50)
        verify(!rowAt(desktop, 1).activeFocus, "no first focus outside the TV layout")
        verify(labelOf(rowAt(desktop, 0)).font.bold)
        mouseClick(rowAt(desktop, 1))
        tryCompare(probe, "result", "a")
    }

    function test_live_sheet_dismissal_gives_none() {
        const sheet = openSheet(twoSources, null, null, 1280)
        tryVerify(() => rowAt(sheet, 0).activeFocus)
        keyClick(Qt.Key_Escape)
        tryCompare(probe, "result", "none")
        tryVerify(() => !sheet.visible)
    }

    function test_player_dialog_marks_and_focuses_the_playing_copy() {
        testCase.width = 900
        const copies = [
            { id: "vf", quality: "1080p", source: "A", tag: "VF" },
            { id: "vo", quality: "1080p", source: "A", tag: "VOSTFR" },
            { id: "k", quality: "4K", source: "A" },
        ]
        const dialog = createTemporaryObject(dialogComponent, testCase, { request: probe.openPlayer(copies, "vo") })
        dialog.open()
        tryVerify(() => dialog.opened)
        compare(dialog.width, 360)
        compare(findChild(dialog, "dialogTitle").text, "Choose quality")
        verify(findChild(dialog, "dialogTitle").font.bold)
        compare(labelOf(rowAt(dialog, 0)).text, "4K")
        compare(labelOf(rowAt(dialog, 1)).text, "1080p · VF")
        compare(labelOf(rowAt(dialog, 2)).text, "1080p · VOSTFR")
        verify(findChild(rowAt(dialog, 2), "qualityRowCheck").visible)
        // Every layout focuses the marked row first.
        tryVerify(() => rowAt(dialog, 2).activeFocus)
        keyClick(Qt.Key_Up)
        tryVerify(() => rowAt(dialog, 1).activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(probe, "result", "vf")
    }

    function test_player_dialog_dismissal_gives_none() {
        const copies = [{ id: "x", quality: "720p", source: "A" }, { id: "y", quality: "SD", source: "A" }]
        const dialog = createTemporaryObject(dialogComponent, testCase, { request: probe.openPlayer(copies, "zz") })
        dialog.open()
        tryVerify(() => dialog.opened)
        tryVerify(() => rowAt(dialog, 0).activeFocus)
        keyClick(Qt.Key_Escape)
        tryCompare(probe, "result", "none")
    }

    function test_host_shows_each_request_over_the_page() {
        testCase.width = 900
        const host = createTemporaryObject(hostComponent, testCase, { service: probe.service })
        probe.openLive(twoSources, null, null)
        tryVerify(() => host.current !== null && host.current.opened)
        compare(host.current.objectName, "liveQualitySheet")
        mouseClick(rowAt(host.current, 2))
        tryCompare(probe, "result", "b")
        tryVerify(() => host.current === null)

        probe.openPlayer(twoSources, "k")
        tryVerify(() => host.current !== null && host.current.opened)
        compare(host.current.objectName, "playerQualityDialog")
        tryVerify(() => rowAt(host.current, 0).activeFocus)
        keyClick(Qt.Key_Escape)
        tryCompare(probe, "result", "none")
        tryVerify(() => host.current === null)
    }
}
