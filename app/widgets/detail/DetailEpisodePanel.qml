import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The TV episode panel of a series' page: "Episodes" with the season picker,
// then the episodes of the shown season. Focus entering the list lands on the
// target row (the episode to continue); each focused row settles at its place
// in the list (the target in the middle, the others at 30 %). Rows are built
// 2000 px beyond the visible part, so focus never runs ahead of them.
FocusScope {
    id: root

    // The page's DetailPlayController.
    property QtObject controller: null

    // Select held on a row, a long press or a right click.
    signal actionsRequested(string episodeId, Item opener)
    // Left on a row.
    signal playButtonRequested()
    // Any part of the panel took the focus.
    signal focusGained()

    readonly property string state_: controller ? controller.episodesState : "loading"
    readonly property int targetIndex: controller ? controller.targetEpisodeIndex : 0
    // Set when focus first enters the list, cleared when it leaves or another
    // season is chosen: while set, focus moves among the rows freely.
    property bool listEntered: false
    // The row the viewer moved the focus to: a new list from the controller
    // (any change of progress or marks) builds new rows, and the focus goes
    // back to the same place.
    property int focusedIndex: -1
    readonly property alias list: episodeList
    // The list is moving a focused row to its place.
    readonly property bool settling: scroll.running
    readonly property real rowHeight: 92
    // The controller hands out a new list on every change of the page; the
    // rows are built anew only when what they show has changed.
    readonly property var controllerEpisodes: state_ === "ready" && controller ? controller.episodes : []
    property var rows: []
    function takeRows() {
        // A list from C++ is a sequence JSON cannot read: copy it first.
        const next = Array.from(root.controllerEpisodes)
        if (JSON.stringify(next) !== JSON.stringify(root.rows))
            root.rows = next
    }
    onControllerEpisodesChanged: takeRows()
    Component.onCompleted: takeRows()

    activeFocusOnTab: false
    onActiveFocusChanged: if (activeFocus) root.focusGained()

    function chooseSeason(number) {
        root.listEntered = false
        root.focusedIndex = -1
        episodeList.positionViewAtBeginning()
        if (root.controller)
            root.controller.chooseSeason(number)
    }

    function rowAt(index) {
        return index >= 0 && index < episodeList.count ? episodeList.itemAtIndex(index) : null
    }

    function focusTargetRow() {
        root.focusRow(root.targetIndex)
    }

    // The row settles at its place after the frame (the list may still be
    // laying it out).
    property Item focusedRow: null
    function rowFocused(row) {
        root.focusedRow = row
        Qt.callLater(root.scrollFocusedRow)
    }
    function scrollFocusedRow() {
        if (root.focusedRow && root.focusedRow.activeFocus)
            root.scrollIntoView(root.focusedRow)
    }

    // A new list resets the view's current row to the first, which takes
    // the focus: put it back on the row the viewer had reached.
    function restoreRowFocus() {
        if (!root.listEntered || !listArea.activeFocus || episodeList.count === 0 || root.focusedIndex < 0)
            return
        root.focusRow(Math.min(root.focusedIndex, episodeList.count - 1))
    }

    function focusRow(index) {
        let row = rowAt(index)
        if (!row) {
            episodeList.positionViewAtIndex(index, ListView.Contain)
            row = rowAt(index)
        }
        if (!row)
            return false
        root.focusedIndex = index
        row.forceActiveFocus()
        return true
    }

    // Puts `row` at its alignment within 200 ms.
    function scrollIntoView(row) {
        if (!row)
            return
        // Rows still being built in the background do not count in the
        // view's content height yet; every row has the same height.
        const rowsHeight = episodeList.count * (root.rowHeight + episodeList.spacing) - episodeList.spacing
        const lowest = episodeList.originY
        const highest = Math.max(lowest, episodeList.originY + Math.max(episodeList.contentHeight, rowsHeight)
                                         - episodeList.height)
        const wanted = row.y - (episodeList.height - row.height) * row.alignment
        scroll.stop()
        scroll.to = Math.max(lowest, Math.min(highest, wanted))
        scroll.start()
    }
    NumberAnimation {
        id: scroll
        target: episodeList
        property: "contentY"
        duration: 200
        easing.type: Easing.OutCubic
    }

    Row {
        id: header
        objectName: "episodePanelHeader"
        width: parent.width
        height: picker.height
        TavixText {
            id: heading
            width: parent.width - picker.width
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("detail_episodes_heading")
            textStyle: "titleLarge"
            font.weight: Font.Bold
            color: Theme.scheme.onSurface
        }
        DetailSeasonPicker {
            id: picker
            objectName: "episodePanelSeasonPicker"
            visible: root.state_ === "ready"
            seasonNumbers: root.controller ? root.controller.seasonNumbers : []
            seasonNumber: root.controller ? root.controller.seasonNumber : 0
            onSeasonChosen: number => root.chooseSeason(number)
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.topMargin: 12
        width: parent.width
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "episodePanelLoading"
            anchors.centerIn: parent
            width: 28
            height: 28
            padding: 0
            visible: root.state_ === "loading"
            running: visible
        }
        ErrorState {
            objectName: "episodePanelError"
            anchors.fill: parent
            visible: root.state_ === "error"
            iconName: "error_outline"
            message: root.controller ? root.controller.episodesErrorText : ""
            retryAction: () => root.controller.retryEpisodes()
        }

        FocusScope {
            id: listArea
            objectName: "episodePanelList"
            anchors.fill: parent
            visible: root.state_ === "ready"
            activeFocusOnTab: visible && episodeList.count > 0
            onActiveFocusChanged: {
                if (!activeFocus) {
                    root.listEntered = false
                    return
                }
                if (!root.listEntered) {
                    root.listEntered = true
                    root.focusedIndex = -1
                    episodeList.positionViewAtBeginning()
                    root.focusTargetRow()
                } else if (Window.activeFocusItem === listArea) {
                    root.focusTargetRow()
                }
            }

            ListView {
                id: episodeList
                objectName: "episodePanelListView"
                anchors.fill: parent
                clip: true
                spacing: 4
                cacheBuffer: 2000
                boundsBehavior: Flickable.StopAtBounds
                onModelChanged: Qt.callLater(root.restoreRowFocus)
                model: root.rows
                delegate: DetailEpisodeRow {
                    id: episodeRow
                    objectName: "episodeRow_" + index
                    width: ListView.view.width
                    height: root.rowHeight
                    episode: modelData
                    alignment: index === root.targetIndex ? (index === 0 ? 0 : 0.5) : 0.3
                    onActiveFocusChanged: if (activeFocus) root.rowFocused(episodeRow)
                    onPlayRequested: if (root.controller) root.controller.playEpisode(modelData.id)
                    onActionsRequested: root.actionsRequested(modelData.id, episodeRow)
                    onPlayButtonRequested: root.playButtonRequested()
                    moveFocusBy: step => index + step >= 0 && index + step < episodeList.count
                                         && root.focusRow(index + step)
                }
            }
        }
    }
}
