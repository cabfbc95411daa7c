import QtQuick
import QtTest
import Tavix
import TavixTest

// The platform strip and its management sheet over the real models: no strip
// for live, a failed or an empty list; the manage card alone when every
// platform is hidden; cards by keys; a hidden selection dropped after the
// frame; the sheet's Up and Down at the ends and its presses.
TestCase {
    id: testCase
    name: "PlatformCards"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: probeComponent
        PlatformCardsProbe {}
    }

    Component {
        id: stripComponent
        PlatformCardsSlider {}
    }

    Component {
        id: sheetComponent
        PlatformManageSheet {}
    }

    readonly property var fourPlatforms: [
        { id: 1, name: "Netflix", count: 45 },
        { id: 3, name: "Disney+", count: 22 },
        { id: 5, name: "HBO Max", count: 12 },
        { id: 9, name: "Starz", count: 9 }
    ]

    function makeProbe(platforms) {
        const probe = createTemporaryObject(probeComponent, testCase)
        if (platforms !== undefined)
            probe.setPlatforms(platforms)
        return probe
    }

    function makeStrip(probe, type, properties) {
        const props = Object.assign({ type: type, viewModel: probe.makeStrip(type), width: testCase.width },
                                    properties || {})
        return createTemporaryObject(stripComponent, testCase, props)
    }

    function stops(strip) {
        const list = findChild(strip, "platformCards")
        const names = []
        for (let i = 0; i < list.count; ++i) {
            const item = list.itemAtIndex(i)
            names.push(item ? (item.manage ? "manage" : item.modelData.name) : "?")
        }
        return names
    }

    function test_noStripForLiveAFailedOrAnEmptyList() {
        const probe = makeProbe(fourPlatforms)
        const live = makeStrip(probe, "live")
        compare(live.height, 0)
        verify(!live.visible)

        const loading = makeStrip(makeProbe(), "movie")
        compare(loading.height, 0, "nothing while the list loads")

        const failed = makeProbe(fourPlatforms)
        const failedStrip = makeStrip(failed, "movie")
        compare(failedStrip.height, 90)
        failed.failPlatforms()
        compare(failedStrip.height, 0)
        verify(!failedStrip.visible)

        const empty = makeStrip(makeProbe([]), "series")
        compare(empty.height, 0, "an empty list: no strip and no manage card either")
    }

    function test_cardsInTheUsersOrderThenManage() {
        const probe = makeProbe(fourPlatforms)
        probe.setPreferences([9], [3, 9])
        const strip = makeStrip(probe, "movie")
        compare(strip.height, 90)
        const list = findChild(strip, "platformCards")
        tryCompare(list, "count", 4)
        compare(stops(strip), ["Disney+", "Netflix", "HBO Max", "manage"])
        const first = list.itemAtIndex(0)
        compare(first.width, 160)
        compare(first.height, 80)
        compare(list.itemAtIndex(3).width, 120)

        probe.setPreferences([1, 3, 5, 9], [])
        tryCompare(list, "count", 1)
        compare(stops(strip), ["manage"], "every platform hidden: the manage card alone")
    }

    function test_keysWalkTheCardsAndEnterSelects() {
        const probe = makeProbe(fourPlatforms)
        const chosen = []
        const strip = makeStrip(probe, "movie", { selectionAction: id => chosen.push(id) })
        const list = findChild(strip, "platformCards")
        tryCompare(list, "count", 5)
        verify(!list.itemAtIndex(0).activeFocus, "no card takes the keys by itself")
        list.itemAtIndex(0).forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(list.itemAtIndex(1).activeFocus, "Right moves along the strip")
        keyClick(Qt.Key_Return)
        compare(chosen, [3])
        strip.selectedId = 3
        keyClick(Qt.Key_Return)
        compare(chosen, [3, -1], "the selected card deselects")
        keyClick(Qt.Key_Left)
        verify(list.itemAtIndex(0).activeFocus)
    }

    function test_hidingTheSelectedPlatformDropsTheSelection() {
        const probe = makeProbe(fourPlatforms)
        const chosen = []
        const strip = makeStrip(probe, "series", { selectedId: 5, selectionAction: id => chosen.push(id) })
        probe.setPreferences([1], [])
        wait(0)
        compare(chosen, [], "another platform hidden: the selection stays")
        probe.setPreferences([1, 5], [])
        compare(chosen, [], "not inside the change itself")
        tryCompare(chosen, "length", 1)
        compare(chosen[0], -1)
    }

    function openSheet(probe) {
        const sheet = createTemporaryObject(sheetComponent, testCase, { parent: testCase, model: probe.makeSheet() })
        sheet.open()
        tryCompare(sheet, "opened", true)
        return sheet
    }

    function row(sheet, index) { return findChild(sheet.contentItem, "platformManageRow" + index) }

    function test_sheetUpAndDownAtTheEndsAndEveryPressStored() {
        const probe = makeProbe(fourPlatforms)
        probe.setPreferences([9], [3, 9])
        const sheet = openSheet(probe)
        tryVerify(() => row(sheet, 3) !== null)
        const names = () => [0, 1, 2, 3].map(i => findChild(row(sheet, i), "platformManageName").text)
        compare(names(), ["Disney+", "Starz", "Netflix", "HBO Max"], "hidden platforms are listed too")
        compare(row(sheet, 1).opacity, 0.5)
        verify(!findChild(row(sheet, 0), "platformManageUp").enabled)
        verify(findChild(row(sheet, 0), "platformManageDown").enabled)
        verify(findChild(row(sheet, 3), "platformManageUp").enabled)
        verify(!findChild(row(sheet, 3), "platformManageDown").enabled)
        compare(findChild(row(sheet, 2), "platformManageCount").text, "45")

        // Keys start on the first row's Down (its Up is disabled) and press it.
        tryVerify(() => findChild(row(sheet, 0), "platformManageDown").activeFocus)
        keyClick(Qt.Key_Return)
        compare(probe.order(), [9, 3, 1, 5], "one place down, every listed id stored")
        tryVerify(() => findChild(row(sheet, 1), "platformManageDown").activeFocus, 2000, "the keys follow the row")

        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(probe.hiddenIds(), [9, 3], "the eye hides at once")

        const reset = findChild(sheet.contentItem, "platformManageReset")
        mouseClick(reset)
        compare(probe.hiddenIds(), [])
        compare(probe.order(), [])
        tryCompare(findChild(row(sheet, 0), "platformManageName"), "text", "Netflix")
    }

    function test_sheetWithOnePlatformOrNone() {
        const one = openSheet(makeProbe([{ id: 7, name: "MUBI", count: 2 }]))
        tryVerify(() => row(one, 0) !== null)
        verify(!findChild(row(one, 0), "platformManageUp").enabled)
        verify(!findChild(row(one, 0), "platformManageDown").enabled)
        one.close()
        const none = openSheet(makeProbe([]))
        tryVerify(() => findChild(none.contentItem, "platformManageEmpty") !== null)
        compare(findChild(none.contentItem, "platformManageEmpty").text, "No platforms available yet")
    }
}
