import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "DetailPlayViews"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    TestKeys { id: keys }

    // Stands in for DetailPlayController.
    Component {
        id: fakeController
        QtObject {
            property string playLabel: "Play"
            property bool resumeOffered: false
            property var qualityItems: []
            property var selectedQualityValue: null
            property string seriesButtonState: "ready"
            property string seriesLabel: "S01E01"
            property bool seriesEnabled: true
            property bool titleWatched: false
            property int plays: 0
            property int seriesPresses: 0
            property int marks: 0
            property bool downloadOffered: true
            property string downloadState: "none"
            property real downloadProgress: 0
            property int downloadPresses: 0
            property var chosen: []
            function play() { plays++ }
            function pressSeriesButton() { seriesPresses++ }
            function pressMarkWatched() { marks++ }
            function pressDownload() { downloadPresses++ }
            function chooseQuality(value) { chosen = chosen.concat([value]); selectedQualityValue = value }
        }
    }

    Component { id: primaryAction; DetailPrimaryAction { width: 320 } }
    Component { id: versionBox; DetailVersionBox { } }
    Component { id: markWatched; DetailMarkWatchedTile { width: 300 } }
    Component { id: downloadTile; DetailDownloadTile { width: 300 } }

    function test_playButtonShowsTheLabelAndPressesOnceForAHeldEnter() {
        const controller = createTemporaryObject(fakeController, testCase, { playLabel: "12min 34s" })
        const action = createTemporaryObject(primaryAction, testCase, { controller: controller })
        const button = findChild(action, "detailPlayButton")
        compare(button.height, 54)
        compare(findChild(action, "detailPlayLabel").text, "12min 34s")
        const label = findChild(action, "detailPlayLabel")
        compare(action.implicitWidth, 24 + 8 + Math.ceil(label.implicitWidth) + 40, "icon, gap, label and inner space")
        action.forceActiveFocus()
        verify(button.activeFocus, "the scope hands the focus to its button")
        keys.send(button, Qt.Key_Return, 0, true, false)
        for (let i = 0; i < 4; ++i)
            keys.send(button, Qt.Key_Return, 0, true, true)
        keys.send(button, Qt.Key_Return, 0, false, false)
        compare(controller.plays, 1)
        mouseClick(button)
        compare(controller.plays, 2)
        compare(controller.seriesPresses, 0)
    }

    function test_seriesButtonFollowsItsState() {
        const controller = createTemporaryObject(fakeController, testCase, { seriesButtonState: "loading" })
        const action = createTemporaryObject(primaryAction, testCase, { controller: controller, kind: "seriesPlay" })
        verify(findChild(action, "detailSeriesLoading").visible)
        verify(!findChild(action, "detailPlayButton").visible)
        compare(action.height, 48)

        controller.seriesButtonState = "empty"
        compare(action.height, 0)
        verify(!findChild(action, "detailSeriesLoading").visible)

        controller.seriesButtonState = "ready"
        controller.seriesLabel = "S02E05 12min 05s"
        const button = findChild(action, "detailPlayButton")
        verify(button.visible)
        compare(findChild(action, "detailPlayLabel").text, "S02E05 12min 05s")
        button.forceActiveFocus()
        keys.send(button, Qt.Key_Return, 0, true, false)
        compare(controller.seriesPresses, 1)

        controller.seriesEnabled = false
        verify(!button.enabled)
        keys.send(button, Qt.Key_Return, 0, true, false)
        compare(controller.seriesPresses, 1, "a disabled button plays nothing")
        compare(controller.plays, 0)
    }

    function test_versionBoxShowsTheSelectionAndChoosesByItsValue() {
        const controller = createTemporaryObject(fakeController, testCase)
        const box = createTemporaryObject(versionBox, testCase, { controller: controller })
        verify(!box.visible, "fewer than two items: no box")
        controller.qualityItems = [{ label: "1080p", value: null }, { label: "4K HDR · Panel B", value: "f2" },
                                   { label: "720p", value: "f3" }]
        verify(box.visible)
        compare(box.width, 172)
        const combo = findChild(box, "detailVersionCombo")
        compare(combo.currentIndex, 0, "the own copy is selected while none is chosen")
        controller.selectedQualityValue = "f3"
        compare(combo.currentIndex, 2)

        // On the closed box Up and Down belong to the page: no other copy.
        combo.forceActiveFocus()
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Down)
        compare(controller.chosen, [])
        compare(combo.currentIndex, 2)

        combo.forceActiveFocus()
        keys.send(combo, Qt.Key_Return, 0, true, false)
        keys.send(combo, Qt.Key_Return, 0, false, false)
        tryVerify(() => combo.popup.opened)
        wait(50)
        verify(combo.popup.visible, "the release of Enter leaves the menu open")
        compare(controller.chosen, [])
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Return)
        tryVerify(() => !combo.popup.visible)
        compare(controller.chosen, ["f2"])
        compare(combo.currentIndex, 1)
    }

    function test_versionMenuIsAsWideAsItsWidestLabelWithinLimits() {
        const controller = createTemporaryObject(fakeController, testCase)
        const box = createTemporaryObject(versionBox, testCase, { controller: controller })
        controller.qualityItems = [{ label: "SD", value: null }, { label: "HD", value: "f2" }]
        compare(box.menuWidth, 172, "never narrower than the box")

        const wideLabel = "2160p Dolby Vision HDR10+ Atmos · A very wideLabel source name"
        controller.qualityItems = [{ label: "SD", value: null }, { label: wideLabel, value: "f2" }]
        const metrics = Qt.createQmlObject("import QtQuick; TextMetrics { }", testCase)
        const style = Theme.font("labelMedium")
        style.weight = Font.DemiBold
        metrics.font = style
        metrics.text = wideLabel
        const expected = Math.max(172, Math.min(Math.ceil(metrics.advanceWidth) + 48, box.Window.width - 32))
        compare(box.menuWidth, expected)
        verify(box.menuWidth > 172)

        controller.qualityItems = [{ label: "SD", value: null }, { label: wideLabel + wideLabel + wideLabel + wideLabel, value: "f2" }]
        compare(box.menuWidth, box.Window.width - 32, "at most the window less 32")
        metrics.destroy()
    }

    function test_markWatchedTileShowsTheStateAndPresses() {
        const controller = createTemporaryObject(fakeController, testCase)
        const tile = createTemporaryObject(markWatched, testCase, { controller: controller })
        compare(tile.label, "Mark as watched")
        verify(!tile.watched)
        verify(Qt.colorEqual(tile.iconColor, Theme.scheme.onSurface))
        controller.titleWatched = true
        verify(tile.watched)
        verify(Qt.colorEqual(tile.iconColor, Theme.extras.success), "the watched accent")
        compare(tile.label, "Mark as watched", "the label stays; the icon shows the state")
        mouseClick(tile)
        compare(controller.marks, 1)
    }

    // Offered: pressing starts; under way: its progress shows and pressing
    // cancels; done or not offered: the entry does nothing.
    function test_downloadTileFollowsTheDownload() {
        const controller = createTemporaryObject(fakeController, testCase)
        const tile = createTemporaryObject(downloadTile, testCase, { controller: controller })
        compare(tile.label, "Download")
        verify(findChild(tile, "detailDownloadProgress") === null)
        mouseClick(tile)
        compare(controller.downloadPresses, 1)

        controller.downloadState = "downloading"
        controller.downloadProgress = 0.25
        tryVerify(() => findChild(tile, "detailDownloadProgress") !== null)
        compare(findChild(tile, "detailDownloadProgress").value, 0.25)
        mouseClick(tile)
        compare(controller.downloadPresses, 2, "a press cancels, through the same decision")

        controller.downloadState = "downloaded"
        verify(Qt.colorEqual(tile.iconColor, Theme.extras.success))
        compare(tile.iconName, "download_done")
        mouseClick(tile)
        compare(controller.downloadPresses, 2, "a finished download does nothing")

        controller.downloadState = "none"
        controller.downloadOffered = false
        verify(!tile.offered, "the sheet leaves it out")
        mouseClick(tile)
        compare(controller.downloadPresses, 2, "nothing offered, nothing started")
    }
}
