import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix

// The player page lays out its session's state per playback kind and hands
// the user's actions to it.
TestCase {
    id: testCase
    name: "PlayerScreen"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // Stands in for PlayerSession: its state, and the calls it received.
    Component {
        id: sessionComponent
        QtObject {
            property QtObject player: null
            property string title: "Night of the Test"
            property string playbackKind: "onDemand"
            property bool playing: false
            property bool buffering: false
            property bool opened: true
            property double durationMs: 600000
            property double shownPositionMs: 65000
            property string timeText: "01:05 / 10:00"
            property string seekBarLabel: "Seek bar, 01:05 of 10:00"
            property bool controlsVisible: true
            property bool pointerVisible: true
            property int videoFit: VideoFit.Contain
            property double videoZoom: 1
            property string formatTooltip: "Format · Fit"
            property bool fullScreen: false
            property bool statsVisible: false
            property var badges: []
            property int videoViewKey: 0
            property bool channelListOpen: false
            property string typedChannelDigits: ""
            property int liveIndex: 0
            property var channelListModel: null
            property bool timeshiftCapable: false
            property bool timeshiftActive: false
            property string dialogKind: ""
            property string dialogMessage: ""
            property var calls: []
            function note(call) { calls = calls.concat([call]) }
            function handleKey(key, repeated) { note(key === Qt.Key_Escape || key === Qt.Key_Back ? "back" : "key " + key); return !repeated }
            function exit() { note("exit") }
            function togglePlayback() { note("toggle") }
            function seekRelative(s) { note("seek" + s) }
            function dragTo(ms) { note("drag") }
            function endDrag(ms) { note("endDrag") }
            function toggleControls() { note("toggleControls") }
            function pointerMoved() {}
            function cycleScaleMode() { note("format") }
            function toggleFullScreen() { note("fullScreen") }
            function toggleStats() { note("stats") }
            function answerDialog(confirmed) { note("answer " + confirmed); dialogKind = "" }
        }
    }

    Component {
        id: pageComponent
        PlayerScreen { anchors.fill: parent }
    }

    function makePage(state) {
        const session = createTemporaryObject(sessionComponent, testCase, state || {})
        const page = createTemporaryObject(pageComponent, testCase, { viewModel: session })
        verify(page)
        waitForRendering(page)
        return { page: page, session: session }
    }

    function shown(page, name) {
        const item = findChild(page, name)
        verify(item !== null, name)
        return item.visible
    }

    function test_layout_per_kind_data() {
        return [
            { tag: "on demand", kind: "onDemand", seek: true, live: false },
            { tag: "live with a list", kind: "liveWithList", seek: false, live: true },
            { tag: "live", kind: "live", seek: false, live: true },
        ]
    }
    function test_layout_per_kind(data) {
        const p = makePage({ playbackKind: data.kind })
        compare(shown(p.page, "playerSeekBar"), data.seek)
        compare(shown(p.page, "playerTimeText"), data.seek)
        compare(shown(p.page, "playerBack10"), data.seek)
        compare(shown(p.page, "playerForward10"), data.seek)
        compare(shown(p.page, "playerLiveBadge"), data.live)
        verify(shown(p.page, "playerPlayPause"))
        verify(shown(p.page, "playerStatsButton"))
        verify(shown(p.page, "playerFormatButton"))
        verify(shown(p.page, "playerFullScreenButton"))
        verify(shown(p.page, "playerVideo"))
        compare(findChild(p.page, "playerTitle").text, "Night of the Test")
    }

    function test_on_demand_timeline() {
        const p = makePage({ badges: ["1080p", "5.1"] })
        const bar = findChild(p.page, "playerSeekBar")
        compare(bar.to, 600000)
        compare(bar.value, 65000)
        compare(bar.Accessible.name, "Seek bar, 01:05 of 10:00")
        compare(findChild(p.page, "playerTimeText").text, "01:05 / 10:00")
        compare(findChild(p.page, "playerBadges").text, "1080p • 5.1")
        p.session.durationMs = 0
        compare(bar.to, 1, "an unknown duration gives a bar from 0 to 1")
    }

    function test_live_badge_reads_live() {
        const p = makePage({ playbackKind: "live" })
        const badge = findChild(p.page, "playerLiveBadge")
        verify(badge.Accessible.name === "Live broadcast")
    }

    function test_controls_follow_the_session() {
        const p = makePage()
        verify(shown(p.page, "playerControls"))
        p.session.controlsVisible = false
        verify(!shown(p.page, "playerControls"))
        verify(shown(p.page, "playerVideo"), "the picture stays")
    }

    function test_buffering_ring() {
        const p = makePage({ buffering: true })
        verify(shown(p.page, "playerBuffering"))
        p.session.buffering = false
        verify(!shown(p.page, "playerBuffering"))
        p.session.opened = false
        verify(shown(p.page, "playerBuffering"), "nothing open yet: the ring turns")
    }

    function test_controls_call_the_session() {
        const p = makePage()
        mouseClick(findChild(p.page, "playerPlayPause"))
        mouseClick(findChild(p.page, "playerBack10"))
        mouseClick(findChild(p.page, "playerForward10"))
        mouseClick(findChild(p.page, "playerFormatButton"))
        mouseClick(findChild(p.page, "playerFullScreenButton"))
        mouseClick(findChild(p.page, "playerBackButton"))
        compare(p.session.calls, ["toggle", "seek-10", "seek10", "format", "fullScreen", "exit"])
    }

    function test_escape_runs_the_back_request() {
        const p = makePage()
        p.page.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(p.session.calls, ["back"])
        verify(p.page.handleBack())
    }

    function test_full_screen_button_follows_the_flag() {
        const p = makePage()
        const button = findChild(p.page, "playerFullScreenButton")
        compare(button.tooltip, "Full Screen")
        p.session.fullScreen = true
        compare(button.tooltip, "Exit Full Screen")
    }

    function test_dialogs() {
        const p = makePage()
        p.session.dialogMessage = "Source already in use by <b>Bo</b> on TV"
        p.session.dialogKind = "blocked"
        const dialog = findChild(p.page, "playerDialog")
        tryVerify(() => dialog.opened)
        compare(findChild(dialog.contentItem, "playerDialogText").textFormat, Text.PlainText)
        verify(!findChild(dialog.contentItem, "playerDialogCancel").visible)
        const ok = findChild(dialog.contentItem, "playerDialogConfirm")
        compare(ok.text, "OK")
        mouseClick(ok)
        compare(p.session.calls, ["answer true"])
        tryVerify(() => !dialog.visible)

        p.session.dialogMessage = "All connections of your subscription are currently in use."
        p.session.dialogKind = "externalUse"
        tryVerify(() => dialog.opened)
        compare(dialog.title, "All connections in use")
        const cancel = findChild(dialog.contentItem, "playerDialogCancel")
        compare(cancel.text, "Cancel")
        compare(findChild(dialog.contentItem, "playerDialogConfirm").text, "Continue")
        tryVerify(() => findChild(dialog.contentItem, "playerDialogConfirm").activeFocus)
        tryVerify(() => cancel.visible && cancel.width > 0)
        waitForItemPolished(dialog.contentItem)
        wait(50)
        const inDialog = cancel.mapToItem(dialog.contentItem, cancel.width / 2, cancel.height / 2)
        const confirmAt = findChild(dialog.contentItem, "playerDialogConfirm")
        verify(inDialog.x < confirmAt.mapToItem(dialog.contentItem, 0, 0).x, "Cancel comes first")
        mouseClick(cancel)
        compare(p.session.calls, ["answer true", "answer false"])
    }
}
