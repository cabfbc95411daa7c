import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix
import TavixTest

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
            property bool hasNextEpisode: false
            property bool nextEpisodePopupVisible: false
            property int nextEpisodeCountdown: 10
            property string skipSegmentKind: ""
            property string speedLabel: "Playback speed"
            property var speedRows: [
                { label: "0.5x", id: "0.5", selected: false }, { label: "0.75x", id: "0.75", selected: false },
                { label: "Normal", id: "1.0", selected: true }, { label: "1.25x", id: "1.25", selected: false },
                { label: "1.5x", id: "1.5", selected: false }, { label: "2.0x", id: "2.0", selected: false }]
            property var trackPicker: ({
                audio: [{ label: "English", id: "1", selected: false }, { label: "Français", id: "2", selected: true }],
                subtitles: [{ label: "Off", id: "no", selected: true }, { label: "English", id: "3", selected: false }] })
            property bool hasQualityVariants: false
            property bool switchingChannel: false
            // Set by a test: what the quality button opens.
            property var qualityPicker: null
            signal pageFocusRequested()
            property var calls: []
            function note(call) { calls = calls.concat([call]) }
            function showQualityPicker() { note("quality"); if (qualityPicker) qualityPicker() }
            // Tab is left to focus movement, as the key table leaves it while the controls show.
            function handleKey(key, repeated) {
                if (key === Qt.Key_Tab || key === Qt.Key_Backtab)
                    return false
                note(key === Qt.Key_Escape || key === Qt.Key_Back ? "back" : "key " + key)
                return !repeated
            }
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
            function returnToLive() { note("returnToLive") }
            function enterTimeshift(offset) { note("timeshift " + offset) }
            function effectiveTimeshiftPositionMs() { return 900000 }
            function currentProgramDurationMs() { return 3600000 }
            function timeshiftTimeText() { return "15:00 / 1:00:00" }
            function cancelAutoPlay() { note("cancelAutoPlay"); nextEpisodePopupVisible = false }
            function playNextEpisodeNow() { note("playNow") }
            function playNextEpisode() { note("nextEpisode") }
            function skipActiveSegment() { note("skip"); skipSegmentKind = "" }
            function openSpeedPicker() { note("openSpeed"); return speedRows }
            function chooseSpeed(speed) { note("speed " + speed) }
            function openAudioSubtitlePicker() { note("openTracks"); return trackPicker }
            function chooseAudioTrack(id) { note("audio " + id) }
            function chooseSubtitleTrack(id) { note("subtitle " + id) }
            function createSubtitleCustomization() { note("customize"); return null }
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
        const title = findChild(p.page, "playerTitle")
        compare(title.text, "Night of the Test")
        // Laid out at its own width beside the back arrow, not squeezed away.
        verify(title.width >= title.implicitWidth - 1, "title width " + title.width + " of " + title.implicitWidth)
        verify(title.implicitWidth > 0)
    }

    function test_long_title_is_cut_at_half_the_page() {
        const p = makePage({ title: "A very long title ".repeat(20), badges: ["1080p"] })
        const title = findChild(p.page, "playerTitle")
        verify(title.width > 0)
        verify(title.width <= p.page.width * 0.5, "cut at half the page: " + title.width)
        verify(title.truncated, "ends in an ellipsis")
        verify(findChild(p.page, "playerBadges").width > 0, "the badges line is laid out too")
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

    // Keyboard only: Tab reaches the programme bar and, during timeshift,
    // the "Back to live" pill, which Enter or Space presses.
    function test_timeshift_controls_are_reached_by_keys_data() {
        return [
            { tag: "enter", key: Qt.Key_Return },
            { tag: "space", key: Qt.Key_Space },
        ]
    }
    function test_timeshift_controls_are_reached_by_keys(data) {
        const p = makePage({ playbackKind: "liveWithList", timeshiftCapable: true, timeshiftActive: true })
        const bar = findChild(p.page, "playerProgrammeBar")
        const pill = findChild(p.page, "playerBackToLive")
        tryVerify(() => bar.visible && pill.visible)
        const reached = []
        p.page.forceActiveFocus()
        for (let i = 0; i < 12 && reached.length < 2; ++i) {
            keyClick(Qt.Key_Tab)
            if ((bar.activeFocus && reached.indexOf("bar") < 0) || (pill.activeFocus && reached.indexOf("pill") < 0))
                reached.push(bar.activeFocus ? "bar" : "pill")
        }
        compare(reached, ["bar", "pill"])
        verify(pill.activeFocus)
        p.session.calls = []
        keyClick(data.key)
        compare(p.session.calls, ["returnToLive"])
    }

    // A control that held the keys when the controls hide hands them back to
    // the page, so the next key still reaches the session's key table.
    function test_hidden_controls_give_the_keys_back_to_the_page() {
        const p = makePage({ playbackKind: "liveWithList" })
        const playPause = findChild(p.page, "playerPlayPause")
        playPause.forceActiveFocus()
        verify(playPause.activeFocus)
        p.session.controlsVisible = false
        p.session.calls = []
        keyClick(Qt.Key_Down)
        compare(p.session.calls, ["key " + Qt.Key_Down])
        verify(p.page.activeFocus)
    }

    // The popup's two buttons are one focus group that takes the keys while
    // it shows; other keys still reach the page's key table.
    function test_next_episode_popup_keys() {
        const p = makePage({ hasNextEpisode: true })
        const popup = findChild(p.page, "nextEpisodePopup")
        const cancel = findChild(p.page, "nextEpisodeCancel")
        const playNow = findChild(p.page, "nextEpisodePlayNow")
        verify(!popup.visible)
        p.page.forceActiveFocus()
        p.session.nextEpisodeCountdown = 7
        p.session.nextEpisodePopupVisible = true
        verify(popup.visible)
        compare(findChild(popup, "nextEpisodeTitle").text, "Next Episode")
        compare(findChild(popup, "nextEpisodeCountdownText").text, "Playing in 7...")
        compare(findChild(popup, "nextEpisodeBadge").text, "7s")
        verify(playNow.activeFocus, "Play Now has the keys first")

        keyClick(Qt.Key_Left)
        verify(cancel.activeFocus)
        keyClick(Qt.Key_Right)
        verify(playNow.activeFocus)
        keyClick(Qt.Key_Return)
        compare(p.session.calls, ["playNow"])
        keyClick(Qt.Key_Down)
        compare(p.session.calls, ["playNow", "key " + Qt.Key_Down], "other keys go on to the page")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Enter)
        compare(p.session.calls.slice(2), ["cancelAutoPlay"])
        verify(!popup.visible)
        verify(p.page.activeFocus, "the keys go back to the page")

        p.session.calls = []
        p.session.nextEpisodePopupVisible = true
        keyClick(Qt.Key_Escape)
        compare(p.session.calls, ["cancelAutoPlay"], "Escape cancels instead of leaving")
    }

    function test_next_episode_popup_buttons_by_pointer() {
        const p = makePage({ hasNextEpisode: true, nextEpisodePopupVisible: true })
        mouseClick(findChild(p.page, "nextEpisodePlayNow"))
        mouseClick(findChild(p.page, "nextEpisodeCancel"))
        compare(p.session.calls, ["playNow", "cancelAutoPlay"])
    }

    function test_next_episode_pill_follows_the_chain() {
        const p = makePage()
        const pill = findChild(p.page, "playerNextEpisode")
        verify(!pill.visible)
        p.session.hasNextEpisode = true
        verify(pill.visible)
        mouseClick(pill)
        compare(p.session.calls, ["nextEpisode"])
        p.session.playbackKind = "live"
        verify(!pill.visible, "on demand only")
    }

    function test_skip_pill_data() {
        return [
            { tag: "intro", kind: "intro", text: "Skip intro" },
            { tag: "recap", kind: "recap", text: "Skip recap" },
            { tag: "outro", kind: "outro", text: "Skip credits" },
        ]
    }
    function test_skip_pill(data) {
        const p = makePage({ skipSegmentKind: data.kind })
        const pill = findChild(p.page, "skipSegmentPill")
        verify(pill.visible)
        compare(findChild(pill, "skipSegmentText").text, data.text)
        p.session.nextEpisodePopupVisible = true
        verify(!pill.visible, "the popup covers the pill")
        p.session.nextEpisodePopupVisible = false
        mouseClick(pill)
        compare(p.session.calls, ["skip"])
        verify(!pill.visible)
    }

    function test_speed_picker_by_keys() {
        const p = makePage()
        const pill = findChild(p.page, "playerSpeed")
        verify(pill.visible)
        compare(pill.text, "Playback speed")
        mouseClick(pill)
        const picker = findChild(p.page, "trackPickerDialog")
        tryVerify(() => picker.opened)
        compare(picker.title, "Playback speed")
        const normal = findChild(picker.contentItem, "pickerRow_2")
        tryVerify(() => normal.activeFocus, 1000, "the marked row takes the keys")
        verify(normal.marked)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        verify(findChild(picker.contentItem, "pickerRow_4").activeFocus)
        keyClick(Qt.Key_Return)
        compare(p.session.calls, ["openSpeed", "speed 1.5"])
        tryVerify(() => !picker.visible)
        p.session.playbackKind = "live"
        verify(!pill.visible, "no speeds in live playback")
    }

    function test_speed_picker_dismissed_chooses_nothing() {
        const p = makePage()
        mouseClick(findChild(p.page, "playerSpeed"))
        const picker = findChild(p.page, "trackPickerDialog")
        tryVerify(() => picker.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !picker.visible)
        compare(p.session.calls, ["openSpeed"])
    }

    function test_audio_subtitle_picker_marks_and_stays_open() {
        const p = makePage()
        mouseClick(findChild(p.page, "playerAudioSubtitles"))
        const picker = findChild(p.page, "audioSubtitlePicker")
        tryVerify(() => picker.opened)
        // Rows one under the other once laid out.
        tryVerify(() => findChild(picker.contentItem, "subtitleRow_1").y > findChild(picker.contentItem, "audioRow_1").y)
        const french = findChild(picker.contentItem, "audioRow_1")
        tryVerify(() => french.activeFocus, 1000, "the marked audio row takes the keys")
        verify(french.marked)
        verify(findChild(picker.contentItem, "pickerAudioHeader").visible)
        const off = findChild(picker.contentItem, "subtitleRow_0")
        const english = findChild(picker.contentItem, "subtitleRow_1")
        verify(off.marked)
        mouseClick(english)
        verify(english.marked && !off.marked, "the mark moves to the chosen row")
        verify(picker.visible, "the picker stays open")
        mouseClick(findChild(picker.contentItem, "audioRow_0"))
        verify(!french.marked)
        mouseClick(off)
        compare(p.session.calls, ["openTracks", "subtitle 3", "audio 1", "subtitle no"])
        verify(off.marked)
    }

    function test_audio_subtitle_picker_walks_by_keys_to_its_buttons() {
        const p = makePage()
        mouseClick(findChild(p.page, "playerAudioSubtitles"))
        const picker = findChild(p.page, "audioSubtitlePicker")
        tryVerify(() => picker.opened)
        const french = findChild(picker.contentItem, "audioRow_1")
        tryVerify(() => french.activeFocus, 1000)
        const customize = findChild(picker.contentItem, "customizeSubtitlesButton")
        const packs = findChild(picker.contentItem, "subtitlePacksButton")
        verify(packs.visible, "an on-demand title offers subtitle packs")
        keyClick(Qt.Key_Down)  // Off
        keyClick(Qt.Key_Down)  // English
        keyClick(Qt.Key_Down)
        verify(customize.activeFocus, "the rows lead on to the customize button")
        keyClick(Qt.Key_Down)
        verify(packs.activeFocus, "Down goes on from a button to the next")
        keyClick(Qt.Key_Up)
        verify(customize.activeFocus, "and Up comes back")
        keyClick(Qt.Key_Up)
        verify(findChild(picker.contentItem, "subtitleRow_1").activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !picker.visible)
    }

    function test_quality_button_follows_the_copies() {
        const p = makePage()
        verify(!shown(p.page, "playerQualityButton"), "hidden until more than one copy is known")
        p.session.hasQualityVariants = true
        verify(shown(p.page, "playerQualityButton"))
        const button = findChild(p.page, "playerQualityButton")
        compare(button.Accessible.name, "Change quality")
        // The top bar's row places the button before the others.
        waitForItemPolished(button.parent)
        verify(button.x < findChild(p.page, "playerStatsButton").x)
        mouseClick(button)
        compare(p.session.calls, ["quality"])
    }

    QualityPickerProbe { id: qualityProbe }
    Component { id: qualityHostComponent; QualityPickerHost { anchors.fill: parent; z: 10 } }

    // By keys: the button opens the app's quality dialog on the copy playing;
    // when it closes, the page has the keys again.
    function test_quality_dialog_takes_and_gives_back_the_keys() {
        const host = createTemporaryObject(qualityHostComponent, testCase, { service: qualityProbe.service })
        const p = makePage({ hasQualityVariants: true })
        const copies = [{ id: "a", quality: "720p", source: "A" }, { id: "b", quality: "1080p", source: "A" }]
        p.session.qualityPicker = () => qualityProbe.openPlayer(copies, "a")
        const button = findChild(p.page, "playerQualityButton")
        button.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => host.current !== null && host.current.opened)
        const playing = findChild(host.current.contentItem, "qualityRow1")
        tryVerify(() => playing.activeFocus, 1000, "the copy playing takes the keys")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Return)
        tryCompare(qualityProbe, "result", "b")
        // The session asks for the keys back once the picker has answered.
        p.session.pageFocusRequested()
        tryVerify(() => host.current === null)
        tryVerify(() => p.page.activeFocus, 1000, "the page has the keys again")
        p.session.calls = []
        keyClick(Qt.Key_Down)
        compare(p.session.calls, ["key " + Qt.Key_Down])
    }

    function test_switch_veil() {
        const p = makePage({ playbackKind: "liveWithList" })
        verify(!shown(p.page, "playerSwitchVeil"))
        p.session.switchingChannel = true
        verify(shown(p.page, "playerSwitchVeil"))
    }

    function test_audio_subtitle_picker_without_audio() {
        const p = makePage()
        p.session.trackPicker = { audio: [], subtitles: [{ label: "Off", id: "no", selected: false },
                                                         { label: "English", id: "3", selected: true }] }
        mouseClick(findChild(p.page, "playerAudioSubtitles"))
        const picker = findChild(p.page, "audioSubtitlePicker")
        tryVerify(() => picker.opened)
        verify(!findChild(picker.contentItem, "pickerAudioHeader").visible, "no audio header")
        verify(!findChild(picker.contentItem, "pickerDivider").visible, "no divider")
        tryVerify(() => findChild(picker.contentItem, "subtitleRow_1").activeFocus, 1000,
                  "the marked subtitle row takes the keys")
    }
}
