import QtQuick
import Tavix

// The live tab on the TV layout: the preview banner over the category
// sidebar and the programme grid. State, keys and timing live in the
// TvGuideController; this view lays them out and moves the keyboard focus
// where the controller asks.
Item {
    id: root
    objectName: "tvEpgGuide"

    property QtObject appRoot: null
    property QtObject controller: null
    // The live tab is on screen: only then may the guide take the keys.
    property bool active: false
    // Moves the keys to the main shell's side menu; null when there is none.
    property var moveLeftAction: null

    readonly property string status: controller ? controller.status : "loading"
    readonly property alias sidebarList: sidebar.list
    readonly property alias gridList: grid.list

    Component.onCompleted: {
        if (!controller && appRoot)
            controller = appRoot.createViewModel("TvEpgGuide", { active: root.active }, root)
        if (controller)
            Qt.callLater(() => { if (root.controller) root.controller.firstFrameShown() })
    }
    onActiveChanged: if (controller) controller.active = active

    // The shell hands the keys over: the panel that may hold them.
    function takeKeys() {
        if (!controller || status !== "ready")
            return false
        if (controller.focusPanel === "channels" && grid.list.count > 0)
            grid.focusRow(controller.focusedRow)
        else
            sidebar.focusItem(controller.selectedIndex)
        return true
    }

    Connections {
        target: root.controller
        function onRowFocusRequested(row) { if (root.active) grid.focusRow(row) }
        function onSidebarFocusRequested(index) { if (root.active) sidebar.focusItem(index) }
        function onMoveLeftToMenuRequested() { if (typeof root.moveLeftAction === "function") root.moveLeftAction() }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    LoadingState {
        objectName: "tvEpgGuideLoading"
        anchors.centerIn: parent
        visible: root.status === "loading"
        title: ""
        iconName: "live_tv"
        compact: true
    }

    TavixText {
        objectName: "tvEpgGuideMessage"
        anchors.centerIn: parent
        visible: root.status === "error" || root.status === "empty"
        text: root.status === "error" ? qsTrId("catalogue_load_failed") : qsTrId("catalogue_no_live_channels")
        textStyle: "titleMedium"
        color: Theme.extras.textSecondary
    }

    Item {
        anchors.fill: parent
        visible: root.status === "ready"

        GuidePreviewBanner {
            id: banner
            width: parent.width
            height: 120
            facts: root.controller ? root.controller.banner : ({})
        }

        GuideCategorySidebar {
            id: sidebar
            y: banner.height + 2
            width: 220
            height: parent.height - y
            controller: root.controller
            hasMoveLeft: typeof root.moveLeftAction === "function"
        }

        GuideChannelGrid {
            id: grid
            x: sidebar.width
            y: sidebar.y
            width: parent.width - x
            height: sidebar.height
            controller: root.controller
        }
    }
}
