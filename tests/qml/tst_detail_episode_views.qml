import QtQuick
import QtQuick.Templates as T
import QtTest
import Tavix
import TavixTest

// The episode views of a series' page over a stand-in for the page's play
// decisions: the TV panel (target row, hold vs short press, Left), the season
// picker, the phone strip's cards, the episode's action sheet and the
// question about earlier episodes.
TestCase {
    id: testCase
    name: "DetailEpisodeViews"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    TestKeys { id: keys }

    function episodeRows(count, watchedUpTo, underWay) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ id: "e" + (i + 1), title: "Episode " + (i + 1), tag: "S01 · E0" + (i + 1),
                        watched: i < watchedUpTo, inProgress: i === underWay, progress: i === underWay ? 0.4 : 0,
                        thumbnail: "", durationLabel: "45 min", rating: i === 0 ? 0 : 7.25, playable: true })
        return rows
    }

    // Stands in for DetailPlayController.
    Component {
        id: fakeController
        QtObject {
            signal markPreviousAsked(string title, string question, string onlyThisLabel, string allLabel)
            property string episodesState: "ready"
            property string episodesErrorText: ""
            property var seasonNumbers: [1, 2]
            property int seasonIndex: 0
            property var seasonNumber: 1
            property string episodeCountText: "12 episodes"
            property var episodes: testCase.episodeRows(12, 2, 6)
            property int targetEpisodeIndex: 6
            property var played: []
            property var seasonsChosen: []
            property var toggled: []
            property var downloaded: []
            property var answers: []
            property int retries: 0
            property bool downloadable: true
            function playEpisode(id) { played = played.concat([id]) }
            function chooseSeason(n) {
                seasonsChosen = seasonsChosen.concat([n])
                seasonNumber = n
                episodes = testCase.episodeRows(3, 0, -1).map(e => Object.assign(e, { id: "s" + n + e.id,
                                                                                      tag: "S0" + n + e.tag.substring(3) }))
                targetEpisodeIndex = 0
            }
            function toggleEpisodeWatched(id) { toggled = toggled.concat([id]) }
            function downloadEpisode(id) { downloaded = downloaded.concat([id]) }
            function answerMarkPrevious(a) { answers = answers.concat([a]) }
            function retryEpisodes() { retries++ }
            function episodeActions(id) {
                for (const e of episodes)
                    if (e.id === id)
                        return { heading: "E" + id.substring(1) + " - " + e.title, watched: e.watched,
                                 watchedLabel: e.watched ? "Mark as unwatched" : "Mark as watched",
                                 downloadOffered: downloadable, downloadLabel: "Download" }
                return ({})
            }
        }
    }

    Component {
        id: panelComponent
        Item {
            property alias panel: thePanel
            property alias before: beforeItem
            property int playButtonRequests: 0
            property var actionRequests: []
            width: 1280
            height: 800
            // A focus stop left of the panel, as the page's play button is.
            Rectangle {
                id: beforeItem
                objectName: "stopBefore"
                x: 40
                y: 300
                width: 200
                height: 54
                activeFocusOnTab: true
                color: activeFocus ? "red" : "grey"
            }
            DetailEpisodePanel {
                id: thePanel
                x: 760
                y: 48
                width: 460
                height: 560
                onPlayButtonRequested: parent.playButtonRequests++
                onActionsRequested: (id, opener) => parent.actionRequests = parent.actionRequests.concat([id])
            }
        }
    }

    Component { id: stripComponent; DetailEpisodeStrip { width: 900 } }
    Component { id: sheetComponent; DetailEpisodeActionSheet { parent: T.Overlay.overlay } }
    Component { id: dialogComponent; DetailMarkPreviousDialog { parent: T.Overlay.overlay } }

    function makePanel(controller) {
        const host = createTemporaryObject(panelComponent, testCase)
        host.panel.controller = controller
        return host
    }

    function focused() { return testCase.Window.activeFocusItem }

    function test_enteringTheListLandsOnTheTargetRowInTheMiddle() {
        const controller = createTemporaryObject(fakeController, testCase)
        const host = makePanel(controller)
        const list = findChild(host.panel, "episodePanelList")
        verify(list.activeFocusOnTab, "the list is one focus stop")
        verify(!findChild(host.panel, "episodeRow_0").activeFocusOnTab, "its rows are not")
        list.forceActiveFocus()
        const target = findChild(host.panel, "episodeRow_6")
        tryVerify(() => target.activeFocus)
        compare(target.alignment, 0.5)
        compare(findChild(host.panel, "episodeRow_7").alignment, 0.3)
        const view = findChild(host.panel, "episodePanelListView")
        // The target row settles in the middle of the list.
        tryVerify(() => Math.abs(target.y - view.contentY + target.height / 2 - view.height / 2) < 2, 1000)

        keys.send(target, Qt.Key_Down, 0, true, false)
        keys.send(target, Qt.Key_Down, 0, false, false)
        verify(findChild(host.panel, "episodeRow_7").activeFocus, "Down moves to the next row")
        keys.send(target, Qt.Key_Up, 0, true, false)
        keys.send(target, Qt.Key_Up, 0, true, false)
        verify(findChild(host.panel, "episodeRow_5").activeFocus)

        // Leaving and entering again goes back to the target, not the last row.
        host.before.forceActiveFocus()
        verify(!host.panel.listEntered)
        list.forceActiveFocus()
        tryVerify(() => findChild(host.panel, "episodeRow_6").activeFocus)
    }

    function test_firstRowAsTargetAlignsAtTheTop() {
        const controller = createTemporaryObject(fakeController, testCase,
                                                 { targetEpisodeIndex: 0, episodes: episodeRows(12, 0, -1) })
        const host = makePanel(controller)
        findChild(host.panel, "episodePanelList").forceActiveFocus()
        const first = findChild(host.panel, "episodeRow_0")
        tryVerify(() => first.activeFocus)
        compare(first.alignment, 0)
        // Up past the first row is left to the page's traversal.
        keys.send(first, Qt.Key_Up, 0, true, false)
        verify(first.activeFocus, "nothing above inside the list")
    }

    function test_shortSelectPlaysAndAHeldSelectOpensTheActionsOnlyOnce() {
        const controller = createTemporaryObject(fakeController, testCase)
        const host = makePanel(controller)
        findChild(host.panel, "episodePanelList").forceActiveFocus()
        const row = findChild(host.panel, "episodeRow_6")
        tryVerify(() => row.activeFocus)

        // A short press: down then up.
        keys.send(row, Qt.Key_Return, 0, true, false)
        compare(controller.played, [], "nothing plays on the key-down")
        keys.send(row, Qt.Key_Return, 0, false, false)
        compare(controller.played, ["e7"])
        compare(host.actionRequests, [])

        // Held: the first repeat opens the actions, later repeats and the
        // release do nothing.
        keys.send(row, Qt.Key_Select, 0, true, false)
        keys.send(row, Qt.Key_Select, 0, false, true)
        keys.send(row, Qt.Key_Select, 0, true, true)
        compare(host.actionRequests, ["e7"])
        for (let i = 0; i < 3; ++i) {
            keys.send(row, Qt.Key_Select, 0, false, true)
            keys.send(row, Qt.Key_Select, 0, true, true)
        }
        keys.send(row, Qt.Key_Select, 0, false, false)
        compare(host.actionRequests, ["e7"], "one sheet per hold")
        compare(controller.played, ["e7"], "the release after a hold plays nothing")

        // The next short press plays again.
        keys.send(row, Qt.Key_Enter, 0, true, false)
        keys.send(row, Qt.Key_Enter, 0, false, false)
        compare(controller.played, ["e7", "e7"])
    }

    function test_leftAsksForThePlayButtonAndPointerActions() {
        const controller = createTemporaryObject(fakeController, testCase)
        const host = makePanel(controller)
        findChild(host.panel, "episodePanelList").forceActiveFocus()
        const row = findChild(host.panel, "episodeRow_6")
        tryVerify(() => row.activeFocus)
        keys.send(row, Qt.Key_Left, 0, true, false)
        keys.send(row, Qt.Key_Left, 0, false, false)
        compare(host.playButtonRequests, 1)
        compare(controller.played, [])

        const other = findChild(host.panel, "episodeRow_7")
        const view = findChild(host.panel, "episodePanelListView")
        tryVerify(() => Math.abs(row.y - view.contentY + row.height / 2 - view.height / 2) < 2 && !host.panel.settling)
        mouseClick(other)
        compare(controller.played, ["e8"])
        mouseClick(other, other.width / 2, other.height / 2, Qt.RightButton)
        compare(host.actionRequests, ["e8"])
    }

    function test_aNewListFromTheControllerKeepsTheFocusedRow() {
        const controller = createTemporaryObject(fakeController, testCase)
        const host = makePanel(controller)
        findChild(host.panel, "episodePanelList").forceActiveFocus()
        tryVerify(() => findChild(host.panel, "episodeRow_6").activeFocus)
        keys.send(focused(), Qt.Key_Down, 0, true, false)
        verify(findChild(host.panel, "episodeRow_7").activeFocus)
        controller.episodes = episodeRows(12, 8, -1)
        tryVerify(() => findChild(host.panel, "episodeRow_7") && findChild(host.panel, "episodeRow_7").activeFocus)
        verify(findChild(host.panel, "episodeRow_7").watched)
    }

    function test_panelStatesAndSeasonChoice() {
        const controller = createTemporaryObject(fakeController, testCase, { episodesState: "loading" })
        const host = makePanel(controller)
        verify(findChild(host.panel, "episodePanelLoading").visible)
        verify(!findChild(host.panel, "episodePanelList").visible)
        controller.episodesErrorText = "Failed to load: offline"
        controller.episodesState = "error"
        const error = findChild(host.panel, "episodePanelError")
        verify(error.visible)
        compare(error.message, "Failed to load: offline")
        error.retryAction()
        compare(controller.retries, 1)

        controller.episodesState = "ready"
        const picker = findChild(host.panel, "episodePanelSeasonPicker")
        compare(findChild(picker, "seasonPickerLabel").text, "Season 1")
        const combo = findChild(picker, "seasonPickerCombo")
        combo.forceActiveFocus()
        keys.send(combo, Qt.Key_Return, 0, true, false)
        keys.send(combo, Qt.Key_Return, 0, false, false)
        tryVerify(() => combo.popup.opened)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => !combo.popup.visible)
        compare(controller.seasonsChosen, [2])
        compare(findChild(picker, "seasonPickerLabel").text, "Season 2")
        tryCompare(findChild(host.panel, "episodePanelListView"), "count", 3)
        compare(findChild(findChild(host.panel, "episodeRow_0"), "episodeRowTag").text, "S02 · E01")

        // Down on the closed box moves on to the list instead of stepping
        // through the seasons.
        keyClick(Qt.Key_Down)
        compare(controller.seasonsChosen, [2])
        tryVerify(() => findChild(host.panel, "episodeRow_0").activeFocus, 1000, "the target row")
        keyClick(Qt.Key_Return)
        compare(controller.played, ["s2e1"], "the row plays the episode of the chosen season")
    }

    function test_oneSeasonIsAPlainPill() {
        const controller = createTemporaryObject(fakeController, testCase, { seasonNumbers: [3], seasonNumber: 3 })
        const host = makePanel(controller)
        const picker = findChild(host.panel, "episodePanelSeasonPicker")
        compare(findChild(picker, "seasonPickerLabel").text, "Season 3")
        verify(!findChild(picker, "seasonPickerCombo").activeFocusOnTab, "nothing to choose: no focus stop")
    }

    function test_rowAndCardShowMarksAndMeta() {
        const controller = createTemporaryObject(fakeController, testCase)
        const host = makePanel(controller)
        // Rows beyond the visible ones are built in the background.
        tryVerify(() => findChild(host.panel, "episodeRow_8") !== null
                        && findChild(findChild(host.panel, "episodeRow_8"), "episodeProgressBar") !== null)
        const watchedRow = findChild(host.panel, "episodeRow_0")
        verify(findChild(watchedRow, "episodeProgressBar").visible)
        compare(findChild(watchedRow, "episodeProgressFill").width, findChild(watchedRow, "episodeProgressBar").width)
        verify(!findChild(watchedRow, "episodeRating").visible, "a rating of 0 shows no star")
        const underWay = findChild(host.panel, "episodeRow_6")
        const bar = findChild(underWay, "episodeProgressBar")
        verify(bar.visible)
        compare(findChild(underWay, "episodeProgressFill").width, bar.width * 0.4)
        compare(findChild(underWay, "episodeRating").text, "7.3")
        verify(!findChild(findChild(host.panel, "episodeRow_8"), "episodeProgressBar").visible)
    }

    function test_phoneStripCardsPlayToggleAndOpenTheActions() {
        const controller = createTemporaryObject(fakeController, testCase)
        const strip = createTemporaryObject(stripComponent, testCase, { controller: controller })
        let requested = []
        strip.actionsRequested.connect((id, opener) => requested.push(id))
        compare(findChild(strip, "episodeStripCount").text, "· 12 episodes")
        const card = findChild(strip, "episodeCard_1")
        tryVerify(() => card !== null && card.visible)
        compare(card.width, 220)
        mouseClick(card, 110, 160)
        compare(controller.played, ["e2"])
        mouseClick(card, 110, 160, Qt.RightButton)
        compare(requested, ["e2"])
        const check = findChild(card, "episodeCheckButton")
        verify(Qt.colorEqual(check.color, Theme.extras.success), "a watched episode's check is filled")
        mouseClick(check)
        compare(controller.toggled, ["e2"])
        compare(controller.played, ["e2"], "the check button plays nothing")
        card.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(controller.played, ["e2", "e2"])

        controller.episodesState = "empty"
        verify(!strip.visible)
    }

    function test_actionSheetListsTheEntriesAndActsAfterClosing() {
        const controller = createTemporaryObject(fakeController, testCase)
        const sheet = createTemporaryObject(sheetComponent, testCase, { controller: controller })
        sheet.openFor("e7")
        tryVerify(() => sheet.opened)
        compare(findChild(sheet.contentItem, "episodeActionHeading").text, "E7 - Episode 7")
        const watched = findChild(sheet.contentItem, "episodeWatchedEntry")
        compare(watched.label, "Mark as watched")
        tryVerify(() => watched.activeFocus, 1000, "the watched entry has the first focus")
        verify(findChild(sheet.contentItem, "episodeDownloadEntry").visible)
        keyClick(Qt.Key_Return)
        tryVerify(() => !sheet.visible)
        compare(controller.toggled, ["e7"])

        controller.downloadable = false
        sheet.openFor("e1")
        tryVerify(() => sheet.opened)
        compare(findChild(sheet.contentItem, "episodeWatchedEntry").label, "Mark as unwatched")
        verify(!findChild(sheet.contentItem, "episodeDownloadEntry").visible, "nothing to download")
        sheet.close()
        tryVerify(() => !sheet.visible)

        controller.downloadable = true
        sheet.openFor("e3")
        tryVerify(() => sheet.opened)
        tryVerify(() => findChild(sheet.contentItem, "episodeWatchedEntry").activeFocus)
        keyClick(Qt.Key_Down)
        verify(findChild(sheet.contentItem, "episodeDownloadEntry").activeFocus, "Down reaches the download entry")
        keyClick(Qt.Key_Return)
        tryVerify(() => !sheet.visible)
        compare(controller.downloaded, ["e3"])

        sheet.openFor("e4")
        tryVerify(() => sheet.opened)
        mouseClick(findChild(sheet.contentItem, "episodeDownloadEntry"))
        tryVerify(() => !sheet.visible)
        compare(controller.downloaded, ["e3", "e4"])
        compare(controller.toggled, ["e7"])

        sheet.openFor("unknown")
        verify(!sheet.visible, "no sheet for an episode the list does not hold")
    }

    Component {
        id: openerComponent
        Rectangle { width: 120; height: 60; activeFocusOnTab: true }
    }

    // Back, or an entry: the keys are on the episode that opened the sheet
    // as soon as it starts to slide away, not only once it has gone.
    function test_actionSheetGivesTheKeysBackToItsOpenerAsItCloses() {
        const controller = createTemporaryObject(fakeController, testCase)
        const sheet = createTemporaryObject(sheetComponent, testCase, { controller: controller })
        const opener = createTemporaryObject(openerComponent, testCase)
        for (const closing of [Qt.Key_Escape, Qt.Key_Return]) {
            opener.forceActiveFocus()
            sheet.openFor("e7", opener)
            tryVerify(() => sheet.opened)
            tryVerify(() => findChild(sheet.contentItem, "episodeWatchedEntry").activeFocus)
            keyClick(closing)
            verify(sheet.visible, "the sheet slides away")
            verify(opener.activeFocus, "the keys are at " + testCase.Window.activeFocusItem)
            tryVerify(() => !sheet.visible)
            verify(opener.activeFocus)
        }
    }

    function test_markPreviousQuestionFocusesMarkAllAndAnswersOnce() {
        const controller = createTemporaryObject(fakeController, testCase)
        const dialog = createTemporaryObject(dialogComponent, testCase, { controller: controller })
        controller.markPreviousAsked("Mark previous episodes as watched?",
                                     "Do you also want to mark all episodes before S02E05 as watched?",
                                     "Only this episode", "Mark all as watched")
        tryVerify(() => dialog.opened)
        compare(dialog.title, "Mark previous episodes as watched?")
        compare(dialog.contentItem.objectName, "markPreviousQuestion")
        compare(dialog.contentItem.text,
                "Do you also want to mark all episodes before S02E05 as watched?")
        const all = findChild(dialog.footer, "markPreviousAll")
        compare(all.text, "Mark all as watched")
        tryVerify(() => all.activeFocus, 1000, "Mark all as watched has the first focus")
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        compare(controller.answers, [1])

        controller.markPreviousAsked("t", "q", "Only this episode", "Mark all as watched")
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Left)
        verify(findChild(dialog.footer, "markPreviousOnlyThis").activeFocus)
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        compare(controller.answers, [1, 0])

        controller.markPreviousAsked("t", "q", "Only this episode", "Mark all as watched")
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        compare(controller.answers, [1, 0, -1], "dismissed: nothing marked")
    }
}
