import QtQuick
import QtTest
import Tavix
import TavixTest

// The replay sheet: header, day chips, tiles with their accessible names,
// Left and Right on the TV layout, swipes, and the launch after the sheet
// closed only while the opener is shown.
TestCase {
    id: testCase
    name: "CatchupProgramsSheet"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    CatchupSheetProbe { id: probe }

    Item {
        id: opener
        anchors.fill: parent
    }

    Component {
        id: sheetComponent
        CatchupProgramsSheet {}
    }

    function openSheet(empty) {
        const sheet = createTemporaryObject(sheetComponent, testCase,
                                            { parent: testCase, model: probe.makeModel(empty || false),
                                              opener: opener })
        verify(sheet)
        sheet.open()
        tryCompare(sheet, "opened", true)
        return sheet
    }

    function tile(sheet, index) { return findChild(sheet.contentItem.parent, "catchupProgrammeTile" + index) }

    function test_header_and_tiles() {
        const sheet = openSheet()
        compare(findChild(sheet.contentItem, "catchupSheetTitle").text, "Canal Info")
        compare(findChild(sheet.contentItem, "catchupSheetReplayDays").text, "30 days of replay")
        verify(!findChild(sheet.contentItem, "catchupSheetLogo").visible)
        compare(sheet.model.days, ["Monday 05/01", "Sunday 04/01"])
        tryVerify(() => tile(sheet, 1) !== null)
        compare(tile(sheet, 0).Accessible.name, "Late News, 10:00 - 11:00")
        compare(tile(sheet, 1).Accessible.name, "Morning Show, 09:00 - 10:00")
        compare(tile(sheet, 0).Accessible.role, Accessible.Button)
        compare(sheet.height, Math.round(testCase.height * 0.85))
    }

    function test_left_and_right_change_the_day_and_are_consumed_at_the_ends() {
        const sheet = openSheet()
        tryVerify(() => tile(sheet, 0) !== null && tile(sheet, 0).activeFocus)
        keyClick(Qt.Key_Left)
        compare(sheet.model.selectedDay, 0)
        verify(testCase.Window.activeFocusItem && testCase.Window.activeFocusItem.objectName.startsWith("catchupProgrammeTile"))
        keyClick(Qt.Key_Right)
        compare(sheet.model.selectedDay, 1)
        tryVerify(() => tile(sheet, 0) !== null && tile(sheet, 0).activeFocus)
        keyClick(Qt.Key_Right)
        compare(sheet.model.selectedDay, 1)
        verify(tile(sheet, 0).activeFocus, "focus stays in the list at the last day")
    }

    function test_slow_swipe_keeps_the_day() {
        const sheet = openSheet()
        tryVerify(() => tile(sheet, 0) !== null)
        const list = findChild(sheet.contentItem.parent, "catchupProgrammeList")
        // 200 px over two seconds: 100 px per second.
        mouseDrag(list, list.width * 0.8, 40, -200, 0, Qt.LeftButton, Qt.NoModifier, 2000)
        wait(50)
        compare(sheet.model.selectedDay, 0)
    }

    function test_tap_closes_then_plays_with_the_following_programme() {
        const sheet = openSheet()
        tryVerify(() => tile(sheet, 1) !== null)
        const before = probe.launches.length
        mouseClick(tile(sheet, 1))
        tryCompare(probe.launches, "length", before + 1)
        const launch = probe.launches[before]
        compare(launch.title, "Morning Show")
        compare(launch.isLive, false)
        compare(launch.expectedDurationSeconds, 3600)
        compare(launch.nextEpisode.title, "Late News")
        compare(launch.nextEpisode.streamUrl, "http://p/2.ts")
        tryCompare(sheet, "visible", false)
    }

    function test_no_player_once_the_opener_is_hidden() {
        const sheet = openSheet()
        tryVerify(() => tile(sheet, 0) !== null)
        const before = probe.launches.length
        opener.visible = false
        mouseClick(tile(sheet, 0))
        tryCompare(sheet, "visible", false)
        wait(100)
        compare(probe.launches.length, before)
        opener.visible = true
    }

    function test_empty_list() {
        const sheet = openSheet(true)
        tryVerify(() => findChild(sheet.contentItem.parent, "catchupSheetEmpty") !== null)
    }
}
