import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The replay sheet of one channel: header, day chips and the selected day's
// past programmes. `model` is a CatchupProgramsSheetModel owned by the
// opener; a tile closes the sheet and, a frame later, starts the player
// only while `opener` is still shown.
TavixBottomSheet {
    id: sheet
    objectName: "catchupProgramsSheet"
    // The sheet takes the keys, so that Escape closes it on any layout.
    focus: true

    property QtObject model: null
    property Item opener: null
    // Share of the window the sheet takes; dragging the header moves it
    // between the minimum and the maximum.
    property real sizeFraction: 0.85
    readonly property real minFraction: 0.5
    readonly property real maxFraction: 0.95
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool tvLayout: Responsive.isTVLayout(parent ? parent.width : 0)
    readonly property string status: model ? model.status : "loading"

    height: Math.min(windowHeight * sizeFraction, windowHeight)
    bottomPadding: 8

    function activate(index) {
        if (!model || !model.openProgram(index))
            return
        close()
        const window = opener ? opener.Window.window : null
        if (!window) {
            model.launchPending(false)
            return
        }
        const target = model
        const shownOpener = opener
        let done = false
        const launch = () => {
            if (done)
                return
            done = true
            window.afterAnimating.disconnect(launch)
            // A page that went away takes its item and the model with it.
            target.launchPending(shownOpener !== null && shownOpener.visible && shownOpener.Window.window !== null)
        }
        window.afterAnimating.connect(launch)
        window.requestUpdate()
    }

    contentItem: FocusScope {
        id: body

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Header: the logo when there is one, the title, the archive line.
            Item {
                id: header
                Layout.fillWidth: true
                Layout.preferredHeight: headerRow.implicitHeight + 16

                DragHandler {
                    objectName: "catchupSheetResize"
                    target: null
                    xAxis.enabled: false
                    property real startFraction: sheet.sizeFraction
                    onActiveChanged: if (active) startFraction = sheet.sizeFraction
                    onTranslationChanged: {
                        if (!active || sheet.windowHeight <= 0)
                            return
                        const next = startFraction - translation.y / sheet.windowHeight
                        sheet.sizeFraction = Math.max(sheet.minFraction, Math.min(sheet.maxFraction, next))
                    }
                }

                RowLayout {
                    id: headerRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    spacing: 12

                    Image {
                        objectName: "catchupSheetLogo"
                        visible: sheet.model !== null && sheet.model.logoUrl !== ""
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        source: visible ? sheet.model.logoUrl : ""
                        sourceSize.width: 88
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        TavixText {
                            objectName: "catchupSheetTitle"
                            Layout.fillWidth: true
                            text: sheet.model ? sheet.model.title : ""
                            textStyle: "titleLarge"
                            elide: Text.ElideRight
                        }
                        TavixText {
                            objectName: "catchupSheetReplayDays"
                            visible: text !== ""
                            text: sheet.model ? sheet.model.replayDaysText : ""
                            textStyle: "bodySmall"
                            color: Theme.extras.textMuted
                        }
                    }
                }
            }
            TavixDivider { Layout.fillWidth: true }

            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: sheet.status === "error" ? errorView
                               : sheet.status === "loading" ? spinner
                               : sheet.status === "empty" ? emptyView : programmeList
            }
        }
    }

    Component {
        id: spinner
        Item {
            BusyIndicator {
                objectName: "catchupSheetSpinner"
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: errorView
        ErrorState {
            objectName: "catchupSheetError"
            //% "Failed to load replay data"
            message: qsTrId("catchup_failed_to_load")
            iconName: "error_outline"
            type: ErrorStates.Generic
            retryAction: () => sheet.model.retry()
        }
    }

    Component {
        id: emptyView
        EmptyState {
            objectName: "catchupSheetEmpty"
            iconName: "event_busy"
            //% "No programs available"
            title: qsTrId("catchup_no_programs")
            //% "Past programs for this channel will appear here"
            subtitle: qsTrId("catchup_no_programs_subtitle")
        }
    }

    Component {
        id: programmeList
        ColumnLayout {
            spacing: 8

            ListView {
                id: chips
                objectName: "catchupDayChips"
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.preferredHeight: 36
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 20
                rightMargin: 20
                clip: true
                model: sheet.model.days
                currentIndex: sheet.model.selectedDay
                highlightFollowsCurrentItem: false
                // The selected chip is brought to the middle when it changes.
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Center)
                Component.onCompleted: positionViewAtIndex(currentIndex, ListView.Center)
                delegate: TavixChip {
                    required property string modelData
                    required property int index
                    objectName: "catchupDayChip" + index
                    text: modelData
                    selected: index === sheet.model.selectedDay
                    focusPolicy: Qt.NoFocus
                    onClicked: sheet.model.selectDay(index)
                }
            }

            ListView {
                id: tiles
                objectName: "catchupProgrammeList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 8
                leftMargin: 16
                rightMargin: 16
                model: sheet.model.programmes
                boundsBehavior: Flickable.StopAtBounds
                // Left and Right reach the list from a focused tile (TV
                // layouts): they change the day and never leave the list.
                Keys.onPressed: event => {
                    if (sheet.tvLayout && sheet.model.dayKey(event.key))
                        event.accepted = true
                }
                delegate: CatchupProgrammeTile {
                    required property var modelData
                    required property int index
                    objectName: "catchupProgrammeTile" + index
                    width: tiles.width - tiles.leftMargin - tiles.rightMargin
                    programme: modelData
                    autofocus: sheet.tvLayout && index === 0
                    tapAction: () => sheet.activate(index)
                }

                DragHandler {
                    objectName: "catchupDaySwipe"
                    target: null
                    yAxis.enabled: false
                    onActiveChanged: if (!active) sheet.model.swipeEnded(centroid.velocity.x)
                }
            }
        }
    }
}
