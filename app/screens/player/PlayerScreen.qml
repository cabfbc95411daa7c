import QtQuick
import QtQuick.Controls.Basic
import Tavix

// "/player": the picture on black with the controls laid over it. Every rule
// (admission, saves, seeking, timers, back order) is in its PlayerSession;
// this page lays the session's state out and hands it the user's actions.
Item {
    id: page

    objectName: "playerScreen"

    // PlayerSession.
    property QtObject viewModel: null

    readonly property string kind: viewModel ? viewModel.playbackKind : "onDemand"
    readonly property bool onDemand: kind === "onDemand"
    readonly property bool controlsUp: viewModel !== null && viewModel.controlsVisible
    readonly property bool timeshiftCapable: viewModel !== null && viewModel.timeshiftCapable === true
    readonly property bool timeshiftActive: viewModel !== null && viewModel.timeshiftActive === true
    readonly property bool nextEpisodePopupUp: viewModel !== null && viewModel.nextEpisodePopupVisible === true
    readonly property string skipSegmentKind: viewModel && viewModel.skipSegmentKind ? viewModel.skipSegmentKind : ""

    // The window's back request: the same rule as the Back key, so an open
    // channel list closes first.
    function handleBack() {
        return viewModel ? viewModel.handleKey(Qt.Key_Back, false) : false
    }

    focus: true
    Component.onCompleted: forceActiveFocus()
    // Keys the focused control declined; the session's key table decides,
    // and what it leaves goes on to focus movement and activation.
    Keys.onPressed: event => {
        if (viewModel)
            event.accepted = viewModel.handleKey(event.key, event.isAutoRepeat)
    }

    Connections {
        target: page.viewModel
        ignoreUnknownSignals: true
        function onPageFocusRequested() { page.forceActiveFocus() }
    }

    // The popup takes the keys while it shows ("Play Now" first), and gives
    // them back to the page when it goes.
    onNextEpisodePopupUpChanged: {
        if (nextEpisodePopupUp) {
            nextEpisodePopup.takeFocus()
            return
        }
        if (!dialog.visible)
            page.forceActiveFocus()
    }

    // A hidden control keeps no keys: when the controls hide with one of them
    // focused (or the keys already fell out of the page with it), the page
    // takes the keys back so the key table still sees them. The channel list
    // and an open dialog keep theirs.
    onControlsUpChanged: {
        if (controlsUp || dialog.visible || nextEpisodePopupUp || speedPicker.visible || audioSubtitlePicker.visible
                || subtitleCustomization.visible || subtitlePacks.visible)
            return
        let item = Window.activeFocusItem
        while (item && item !== page && item !== overlay)
            item = item.parent
        if (item !== page)
            page.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // In its own layer, so that the overlay's changes never repaint the picture.
    VideoView {
        id: video
        objectName: "playerVideo"
        anchors.fill: parent
        player: page.viewModel ? page.viewModel.player : null
        fit: page.viewModel ? page.viewModel.videoFit : VideoFit.Contain
        viewKey: page.viewModel ? page.viewModel.videoViewKey : 0
        scale: page.viewModel ? page.viewModel.videoZoom : 1
        layer.enabled: false
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: page.viewModel && !page.viewModel.pointerVisible ? Qt.BlankCursor : Qt.ArrowCursor
        onPositionChanged: if (page.viewModel) page.viewModel.pointerMoved()
        onClicked: {
            page.forceActiveFocus()
            if (page.viewModel)
                page.viewModel.toggleControls()
        }
    }

    BusyIndicator {
        objectName: "playerBuffering"
        anchors.centerIn: parent
        width: 64
        height: 64
        running: visible
        visible: page.viewModel !== null && (page.viewModel.buffering || !page.viewModel.opened)
    }

    // While a channel or one of its copies is being switched to.
    Rectangle {
        objectName: "playerSwitchVeil"
        anchors.fill: parent
        z: 1
        visible: page.viewModel !== null && page.viewModel.switchingChannel === true
        color: Qt.rgba(0, 0, 0, 0.22)
        BusyIndicator {
            anchors.centerIn: parent
            width: 64
            height: 64
            running: parent.visible
        }
    }

    // Typed channel digits, until they commit.
    Rectangle {
        objectName: "playerDigitBox"
        readonly property string digits: page.viewModel && page.viewModel.typedChannelDigits ? page.viewModel.typedChannelDigits : ""
        visible: digits !== ""
        z: 2
        // Below the top bar's buttons.
        anchors.top: parent.top
        anchors.topMargin: 96
        anchors.right: parent.right
        anchors.rightMargin: 32
        width: Math.max(96, digitText.implicitWidth + 40)
        height: 72
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.7)
        TavixText {
            id: digitText
            anchors.centerIn: parent
            text: parent.digits
            textStyle: "headlineMedium"
            color: "white"
        }
    }

    // The channel list over the picture, on a dimmed backdrop that closes it.
    Item {
        id: channelListLayer
        objectName: "playerChannelListLayer"
        anchors.fill: parent
        z: 3
        visible: page.viewModel !== null && page.viewModel.channelListOpen === true

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.45)
        }
        MouseArea {
            anchors.fill: parent
            onClicked: page.viewModel.toggleChannelList()
        }
        Loader {
            active: channelListLayer.visible
            x: 24
            y: 24
            height: parent.height - 48
            sourceComponent: LiveTvChannelList {
                channels: page.viewModel.channelListModel
                currentIndex: page.viewModel.liveIndex
                selectAction: index => page.viewModel.switchToChannel(index)
                backdrop: video
            }
        }
    }

    // Bottom right, below the controls.
    NextEpisodePopup {
        id: nextEpisodePopup
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 100
        width: Math.min(380, page.width - 48)
        height: implicitHeight
        visible: page.nextEpisodePopupUp
        backdrop: video
        countdown: page.viewModel && page.viewModel.nextEpisodeCountdown !== undefined ? page.viewModel.nextEpisodeCountdown : 0
        cancelAction: () => page.viewModel.cancelAutoPlay()
        playAction: () => page.viewModel.playNextEpisodeNow()
    }

    SkipSegmentPill {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 100
        visible: page.skipSegmentKind !== "" && !page.nextEpisodePopupUp
        kind: page.skipSegmentKind
        backdrop: video
        onClicked: page.viewModel.skipActiveSegment()
    }

    Item {
        id: overlay
        objectName: "playerControls"
        anchors.fill: parent
        visible: page.controlsUp

        // Top bar.
        Rectangle {
            id: topBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 96
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.withAlpha("black", 0.75) }
                GradientStop { position: 1; color: "transparent" }
            }

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.top: parent.top
                anchors.topMargin: 16
                spacing: 12

                AbstractButton {
                    id: titlePill
                    objectName: "playerBackButton"
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: qsTrId("player_go_back")
                    width: Math.min(implicitWidth, page.width * 0.5)
                    implicitWidth: titleRow.implicitWidth + 24
                    implicitHeight: Math.max(44, titleRow.implicitHeight + 12)
                    onClicked: page.viewModel.exit()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    background: Rectangle {
                        radius: height / 2
                        color: Theme.withAlpha("black", 0.45)
                        border.width: titlePill.activeFocus ? 2 : 0
                        border.color: Theme.scheme.primary
                    }
                    contentItem: Row {
                        id: titleRow
                        spacing: 8
                        leftPadding: 4
                        PlayerIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "back"
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            // From the texts' own widths: the lines take the
                            // column's width, so the column cannot take theirs.
                            width: Math.max(0, Math.min(Math.max(titleText.implicitWidth,
                                                                 badgesText.visible ? badgesText.implicitWidth : 0),
                                                        page.width * 0.5 - 60))
                            Text {
                                id: titleText
                                objectName: "playerTitle"
                                width: parent.width
                                textFormat: Text.PlainText
                                text: page.viewModel ? page.viewModel.title : ""
                                color: "white"
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.font("titleMedium")
                            }
                            Text {
                                id: badgesText
                                objectName: "playerBadges"
                                width: parent.width
                                visible: text !== ""
                                textFormat: Text.PlainText
                                text: page.viewModel ? page.viewModel.badges.join(" • ") : ""
                                color: Theme.withAlpha("white", 0.75)
                                elide: Text.ElideRight
                                font: Theme.font("labelSmall")
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "playerLiveBadge"
                    visible: !page.onDemand
                    anchors.verticalCenter: titlePill.verticalCenter
                    Accessible.name: qsTrId("player_live_broadcast")
                    radius: 6
                    color: Theme.extras.danger
                    width: liveRow.implicitWidth + 16
                    height: 26
                    Row {
                        id: liveRow
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: "white"
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: qsTrId("player_live").toLocaleUpperCase()
                            color: "white"
                            font: Theme.font("labelMedium")
                        }
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.top: parent.top
                anchors.topMargin: 16
                spacing: 8

                // Shows once the copies of what plays have loaded, if there
                // is more than one.
                PlayerButton {
                    objectName: "playerQualityButton"
                    visible: page.viewModel !== null && page.viewModel.hasQualityVariants === true
                    iconName: "quality"
                    tooltip: qsTrId("player_change_quality")
                    onClicked: page.viewModel.showQualityPicker()
                }
                PlayerButton {
                    objectName: "playerStatsButton"
                    iconName: "stats"
                    tooltip: qsTrId("player_statistics")
                    onClicked: page.viewModel.toggleStats()
                    contentItem: Item {
                        PlayerIcon {
                            anchors.centerIn: parent
                            name: "stats"
                            color: page.viewModel && page.viewModel.statsVisible ? Theme.scheme.primary : "white"
                        }
                    }
                }
                PlayerButton {
                    objectName: "playerFormatButton"
                    iconName: "format"
                    tooltip: page.viewModel ? page.viewModel.formatTooltip : ""
                    onClicked: page.viewModel.cycleScaleMode()
                }
                PlayerButton {
                    objectName: "playerFullScreenButton"
                    readonly property bool full: page.viewModel !== null && page.viewModel.fullScreen
                    iconName: full ? "fullscreen_exit" : "fullscreen"
                    tooltip: full ? qsTrId("player_exit_full_screen") : qsTrId("player_full_screen")
                    onClicked: page.viewModel.toggleFullScreen()
                }
            }
        }

        // Centre cluster.
        Rectangle {
            objectName: "playerCentre"
            anchors.centerIn: parent
            width: centreRow.implicitWidth + 32
            height: centreRow.implicitHeight + 24
            radius: height / 2
            color: Theme.withAlpha("black", 0.35)

            Row {
                id: centreRow
                anchors.centerIn: parent
                spacing: 24

                PlayerButton {
                    objectName: "playerBack10"
                    visible: page.onDemand || page.timeshiftActive
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "replay10"
                    tooltip: qsTrId("player_backward_10")
                    onClicked: {
                        if (page.onDemand) {
                            page.viewModel.seekRelative(-10)
                        } else {
                            page.viewModel.liveRewind10s()
                            page.viewModel.showControlsAndResetTimer()
                        }
                    }
                }
                PlayerButton {
                    objectName: "playerPlayPause"
                    anchors.verticalCenter: parent.verticalCenter
                    prominent: true
                    iconSize: 32
                    iconName: page.viewModel && page.viewModel.playing ? "pause" : "play"
                    onClicked: page.viewModel.togglePlayback()
                }
                PlayerButton {
                    objectName: "playerForward10"
                    visible: page.onDemand || page.timeshiftActive
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "forward10"
                    tooltip: qsTrId("player_forward_10")
                    onClicked: {
                        if (page.onDemand) {
                            page.viewModel.seekRelative(10)
                        } else {
                            page.viewModel.liveForward10s()
                            page.viewModel.showControlsAndResetTimer()
                        }
                    }
                }
            }
        }

        // Bottom bar.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: bottomColumn.implicitHeight + 48
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Theme.withAlpha("black", 0.75) }
            }

            Column {
                id: bottomColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                spacing: 4

                Slider {
                    id: seekBar
                    objectName: "playerSeekBar"
                    visible: page.onDemand
                    width: parent.width
                    focusPolicy: Qt.StrongFocus
                    readonly property real durationMs: page.viewModel ? page.viewModel.durationMs : 0
                    from: 0
                    to: durationMs < 1 ? 1 : durationMs
                    stepSize: 0
                    live: true
                    Accessible.name: page.viewModel ? page.viewModel.seekBarLabel : ""
                    Binding on value {
                        when: !seekBar.pressed
                        value: page.viewModel ? page.viewModel.shownPositionMs : 0
                    }
                    onMoved: if (pressed) page.viewModel.dragTo(value)
                    onPressedChanged: if (!pressed) page.viewModel.endDrag(value)
                    Keys.onLeftPressed: page.viewModel.seekRelative(-10)
                    Keys.onRightPressed: page.viewModel.seekRelative(10)
                }

                LiveEpgSeekBar {
                    id: programmeBar
                    objectName: "playerProgrammeSeekBar"
                    width: parent.width
                    active: page.timeshiftCapable
                    timeshifted: page.timeshiftActive
                    refresh: () => ({ position: page.viewModel.effectiveTimeshiftPositionMs(),
                                      duration: page.viewModel.currentProgramDurationMs() })
                    seekAction: offset => page.viewModel.enterTimeshift(offset)
                    onPositionChanged: liveTimeText.text = page.viewModel ? page.viewModel.timeshiftTimeText() : ""
                }

                Row {
                    width: parent.width
                    spacing: 12

                    Text {
                        id: liveTimeText
                        objectName: "playerLiveTimeText"
                        visible: programmeBar.visible
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.font("labelLarge")
                    }

                    Text {
                        objectName: "playerTimeText"
                        visible: page.onDemand
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: page.viewModel ? page.viewModel.timeText : ""
                        color: "white"
                        font: Theme.font("labelLarge")
                    }

                    // Filled by the episode flow, timeshift and the pickers.
                    Row {
                        objectName: "playerPillSlot"
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        PlayerPill {
                            id: nextEpisodePill
                            objectName: "playerNextEpisode"
                            visible: page.onDemand && page.viewModel !== null && page.viewModel.hasNextEpisode === true
                            iconName: "skip_next"
                            text: qsTrId("player_next_episode")
                            onClicked: page.viewModel.playNextEpisode()
                        }

                        // Takes the keys like the other controls: a remote
                        // has no other way straight back to the live edge.
                        AbstractButton {
                            id: backToLive
                            objectName: "playerBackToLive"
                            visible: page.timeshiftActive
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: backToLiveText.text
                            implicitWidth: backToLiveText.implicitWidth + 32
                            implicitHeight: 36
                            onClicked: page.viewModel.returnToLive()
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            background: Rectangle {
                                radius: height / 2
                                color: Theme.withAlpha("black", 0.45)
                                border.width: backToLive.activeFocus ? 2 : 1
                                border.color: backToLive.activeFocus ? Theme.scheme.primary
                                                                     : Theme.withAlpha("white", 0.24)
                            }
                            contentItem: Text {
                                id: backToLiveText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                textFormat: Text.PlainText
                                text: qsTrId("player_back_to_live")
                                color: "white"
                                font: Theme.font("labelLarge")
                            }
                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }
                        }
                    }

                    Item {
                        id: pillGap
                        width: Math.max(0, parent.width - x - pickerPills.width - parent.spacing)
                        height: 1
                    }

                    Row {
                        id: pickerPills
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        PlayerPill {
                            objectName: "playerAudioSubtitles"
                            text: qsTrId("player_audio_subtitles")
                            onClicked: page.openAudioSubtitlePicker()
                        }
                        PlayerPill {
                            objectName: "playerSpeed"
                            visible: page.onDemand
                            text: page.viewModel && page.viewModel.speedLabel ? page.viewModel.speedLabel : ""
                            onClicked: page.openSpeedPicker()
                        }
                    }
                }
            }
        }
    }

    StatsOverlay {
        anchors.top: parent.top
        anchors.topMargin: 64
        anchors.right: parent.right
        anchors.rightMargin: 12
        z: 4
        width: Math.min(320, page.width - 24)
        height: Math.min(implicitHeight, page.height * 0.7)
        visible: page.viewModel !== null && page.viewModel.statsVisible
        backdrop: video
        rows: page.viewModel && page.viewModel.statsRows ? page.viewModel.statsRows : []
        closeAction: () => page.viewModel.toggleStats()
    }

    function openSpeedPicker() {
        speedPicker.rows = viewModel.openSpeedPicker()
        speedPicker.open()
    }
    function openAudioSubtitlePicker() {
        audioSubtitlePicker.picker = viewModel.openAudioSubtitlePicker()
        audioSubtitlePicker.open()
    }

    TrackPickerDialog {
        id: speedPicker
        title: qsTrId("player_playback_speed")
        onChosen: id => page.viewModel.chooseSpeed(Number(id))
        onClosed: page.forceActiveFocus()
    }

    AudioSubtitlePickerDialog {
        id: audioSubtitlePicker
        onAudioChosen: id => page.viewModel.chooseAudioTrack(id)
        onSubtitleChosen: id => page.viewModel.chooseSubtitleTrack(id)
        subtitlePacksShown: page.viewModel ? !page.viewModel.live : false
        onCustomizeRequested: {
            subtitleCustomization.model = page.viewModel.createSubtitleCustomization()
            subtitleCustomization.open()
        }
        onSubtitlePacksRequested: page.viewModel.showSubtitlePacks()
        onClosed: if (!subtitleCustomization.visible && !subtitlePacks.visible) page.forceActiveFocus()
    }

    Connections {
        target: page.viewModel
        function onSubtitlePacksOpened() {
            const sheetModel = page.viewModel.takeSubtitlePacks()
            if (!sheetModel)
                return
            subtitlePacks.model = sheetModel
            subtitlePacks.open()
            sheetModel.open()
        }
    }

    SubtitlePacksSheet {
        id: subtitlePacks
        onClosed: page.forceActiveFocus()
    }

    SubtitleCustomizationDialog {
        id: subtitleCustomization
        onClosed: {
            model = null
            page.forceActiveFocus()
        }
    }

    TavixDialog {
        id: dialog
        objectName: "playerDialog"
        readonly property string kind: page.viewModel ? page.viewModel.dialogKind : ""
        visible: kind !== ""
        closePolicy: Popup.NoAutoClose
        width: Math.min(440, page.width - 48)
        title: kind === "externalUse" ? qsTrId("player_connections_title") : qsTrId("player_unavailable_title")

        contentItem: Column {
            spacing: 24
            Text {
                objectName: "playerDialogText"
                width: parent.width
                wrapMode: Text.Wrap
                // Names sent by the backend are shown as they are, never as markup.
                textFormat: Text.PlainText
                text: page.viewModel ? page.viewModel.dialogMessage : ""
                color: Theme.palette.strong
                font: Theme.font("bodyMedium")
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                TavixButton {
                    objectName: "playerDialogCancel"
                    visible: dialog.kind === "externalUse"
                    text: qsTrId("player_cancel")
                    onClicked: page.viewModel.answerDialog(false)
                }
                TavixButton {
                    id: confirm
                    objectName: "playerDialogConfirm"
                    text: dialog.kind === "externalUse" ? qsTrId("player_continue") : qsTrId("player_ok")
                    onClicked: page.viewModel.answerDialog(true)
                }
            }
        }
        onOpened: confirm.forceActiveFocus()
        onClosed: page.forceActiveFocus()
    }
}
